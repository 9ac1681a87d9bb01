// One simulation: the records of a run and the procedures of the model,
// which take a deme number or nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "OrderedSums.h"
#include "RandomSource.h"
#include "Records.h"

namespace kirvo {

class Simulation {
public:
    RunParameters Parameters;     // the run's parameters, filled by ReadRunParameters
    PopulationState State;        // every deme of the current run
    FrequencyClasses Classes;     // classes of the last counted generation
    PopulationSummary Summary;    // summary of the last computed generation
    std::string DecimalSeparator = ".";  // the user's decimal separator for the real texts
    std::optional<std::uint64_t> FixedSeed;  // when set, every reset reseeds with it instead of the clock
    std::uint64_t Seed = 0;       // the seed the last reset drew (FixedSeed or the clock's); 0 before one
    RandomSource Random;          // the gene-copy draws

    // Converts the four texts in box order into Parameters; throws the first
    // text's conversion error, or a range error naming its box.
    void ReadRunParameters(const ParameterTexts& texts);

    // Reseeds, sets every deme 1..DemeCount to InitialQ with its flag and
    // computes the thresholds; throws "Floating point division by zero" for N = 0.
    void ResetPopulation();

    // SumQ and SumQ2 to 0, before the first step of a generation.
    void ResetSums();

    // Draws deme's 2N copies if it segregates, detects fixation and loss and
    // adds its Q to the sums; deme is 1..DemeCount, called in increasing order.
    // The first step of a generation that draws also draws every later deme,
    // in one kernel call, and adds up their sums ahead; the stream and the
    // sums are the same as one deme at a time.
    void GenerationStep(int deme);

    // Replaces Classes with the classes of demes 1..DemeCount.
    void CountClasses();

    // Replaces Summary from SumQ and SumQ2; throws "Invalid floating point
    // operation" when there are no demes.
    void ComputeSummary();

private:
    // Draws demes deme..DemeCount ahead, each that segregates with its Q,
    // settles their new Qs and adds up the sums they will give from the
    // current ones.
    void DrawAhead(int deme);

    // Whether deme i was drawn ahead with this very q and 2N copies, and
    // settled with the current fixation and loss thresholds.
    bool ReadyAhead(std::size_t i, double q) const;

    // Makes deme ready: settles the draws again with the current thresholds
    // when it was drawn with q's threshold, else draws it and the later demes.
    void PrepareAhead(int deme, double q);

    // Settles the draws of demes first..DemeCount with the current
    // thresholds and adds up the sums they will give from the current ones.
    void WorkAhead(std::size_t first);

    // Adds up the sums of demes first..last from the current ones, each
    // adding its addedQ_, into sumsBefore_ and sumsAfter_.
    void AddUpAhead(std::size_t first, std::size_t last);

    // Adds deme's final q to SumQ and SumQ2: the sums worked out ahead when
    // they started from the same sums with the same q, else from SumAhead.
    void AddToSums(std::size_t deme, double q);

    // Adds up the sums ahead from the current ones, deme adding q, through
    // the later demes whose Q is already known (at an end, or drawn ahead).
    void SumAhead(std::size_t deme, double q);

    static constexpr std::uint32_t kTabledCopies = 2048;  // largest 2N whose frequencies are tabled

    // What each deme was drawn with and drew, until its step takes it;
    // Copies 0 marks a deme with nothing drawn ahead.
    std::array<DemeDraw, kMaxDemes + 1> drawn_{};
    std::array<double, kMaxDemes + 1> drawnQ_{};  // Q each deme was drawn with, when drawn
    double drawnFixation_ = 0.0;  // FixationThreshold the draws ahead were settled with
    double drawnLoss_ = 0.0;      // LossThreshold the same

    // What the steps will do, worked out ahead: a drawn deme's new Q after
    // the fixation and loss tests and how many of the two it met (0..2), and
    // the sums. sumsAfter_[d] is always AddDeme(sumsBefore_[d], addedQ_[d]),
    // so a step whose sums and q match may take it as it is.
    std::array<double, kMaxDemes + 1> addedQ_{};
    std::array<std::uint8_t, kMaxDemes + 1> ends_{};
    std::array<DemeSums, kMaxDemes + 1> sumsBefore_{};
    std::array<DemeSums, kMaxDemes + 1> sumsAfter_{};

    // count / tabledCopies_ for every count 0..tabledCopies_, made by the
    // reset for 2N up to kTabledCopies (0: no table): small demes spend more
    // on the extended division than on their bits.
    std::array<double, kTabledCopies + 1> frequencies_{};
    std::uint32_t tabledCopies_ = 0;
};

}  // namespace kirvo
