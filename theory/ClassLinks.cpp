/*
 * Splits pasted text into lines and turns each one that is neither blank nor a comment into a
 * ClassLink. ReadRun parses and checks the link on its own; only a line that passes goes on to
 * Place, which compares it with the links already collected to give it a group and spot repeats. A
 * line that fails stays in the result with its reason, so one bad link doesn't stop the rest.
 */
#include "ClassLinks.h"

#include <algorithm>

#include "RunLink.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "SimulationError.h"
#include "UsageError.h"

namespace kirvo {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// For an all-blank line first is the end and last the beginning, so the test fails and the result
// is empty.
std::string Trimmed(const std::string& line) {
    const auto first = std::find_if_not(line.begin(), line.end(), Blank);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), Blank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool SameNumbers(const RunParameters& a, const RunParameters& b) {
    return a.DemeCount == b.DemeCount && a.DemeSize == b.DemeSize && a.InitialQ == b.InitialQ &&
           a.Generations == b.Generations;
}

// Reads the run that line's link names into link, or says why it names none.
void ReadRun(ClassLink& link, const std::string& separator) {
    // Status starts as Bad, so each early return below only has to set Error.
    const std::size_t hash = link.Text.find('#');
    if (hash == std::string::npos) {
        link.Error = kNotARunLink;
        return;
    }
    LinkedRun run;
    try {
        run = ReadLinkFragment(link.Text.substr(hash), ParameterTexts{}, separator);
    } catch (const UsageError& e) {
        link.Error = e.what();
        return;
    }
    if (!run.AllTexts || !run.Seed) {
        link.Error = kNotARunLink;
        return;
    }
    // Tested after the seed, so a link with replicates but no seed is reported as not a run link.
    if (run.Replicates) {
        link.Error = kExperimentLink;
        return;
    }
    link.Texts = run.Texts;
    link.Seed = *run.Seed;
    Simulation simulation;
    // Set before the check, which reads the decimal texts with it.
    simulation.DecimalSeparator = separator;
    try {
        CheckRunParameters(simulation, run.Texts);
    } catch (const SimulationError& e) {
        // The words the error box would show had the student pressed Run.
        link.Error = WithFullStop(e.what());
        return;
    }
    link.Parameters = simulation.Parameters;
    link.Status = LinkStatus::Run;
}

// Marks link as the same run as an earlier one, and puts it in its group.
void Place(ClassLink& link, const std::vector<ClassLink>& earlier, int& groups) {
    for (const ClassLink& other : earlier) {
        // Duplicates are skipped so that SameAs names the first line of the run, not another
        // repeat.
        if (other.Status != LinkStatus::Run || !SameNumbers(other.Parameters, link.Parameters)) continue;
        link.Group = other.Group;
        // With another seed the search goes on, as a later run of the group may still match: after
        // seeds 1 and 2, a second 2 is found at the second run.
        if (other.Seed == link.Seed) {
            link.Status = LinkStatus::Duplicate;
            link.SameAs = other.Line;
            return;
        }
    }
    // Groups are numbered without gaps, which ClassPool relies on when it opens a new group at
    // Group == groups_.size().
    if (link.Group < 0) link.Group = groups++;
}

}  // namespace

std::vector<ClassLink> ReadClassLinks(const std::string& text, const std::string& separator) {
    std::vector<ClassLink> links;
    int groups = 0;
    int line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Counted before any line is skipped, so Line matches the pasted text.
        ++line;
        ClassLink link;
        link.Line = line;
        link.Text = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (link.Text.empty() || link.Text.front() == '#') continue;
        ReadRun(link, separator);
        // Must come before the push_back, or the link would find itself and become its own
        // duplicate.
        if (link.Status == LinkStatus::Run) Place(link, links, groups);
        links.push_back(std::move(link));
    }
    return links;
}

}  // namespace kirvo
