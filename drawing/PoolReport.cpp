#include "PoolReport.h"

#include <cstdarg>
#include <cstdio>
#include <functional>

#include "DistributionChart.h"
#include "NumberTexts.h"
#include "RunDescription.h"
#include "ShortestReal.h"

namespace kirvo::drawing {
namespace {

// The column where a duplicate's or a bad line's words start: the seed's, as
// the texts before it are empty for a bad line and told by the line repeated
// for a duplicate; a front end may let them run over the empty cells after it.
constexpr std::size_t kSeedColumn = 5;
constexpr std::size_t kSummaryColumn = 6;  // the first of the summary line's four

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

std::string SameRunWords(const ClassLink& link) { return "the same run as line " + IntToText(link.SameAs); }

// A row's cells of the line number and the four texts.
std::vector<std::string> RowOf(const ClassLink& link, std::size_t cells) {
    std::vector<std::string> row(cells);
    row[0] = IntToText(link.Line);
    if (link.Status == LinkStatus::Bad) return row;
    const ParameterTexts& t = link.Texts;
    row[1] = t.DemeCount;
    row[2] = t.DemeSize;
    row[3] = t.InitialQ;
    row[4] = t.Generations;
    return row;
}

// ": inside" or ": OUTSIDE" the estimate's interval; nothing without an interval.
std::string Verdict(const Estimate& e, double theory) {
    if (!e.Interval) return "";
    return e.Holds(theory) ? ": inside" : ": OUTSIDE";
}

// A share and its interval, and under it the theory's value against it
// where q0 lies within 0..1 (outside, no deme drifts) and the exact chain's
// where known (chain < 0: not).
std::string ShareLines(const char* what, const Estimate& e, const char* theoryName, double theory, double q0,
                       double chain) {
    std::string lines = Format("%-24s %.6f (95%% CI %.6f to %.6f)\n", what, e.Value, e.Low, e.High);
    if (!(q0 >= 0.0 && q0 <= 1.0)) return lines;
    lines += Format("%-24s theory %s = %s%s\n", "", theoryName, ShortestReal(theory).c_str(), Verdict(e, theory).c_str());
    if (chain < 0.0) return lines;
    return lines + Format("%-24s exact Wright-Fisher chain = %.6f%s\n", "", chain, Verdict(e, chain).c_str());
}

// "0: 30, 0.1: 2, …, 1: 41": each class's label and text.
std::string ClassList(const std::function<std::string(std::size_t)>& text) {
    const std::vector<ChartPoint> labels = ClassPoints({}, ".");
    std::string list;
    for (std::size_t j = 0; j < labels.size(); ++j) list += (j > 0 ? ", " : "") + labels[j].Label + ": " + text(j);
    return list;
}

// The classes' counts, and the chain's expected counts where known.
std::string ClassLines(const PoolGroup& g) {
    std::string text = Format("%-24s %s\n", "demes per class of Q:",
                              ClassList([&](std::size_t j) { return std::to_string(g.Classes[j]); }).c_str());
    if (!g.Expected) return text;
    const auto expected = [&](std::size_t j) {
        return Format("%.2f", g.Expected->Classes[j] * static_cast<double>(g.Demes()));
    };
    return text + Format("%-24s %s\n", "expected by the chain:", ClassList(expected).c_str());
}

std::string GroupReport(const PoolGroup& g, std::size_t number) {
    const RunParameters& p = g.Parameters;
    const double q0 = p.InitialQ;
    std::string text = Format("\nparameter set %zu: %d demes of N = %d, initial Q %s, %d generations\n", number,
                              p.DemeCount, p.DemeSize, ShortestReal(q0).c_str(), p.Generations);
    text += Format("runs: %u, demes in all: %llu\n", g.Runs, static_cast<unsigned long long>(g.Demes()));
    if (g.Runs == 0) return text;
    text += ShareLines("fixed for A:", g.FixedForA(), "q0", q0, q0, g.Expected ? g.Expected->FixedA : -1.0);
    text += ShareLines("lost:", g.LostShare(), "1 - q0", 1.0 - q0, q0, g.Expected ? g.Expected->Lost : -1.0);
    text += Format("%-24s %.6f\n", "mean heterozygosity:", g.MeanHeterozygosity());
    text += Format("%-24s theory %.6f\n", "", g.ExpectedHeterozygosity());
    text += ClassLines(g);
    if (!(q0 >= 0.0 && q0 <= 1.0)) text += "theory: q0 is not between 0 and 1, so no deme drifts\n";
    return text;
}

// How many lines are of each status.
std::string LinesLine(const ClassPool& pool) {
    std::size_t bad = 0, duplicates = 0;
    for (const ClassLink& link : pool.Links()) {
        bad += link.Status == LinkStatus::Bad ? 1 : 0;
        duplicates += link.Status == LinkStatus::Duplicate ? 1 : 0;
    }
    return Format("links: %zu, not a run: %zu, the same run again: %zu\n", pool.Links().size(), bad, duplicates);
}

// Whether any set has the chain's expectation.
bool AnyExpected(const ClassPool& pool) {
    for (const PoolGroup& g : pool.Groups()) {
        if (g.Expected) return true;
    }
    return false;
}

// What the chain's lines are, for a reader without the manual.
const std::string kChainWords =
    "exact Wright-Fisher chain: the runs' own model solved exactly, not sampled: the probabilities that a\n"
    "deme is fixed for A or lost by the generation limit, which the shares estimate, and the demes\n"
    "expected in each class then; q0 and 1 - q0 are where those head in the long run\n";

}  // namespace

const std::vector<std::string>& PoolTableHeadings() {
    static const std::vector<std::string> headings{"Line", "No of Demes", "Deme size", "Initial Q", "Generation",
                                                   "Seed", "Gen", "Fix Demes", "Average Q", "Fst"};
    return headings;
}

std::vector<std::vector<std::string>> PoolTableRows(const ClassPool& pool) {
    const std::size_t cells = PoolTableHeadings().size();
    std::vector<std::vector<std::string>> rows;
    for (const ClassLink& link : pool.Links()) {
        std::vector<std::string>& row = rows.emplace_back(RowOf(link, cells));
        if (link.Status == LinkStatus::Bad) {
            row[kSeedColumn] = link.Error;
            continue;
        }
        if (link.Status == LinkStatus::Duplicate) {
            row[kSeedColumn] = SameRunWords(link);
            continue;
        }
        row[kSeedColumn] = std::to_string(link.Seed);
        const ClassRun* run = pool.RunOfLine(link.Line);
        if (run == nullptr) continue;
        const PopulationSummary end{run->AverageQ, run->Fst};
        const RunSummaryTexts summary = SummaryTexts(run->Generation, run->FixedDemes, end, pool.Separator());
        for (std::size_t k = 0; k < summary.Values.size(); ++k) row[kSummaryColumn + k] = summary.Values[k];
    }
    return rows;
}

std::string PoolReportText(const ClassPool& pool) {
    std::string text = Format("runs replayed: %u of %u, parameter sets: %zu\n", pool.Done(), pool.ReplayCount(),
                              pool.Groups().size());
    text += LinesLine(pool);
    for (std::size_t i = 0; i < pool.Groups().size(); ++i) text += GroupReport(pool.Groups()[i], i + 1);
    // A teacher reads the words of the lines above here, below the numbers.
    return text +
           "\nfixed for A, lost: shares of all demes of the set's runs at their end; 95% CI: the interval that\n"
           "holds the true value with 95% confidence; inside or OUTSIDE: whether the value on that line lies in it\n"
           "theory q0 (1 - q0): the probability that a neutral allele at frequency q0 is fixed (lost) in the long\n"
           "run; a deme still segregating when its run ended counts as neither\n"
           "mean heterozygosity: the runs' mean of the demes' mean 2Q(1 - Q) at their run's end; theory:\n"
           "2 q0 (1 - q0) (1 - 1/2N)^t at the generation limit t\n" +
           (AnyExpected(pool) ? kChainWords : "");
}

std::string PoolLineNotes(const ClassPool& pool) {
    std::string text;
    for (const ClassLink& link : pool.Links()) {
        if (link.Status == LinkStatus::Bad) text += "line " + IntToText(link.Line) + ": " + link.Error + "\n";
        if (link.Status == LinkStatus::Duplicate) {
            text += "line " + IntToText(link.Line) + ": " + SameRunWords(link) + ", counted once\n";
        }
    }
    return text;
}

}  // namespace kirvo::drawing
