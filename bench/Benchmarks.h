// The benchmark families of kirvo_bench and the deme sizes they share.
#pragma once

#include <array>
#include <cstdint>

namespace kirvo::bench {

inline constexpr int kBenchDemes = 100;  // demes stepped per measured generation, as in a full run

// N of the deme sizes measured: 2N = 2, 10, 40, 200, 2000 and the largest, 32766.
inline constexpr std::array<std::uint16_t, 6> kDemeSizes = {1, 5, 20, 100, 1000, 16383};

// Registers GenerationStep for every supported kernel and both deme sizes.
void RegisterGenerationStepBenchmarks();

// Registers the std::mt19937 one-draw-per-copy baselines, the loop alone and
// inside a straightforward generation step, at every deme size.
void RegisterNaiveBenchmarks();

// Registers the generator alone (generate and sum, no compare) per kernel.
void RegisterGeneratorBenchmarks();

// Registers one generation's model work over this build's Extended.
void RegisterExtendedCostBenchmarks();

}  // namespace kirvo::bench

// The same over SoftExtended, when kirvo_bench carries a second, software copy
// of the model (x86-64 builds whose Extended is the hardware's).
namespace kirvo_soft::bench {
void RegisterExtendedCostBenchmarks();
}  // namespace kirvo_soft::bench
