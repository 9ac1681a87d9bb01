/*
 * Builds the plain-text report of a replicate experiment from its tally, the numbers first and the
 * words that explain them after. Two share entries and two time entries each give the runs'
 * estimate and, where the tally has them, a theory line and an exact-chain line with their
 * verdicts. Labels are padded to 24 characters and a space, and ReplicateDrawing.cpp cuts the
 * lines apart at that column, so both places must change together.
 */
#include "ReplicateReport.h"

#include <cstdarg>
#include <cstdio>

namespace kirvo::drawing {
namespace {

// The attribute lets the compiler check each call's values against its format: the format is
// parameter 1, the values start at parameter 2.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    // vsnprintf stops at the buffer's size: a text over 511 characters is cut there and loses its
    // closing line break too.
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// ": inside" or ": OUTSIDE" the estimate's interval; nothing without an interval.
std::string Verdict(const Estimate& e, double theory) {
    if (!e.Interval) return "";
    return e.Holds(theory) ? ": inside" : ": OUTSIDE";
}

// "1 deme", "n demes".
std::string DemesText(std::uint64_t n) {
    // %llu takes exactly unsigned long long, which std::uint64_t is not on every platform, hence
    // the cast.
    return Format("%llu deme%s", static_cast<unsigned long long>(n), n == 1 ? "" : "s");
}

// The lines under the first have an empty label that still fills 24 columns, which keeps the
// values aligned. The chain's line needs HasTheory as well as HasExactTimes, because the function
// returns before it otherwise.
std::string ShareLine(const char* what, const Estimate& e, const char* theoryName, double theory,
                      const ReplicateTally& t, double exact) {
    std::string line = Format("%-24s %.6f (95%% CI %.6f to %.6f)\n", what, e.Value, e.Low, e.High);
    if (!t.HasTheory()) return line;
    line += Format("%-24s theory %s = %.6g%s\n", "", theoryName, theory, Verdict(e, theory).c_str());
    if (t.HasExactTimes()) {
        line += Format("%-24s exact Wright-Fisher chain = %.6f%s\n", "", exact, Verdict(e, exact).c_str());
    }
    return line;
}

// With no deme to average the entry is just "none", with no theory under it. A single deme gives
// "mean 37.0000 (1 deme), too few demes for an interval", and its theory lines then end without a
// verdict.
std::string TimeLine(const char* what, const Estimate& e, const char* theoryName, double theory,
                     const ReplicateTally& t, double exact) {
    if (e.Count == 0) return Format("%-24s none\n", what);
    std::string line = e.Interval ? Format("%-24s mean %.4f, sd %.4f, 95%% CI %.4f to %.4f (%s)\n", what, e.Value,
                                           e.Sd, e.Low, e.High, DemesText(e.Count).c_str())
                                  : Format("%-24s mean %.4f (%s), too few demes for an interval\n", what, e.Value,
                                           DemesText(e.Count).c_str());
    if (!t.HasTheory()) return line;
    line += Format("%-24s Kimura-Ohta %s = %.4f%s\n", "", theoryName, theory, Verdict(e, theory).c_str());
    if (t.HasExactTimes()) {
        line += Format("%-24s exact Wright-Fisher chain = %.4f%s\n", "", exact, Verdict(e, exact).c_str());
    }
    return line;
}

// Why a run from q0 outside (0, 1) has no theory beside it.
std::string NoDriftNote(double q0) {
    if (q0 == 0.0 || q0 == 1.0) return Format("theory: q0 is %d: no deme can drift\n", q0 == 1.0 ? 1 : 0);
    return "theory: q0 is not between 0 and 1, so no deme drifts\n";
}

}  // namespace

std::string ReplicateReportText(const ReplicateTally& t) {
    const bool theory = t.HasTheory();
    // ReportRows splits this line at its first ": " instead of the label column, so "replicates:"
    // must stay in front.
    std::string text = Format("replicates: %llu, demes in all: %llu\n", static_cast<unsigned long long>(t.Replicates()),
                              static_cast<unsigned long long>(t.Demes()));
    text += ShareLine("fixed for A:", t.FixedForA(), "q0", t.TheoryFixedForA(), t, t.ExactFixedForA());
    // Loss is the complement of fixation: q0 = 0.3 puts 0.3 beside the fixed share and 0.7 beside
    // the lost one.
    text += ShareLine("lost:", t.Lost(), "1 - q0", 1.0 - t.TheoryFixedForA(), t, t.ExactLost());
    text += TimeLine("generation of fixation:", t.FixationTime(), "t1(q0)", t.TheoryFixationTime(), t,
                     t.ExactFixationTime());
    text += TimeLine("generation of loss:", t.LossTime(), "t0(q0)", t.TheoryLossTime(), t, t.ExactLossTime());
    // A teacher reads the words of the lines above here, below the numbers.
    text += "fixed for A, lost: shares of all demes of all replicates; generation of fixation (loss): the mean\n"
            "over the demes fixed for A (lost), with the sample's standard deviation (sd)\n";
    // The report ends here without theory; TheoryFixedForA still supplies q0, from which the note
    // tells a start at 0 or 1 from one outside that range.
    if (!theory) return text + NoDriftNote(t.TheoryFixedForA());
    text += "95% CI: the interval that holds the true value with 95% confidence; inside or OUTSIDE: whether\n"
            "the value on that line lies in it (OUTSIDE: the runs tell that value apart from theirs)\n"
            "theory q0 (1 - q0): the probability that a neutral allele at frequency q0 is fixed (lost)\n";
    // With 4 of 10 demes fixed, 3 lost and 3 undecided the shares are 0.4 and 0.3, while q0 and 1
    // - q0 always add up to 1.
    if (t.StillSegregating() != 0) {
        text += Format("still segregating at the generation limit: %s; the shares are over all demes, the times\n"
                       "over those fixed or lost by then: q0 and t1, t0 hold only for runs that go on to the end\n",
                       DemesText(t.StillSegregating()).c_str());
    }
    text += "t1(p) = -4N(1-p)ln(1-p)/p and t0(p) = -4Np ln(p)/(1-p) are diffusion approximations\n"
            "(Kimura and Ohta 1969), about 2 generations above the exact means for small N\n";
    if (t.HasExactTimes()) {
        text += "exact Wright-Fisher chain: the runs' own model solved exactly, not sampled: the probabilities\n"
                "of a deme's 2N+1 possible counts of A, carried generation by generation\n";
        // The chain stops at the same generation limit as the runs, so its figures stay comparable
        // even when demes are still segregating.
        text += "the exact chain's shares are the probabilities of fixation and of loss by the generation limit,\n"
                "its times the mean generations of the demes fixed or lost by then, as the runs count them\n";
    }
    return text;
}

}  // namespace kirvo::drawing
