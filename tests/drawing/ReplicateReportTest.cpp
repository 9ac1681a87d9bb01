// The replicate summary's text: no interval and no verdict for a single
// deme, Student's interval for a few, the right number words, and notes that
// say what the shares and the chain's numbers are.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ReplicateReport.h"

namespace kirvo::drawing {
namespace {

// One replicate of demes of N = 10 from q0, run to generation limit, with
// the given generations of fixation and of loss.
std::string Report(int demes, double q0, int limit, const std::vector<std::uint64_t>& fixations,
                   const std::vector<std::uint64_t>& losses) {
    const RunParameters parameters{static_cast<std::uint8_t>(demes), 10, q0, static_cast<std::int16_t>(limit)};
    ReplicateResult r;
    r.FixedA = static_cast<std::uint8_t>(fixations.size());
    r.Lost = static_cast<std::uint8_t>(losses.size());
    r.FixedDemes = static_cast<std::uint8_t>(r.FixedA + r.Lost);
    for (std::uint64_t g : fixations) {
        r.FixationSum += g;
        r.FixationSum2 += g * g;
    }
    for (std::uint64_t g : losses) {
        r.LossSum += g;
        r.LossSum2 += g * g;
    }
    ReplicateTally tally(parameters);
    tally.Add(r);
    return ReplicateReportText(tally);
}

struct ReportCase {
    const char* Name;
    int Demes;
    double Q0;
    int Limit;
    std::vector<std::uint64_t> Fixations, Losses;
    std::vector<std::string> Shown;     // lines or parts of lines the text holds
    std::vector<std::string> NotShown;  // and ones it must not hold
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.Name; }

class ReplicateReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(ReplicateReportTest, SaysWhatItsNumbersAre) {
    const ReportCase& c = GetParam();
    const std::string text = Report(c.Demes, c.Q0, c.Limit, c.Fixations, c.Losses);
    for (const std::string& part : c.Shown) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    for (const std::string& part : c.NotShown) EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
}

const std::string kPad(25, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplicateReportTest,
    testing::Values(
        // One deme fixed at 44: a mean with no spread, so no interval to be inside or outside of.
        ReportCase{"OneDeme", 1, 0.5, 32767, {44}, {},
                   {"generation of fixation:  mean 44.0000 (1 deme), too few demes for an interval\n" + kPad +
                        "Kimura-Ohta t1(q0) = 27.7259\n" + kPad + "exact Wright-Fisher chain = 26.2",
                    "generation of loss:      none\n"},
                   {"sd 0.0000", "44.0000 to 44.0000", "1 demes", ": OUTSIDE"}},
        // Two demes at 10 and 30: sd 14.1421, half-width t(0.975, 1) x 10 = 127.0620.
        ReportCase{"TwoDemes", 2, 0.5, 32767, {}, {10, 30},
                   {"generation of loss:      mean 20.0000, sd 14.1421, 95% CI -107.0620 to 147.0620 (2 demes)\n" +
                    kPad + "Kimura-Ohta t0(q0) = 27.7259: inside\n"},
                   {}},
        // Cut short: the shares are over all demes, the chain's shares are
        // probabilities by the limit.
        ReportCase{"CutShort", 3, 0.5, 20, {15}, {},
                   {"still segregating at the generation limit: 2 demes; the shares are over all demes, the times\n"
                    "over those fixed or lost by then",
                    "the exact chain's shares are the probabilities of fixation and of loss by the generation limit"},
                   {"conditional", "count only"}},
        // Every word of the lines is explained below them.
        ReportCase{"Legend", 2, 0.5, 32767, {12}, {30},
                   {"fixed for A, lost: shares of all demes of all replicates",
                    "inside or OUTSIDE: whether\nthe value on that line lies in it",
                    "theory q0 (1 - q0): the probability that a neutral allele at frequency q0 is fixed (lost)",
                    "exact Wright-Fisher chain: the runs' own model solved exactly"},
                   {}},
        ReportCase{"OneLeft", 2, 0.5, 20, {15}, {},
                   {"still segregating at the generation limit: 1 deme; "}, {}},
        ReportCase{"StartLost", 4, 0.0, 100, {}, {}, {"theory: q0 is 0: no deme can drift\n", "shares of all demes"},
                   {"between", "inside or OUTSIDE", "exact Wright-Fisher chain:"}},
        ReportCase{"StartFixed", 4, 1.0, 100, {}, {}, {"theory: q0 is 1: no deme can drift\n"}, {"between"}}),
    [](const testing::TestParamInfo<ReportCase>& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace kirvo::cli
