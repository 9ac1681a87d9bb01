// One simulation: the records of a run and the procedures of the model,
// which take a deme number or nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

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
    // The first step of a generation draws every later deme too, in one
    // kernel call; the stream is the same as drawing them one at a time.
    void GenerationStep(int deme);

    // Replaces Classes with the classes of demes 1..DemeCount.
    void CountClasses();

    // Replaces Summary from SumQ and SumQ2; throws "Invalid floating point
    // operation" when there are no demes.
    void ComputeSummary();

private:
    // Draws demes deme..DemeCount ahead, each that segregates with its Q.
    void DrawAhead(int deme);

    static constexpr std::uint32_t kTabledCopies = 2048;  // largest 2N whose frequencies are tabled

    // What each deme was drawn with and drew, until its step takes it;
    // Copies 0 marks a deme with nothing drawn ahead.
    std::array<DemeDraw, kMaxDemes + 1> drawn_{};

    // count / tabledCopies_ for every count 0..tabledCopies_, made by the
    // reset for 2N up to kTabledCopies (0: no table): small demes spend more
    // on the extended division than on their bits.
    std::array<double, kTabledCopies + 1> frequencies_{};
    std::uint32_t tabledCopies_ = 0;
};

}  // namespace kirvo
