// The records of a run: its parameters, the state of every deme, the
// frequency classes and the summary of the current generation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kirvo {

inline constexpr int kMaxDemes = 100;   // room of the per-deme tables, demes 1..100
inline constexpr int kClassCount = 11;  // frequency classes 0..10

// The four parameters of a run, as read from the parameter boxes.
struct RunParameters {
    std::uint8_t DemeCount = 0;   // number of demes, 1..100 (0 is read, then fails in the summary)
    std::uint16_t DemeSize = 0;   // N, diploid individuals per deme, 1..16383 (0 fails in the reset)
    double InitialQ = 0.0;        // starting frequency of A in every deme; any finite value
    std::int16_t Generations = 0; // generation limit, 1..32767 (0 fails in the plot's first column)
};

// The four parameter texts in box order: No of Demes, Deme size, Initial Q, Generation.
struct ParameterTexts {
    std::string DemeCount;    // text of the "No of Demes" box
    std::string DemeSize;     // text of the "Deme size" box
    std::string InitialQ;     // text of the "Initial Q" box
    std::string Generations;  // text of the "Generation" box
};

// Every deme of the current run; tables are indexed by deme number from 1.
struct PopulationState {
    std::array<double, kMaxDemes + 1> Q{};                  // frequency of A per deme, 0..1 once stepped
    std::array<std::uint8_t, kMaxDemes + 1> Segregating{};  // 1 while neither fixed nor lost, else 0
    std::int16_t Generation = 0;       // current generation, 0 before the first, 1..Generations during a run
    std::uint8_t FixedDemes = 0;       // demes fixed or lost by a generation step in this run, 0..DemeCount
    double FixationThreshold = 0.0;    // 1 - 1/(4N): a new Q at or above it is fixation
    double LossThreshold = 0.0;        // 1/(4N): a new Q at or below it is loss
    double SumQ = 0.0;                 // sum of Q over demes 1..DemeCount in this generation, 0..100
    double SumQ2 = 0.0;                // sum of Q^2 over the same demes, 0..100
};

// Demes per tenth of the Q range: class 0 holds Q = 0, class j the demes
// with j - 1 < 10 Q <= j, 10 Q formed exactly from the stored double.
struct FrequencyClasses {
    std::array<double, kClassCount> Count{};  // whole numbers of demes, 0..DemeCount
};

// Average frequency and fixation index of one generation.
struct PopulationSummary {
    double AverageQ = 0.0;  // mean Q over all demes, 0..1
    double Fst = 0.0;       // variance of Q over AverageQ (1 - AverageQ); 0 near the ends
};

}  // namespace kirvo
