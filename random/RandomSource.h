// The random source of the gene-copy draws: the stream of SamplingKernel.h,
// read by the fastest kernel the processor runs. A copy is A when its draw
// k, standing for the real r = k 2^-32 uniform over [0, 1), has r < q.
#pragma once

#include <cstdint>
#include <span>

#include "SamplingKernel.h"

namespace kirvo {

class RandomSource {
public:
    RandomSource();

    // Starts the stream afresh from a 64-bit seed (SplitMix64 fills lane 0,
    // lane l is lane 0 advanced by l jumps of 2^64 outputs).
    void Seed(std::uint64_t seed);

    // A seed from the high-resolution clock, different on every call.
    static std::uint64_t ClockSeed();

    // Draws one deme of `copies` copies (0 to 2^31) at frequency q and returns
    // how many have r < q: none for q <= 0, all for q >= 1, without a bit drawn.
    std::uint32_t CountBelow(double q, std::uint32_t copies);

    // Draws the demes one after another and fills in their counts; the same as
    // a CountBelow per deme, in one call.
    void CountDemes(std::span<DemeDraw> demes);

    // Advances the lanes by `blocks` whole blocks, after the words already
    // drawn ahead, and returns their sum (the generator alone, for measuring).
    std::uint64_t SumBlocks(std::uint32_t blocks);

    // The kernel that reads the stream; the counts do not depend on it.
    void UseKernel(SamplingKernel kernel);
    SamplingKernel Kernel() const { return kernel_; }

    // Where the stream stands: equal streams give equal counts from here on.
    const BitStream& Stream() const { return stream_; }

private:
    BitStream stream_;       // lanes and the words drawn ahead
    SamplingKernel kernel_;  // vector code in use
};

// T = ceil(q 2^32), 0..2^32, so that r = k 2^-32 < q exactly when k < T; 0
// for q <= 0 (and NaN), 2^32 for q >= 1. No library call: q 2^32 is exact
// and below 2^32, so truncation and one comparison give the ceiling.
constexpr std::uint64_t ThresholdFor(double q) {
    if (!(q > 0.0)) return 0;
    if (!(q < 1.0)) return kAllCopies;
    const double scaled = q * 4294967296.0;
    const auto whole = static_cast<std::uint64_t>(scaled);
    return static_cast<double>(whole) < scaled ? whole + 1 : whole;
}

}  // namespace kirvo
