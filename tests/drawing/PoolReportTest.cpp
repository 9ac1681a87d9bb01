// A class experiment in words: a row per link line with its texts and its
// run's summary as the main window writes it, or why it counts no run; the
// notes on those lines; and kirvo --pool's report with each set's estimates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PoolReport.h"

namespace kirvo::drawing {
namespace {

// Good, bad and duplicate lines, with a comment and a blank line skipped:
// line 2 and line 6 are runs of one set, line 5 repeats line 2, line 4 is
// no link and line 7 one of another set.
const std::string kLinks =
    "# class 3B\n"
    "https://example.org/kirvo/#demes=10&size=20&initial-q=0.5&generations=100&seed=123\n"
    "\n"
    "my run was nice\n"
    "  https://example.org/kirvo/#demes=10&size=20&initial-q=0.5&generations=100&seed=123  \n"
    "https://example.org/kirvo/#demes=10&size=20&initial-q=0.5&generations=100&seed=124\n"
    "https://example.org/kirvo/#demes=4&size=10&initial-q=0.25&generations=30&seed=7\n";

// Run k's end, as the main window's summary line and the chart show it.
ClassRun RunOf(std::uint32_t k, std::uint8_t fixedA, std::uint8_t lost, std::uint8_t middle, double averageQ,
               double fst, double heterozygosity) {
    ClassRun run;
    run.Replay = k;
    run.Generation = 100;
    run.FixedA = fixedA;
    run.Lost = lost;
    run.FixedDemes = static_cast<std::uint8_t>(fixedA + lost);
    run.Classes[0] = lost;
    run.Classes[5] = middle;
    run.Classes[10] = fixedA;
    run.AverageQ = averageQ;
    run.Fst = fst;
    run.Heterozygosity = heterozygosity;
    return run;
}

using Rows = std::vector<std::vector<std::string>>;

// The pool is built with a decimal comma while the links keep their points, so 0.5 in a link has
// to come out as 0,5 in the row, and the summary's 0.65 as 0,65. Nine fixed demes are 6 for A plus
// 3 lost.
TEST(PoolReportTest, TheTableHasARowPerLineWithItsRunOrWhyNot) {
    ClassPool pool(kLinks, ",");
    ASSERT_TRUE(pool.Add(RunOf(1, 6, 3, 1, 0.65, 0.5375, 0.05)));
    // Line 6's run is not replayed yet: its summary cells are empty.
    const Rows expected{
        {"2", "10", "20", "0,5", "100", "123", "100", "9", "0,65", "0,5375"},
        {"4", "", "", "", "", "not a run link", "", "", "", ""},
        {"5", "10", "20", "0,5", "100", "the same run as line 2", "", "", "", ""},
        {"6", "10", "20", "0,5", "100", "124", "", "", "", ""},
        {"7", "4", "10", "0,25", "30", "7", "", "", "", ""},
    };
    // The comment and the blank line get no row, yet they still count in the line numbers, which
    // therefore start at 2. The text on why a line counts no run stands in the seed's column.
    EXPECT_EQ(PoolTableRows(pool), expected);
    // Headings and rows are built by separate functions, so a column added to one of them has to
    // be added to the other.
    EXPECT_EQ(PoolTableHeadings().size(), expected.front().size());
    EXPECT_EQ(PoolLineNotes(pool), "line 4: not a run link\nline 5: the same run as line 2, counted once\n");
}

// Writes a number with six decimals, as the report does, so that the tests can search for it as
// text. A longer result than the buffer holds would be cut by snprintf, not written past its end.
std::string Fixed6(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The part of report from the heading of set n to the next blank line.
std::string SetSection(const std::string& report, int n) {
    // The colon after the number keeps a search for set 1 from stopping at a set 10.
    const std::size_t start = report.find("parameter set " + std::to_string(n) + ":");
    // An empty section makes the searches for words in it fail, so a missing set shows up as a
    // failed expectation.
    if (start == std::string::npos) return "";
    // For the last section there may be no blank line after it; find then gives npos, and the
    // count npos - start still reaches past the end, so substr takes the rest.
    return report.substr(start, report.find("\n\n", start) - start);
}

// Runs 1 and 2 share their parameters and are pooled into set 1, and run 3 makes up set 2. The
// expected estimates are taken from the pool's own groups, so the loop checks that the report
// prints them in the right section, while the literal texts further down pin the counts and
// verdicts.
TEST(PoolReportTest, TheReportGivesEachSetsEstimates) {
    ClassPool pool(kLinks, ".");
    ASSERT_TRUE(pool.Add(RunOf(1, 6, 3, 1, 0.65, 0.5375, 0.05)));
    ASSERT_TRUE(pool.Add(RunOf(2, 10, 0, 0, 1.0, 0.0, 0.0)));
    ASSERT_TRUE(pool.Add(RunOf(3, 1, 3, 0, 0.25, 1.0, 0.0)));
    const std::string report = PoolReportText(pool);
    EXPECT_EQ(report.rfind("runs replayed: 3 of 3, parameter sets: 2\n"
                           "links: 5, not a run: 1, the same run again: 1\n",
                           0),
              0u)
        << report;
    for (std::size_t i = 0; i < pool.Groups().size(); ++i) {
        const PoolGroup& g = pool.Groups()[i];
        // Sets are numbered from 1 in the order of Groups(), hence i + 1.
        const std::string section = SetSection(report, static_cast<int>(i + 1));
        for (const Estimate& e : {g.FixedForA(), g.LostShare()}) {
            const std::string said = Fixed6(e.Value) + " (95% CI " + Fixed6(e.Low) + " to " + Fixed6(e.High) + ")";
            EXPECT_NE(section.find(said), std::string::npos) << said << "\n"
                                                             << section;
        }
        for (const std::string& said : {"mean heterozygosity:     " + Fixed6(g.MeanHeterozygosity()),
                                        "theory " + Fixed6(g.ExpectedHeterozygosity())}) {
            EXPECT_NE(section.find(said), std::string::npos) << said << "\n"
                                                             << section;
        }
    }
    // 16 of 20 demes fixed from q0 = 0.5 lies far from it; 1 of 4 from 0.25 does not.
    for (const std::string said : {"parameter set 1: 10 demes of N = 20, initial Q 0.5, 100 generations\n"
                                   "runs: 2, demes in all: 20\n",
                                   "theory q0 = 0.5: OUTSIDE\n", "theory 1 - q0 = 0.5: OUTSIDE\n",
                                   "demes per class of Q:    0: 3, 0.1: 0, 0.2: 0, 0.3: 0, 0.4: 0, 0.5: 1, 0.6: 0, "
                                   "0.7: 0, 0.8: 0, 0.9: 0, 1: 16"}) {
        // The two runs add up class by class: 3 + 0 lost, 1 + 0 at 0.5 and 6 + 10 fixed make 3 + 1
        // + 16 = 20 demes. The lost share, 3 of 20 = 0.15, lies outside its interval's reach of
        // 0.5 too.
        EXPECT_NE(SetSection(report, 1).find(said), std::string::npos) << said << "\n"
                                                                       << report;
    }
    for (const std::string said : {"parameter set 2: 4 demes of N = 10, initial Q 0.25, 30 generations\n"
                                   "runs: 1, demes in all: 4\n",
                                   "theory q0 = 0.25: inside\n", "theory 1 - q0 = 0.75: inside\n"}) {
        // Here both shares meet theory exactly: 1 of 4 is 0.25 and 3 of 4 is 0.75.
        EXPECT_NE(SetSection(report, 2).find(said), std::string::npos) << said << "\n"
                                                                       << report;
    }
}

TEST(PoolReportTest, TheExactChainStandsBesideQ0WhereItIsKnown) {
    ClassPool pool(kLinks, ".");
    ASSERT_TRUE(pool.Add(RunOf(1, 6, 3, 1, 0.65, 0.5375, 0.05)));
    ASSERT_TRUE(pool.Add(RunOf(2, 10, 0, 0, 1.0, 0.0, 0.0)));
    ASSERT_TRUE(pool.Add(RunOf(3, 1, 3, 0, 0.25, 1.0, 0.0)));
    // Until ExpectTheory is called the report leaves the chain out, so this has to be checked
    // before that call.
    EXPECT_EQ(PoolReportText(pool).find("exact Wright-Fisher chain"), std::string::npos);
    pool.ExpectTheory();
    const std::string report = PoolReportText(pool);
    for (std::size_t i = 0; i < pool.Groups().size(); ++i) {
        const PoolGroup& g = pool.Groups()[i];
        // Expected is dereferenced below, so the test must stop here if a group has none.
        ASSERT_TRUE(g.Expected.has_value());
        const std::string section = SetSection(report, static_cast<int>(i + 1));
        const std::pair<Estimate, double> shares[] = {{g.FixedForA(), g.Expected->FixedA},
                                                      {g.LostShare(), g.Expected->Lost}};
        for (const auto& [e, chain] : shares) {
            // The verdict comes from the estimate's own Holds, so the report has to agree with the
            // interval it prints.
            const std::string said = "exact Wright-Fisher chain = " + Fixed6(chain) +
                                     (e.Holds(chain) ? ": inside\n" : ": OUTSIDE\n");
            EXPECT_NE(section.find(said), std::string::npos) << said << "\n" << section;
        }
        char first[64];
        // The chain gives shares, and the report gives demes: the share of class 0 times the demes
        // pooled in the set, 20 for set 1 and 4 for set 2.
        std::snprintf(first, sizeof first, "expected by the chain:   0: %.2f, 0.1: ",
                      g.Expected->Classes[0] * static_cast<double>(g.Demes()));
        EXPECT_NE(section.find(first), std::string::npos) << first << "\n" << section;
    }
    EXPECT_NE(report.find("\nexact Wright-Fisher chain: the runs' own model solved exactly"), std::string::npos);
}

TEST(PoolReportTest, ASetFromOutsideZeroToOneHasNoTheoryToMeet) {
    // An initial Q of 1.5 still makes a valid run, which Add accepts; what falls away is the
    // comparison with theory.
    ClassPool pool("https://example.org/kirvo/#demes=4&size=10&initial-q=1.5&generations=30&seed=7\n", ".");
    ASSERT_TRUE(pool.Add(RunOf(1, 4, 0, 0, 1.0, 0.0, 0.0)));
    const std::string report = PoolReportText(pool);
    EXPECT_NE(report.find("theory: q0 is not between 0 and 1, so no deme drifts\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("theory q0 ="), std::string::npos) << report;
}

TEST(PoolReportTest, ASetNotYetReplayedSaysSo) {
    const ClassPool pool(kLinks, ".");
    const std::string report = PoolReportText(pool);
    // The runs found in the links are counted before one is replayed, and the sets are listed with
    // zero demes. With no demes there is no share to estimate, so the line for it is left out.
    EXPECT_NE(report.find("runs replayed: 0 of 3"), std::string::npos) << report;
    EXPECT_NE(report.find("runs: 0, demes in all: 0\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("fixed for A:  "), std::string::npos) << report;
}

}  // namespace
}  // namespace kirvo::drawing
