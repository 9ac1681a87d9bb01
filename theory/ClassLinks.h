// A class's run links, pasted one per line, read into the runs they name:
// each line a run to replay, the same run again, or a line that names none,
// with the reason. A run link is a link to the page whose fragment names the
// four texts and a seed ("…#demes=10&size=20&initial-q=0.5&generations=100&seed=123").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Records.h"

namespace kirvo {

// What one line of the text is.
enum class LinkStatus {
    Run,        // a run link whose texts the window runs: replayed and pooled
    Duplicate,  // the same run (the same numbers and seed) as an earlier line: counted there
    Bad,        // no run: Error says why
};

// One line that is neither blank nor a comment.
struct ClassLink {
    int Line = 0;                      // its number in the text, 1 = the first line
    std::string Text;                  // the line without its surrounding blanks
    LinkStatus Status = LinkStatus::Bad;
    std::string Error;                 // Bad: "not a run link", the seed's message, or the texts' error message as the error box shows it
    int SameAs = 0;                    // Duplicate: the line of the run it repeats
    ParameterTexts Texts;              // Run, Duplicate: the four texts, as the reading window's boxes take them
    std::uint64_t Seed = 0;            // Run, Duplicate: the run's seed
    RunParameters Parameters;          // Run, Duplicate: the texts as numbers
    int Group = -1;                    // Run, Duplicate: its parameter set, 0.. in order of first appearance
};

// The text a line of pasted links is in: blank lines and lines whose first
// non-blank character is '#' are skipped; "\r\n" ends a line as "\n" does.
// separator: the reading window's decimal separator (a link's Initial Q is
// read as WindowDecimal gives it). Every other line becomes one ClassLink,
// in order. A line is a run link when it holds a '#' whose fragment names
// all four texts and a seed and no replicates; its seed is read as --seed
// reads it and its texts as the Run button reads them (CheckRunParameters).
// Two lines are the same run when their texts give the same numbers and
// their seeds are equal; two runs are in one group when their numbers are.
std::vector<ClassLink> ReadClassLinks(const std::string& text, const std::string& separator);

// The message of a line that names no run.
inline constexpr const char* kNotARunLink = "not a run link";

// The message of a Repeat Run link: many runs, not one.
inline constexpr const char* kExperimentLink = "a Repeat Run link, not a run link";

}  // namespace kirvo
