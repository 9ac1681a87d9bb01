/*
 * Turns a 64-bit seed into the state of 64 generator lanes and passes that stream, with the chosen
 * kernel, to the dispatch functions in SamplingKernel. Construction picks a kernel and seeds with
 * 0, so draws are defined from the start. Switching kernels leaves the stream alone, so it may
 * happen between any two draws.
 */
#include "RandomSource.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <chrono>

namespace kirvo {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

using Lane = std::array<std::uint32_t, 4>;

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// The state update of xoshiro128++ without its output. The shifted s[1] has to be saved first,
// because s[1] is overwritten before it is used.
void StepLane(Lane& s) {
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
}

// Advances a lane by 2^64 outputs (the generator's jump polynomial).
Lane JumpLane(Lane s) {
    static constexpr std::uint32_t kJump[] = {0x8764000b, 0xf542d2d3, 0x6fa035c3, 0x77f2db5b};
    Lane jumped{};
    for (std::uint32_t word : kJump) {
        for (int bit = 0; bit < 32; ++bit) {
            if (word & (std::uint32_t{1} << bit)) {
                // The step is linear over XOR, so adding up the states at the set bits of the
                // polynomial gives the state after the whole jump.
                for (std::size_t w = 0; w < 4; ++w) jumped[w] ^= s[w];
            }
            StepLane(s);
        }
    }
    return jumped;
}

}  // namespace

RandomSource::RandomSource() : kernel_(BestKernel()) { Seed(0); }

void RandomSource::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    Lane lane = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                 static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    // The all-zero state would stay zero for ever.
    if (lane == Lane{}) lane[0] = 1;
    for (int l = 0; l < kLanes; ++l) {
        for (std::size_t w = 0; w < 4; ++w) stream_.Lanes.Word[w][l] = lane[w];
        lane = JumpLane(lane);
    }
    // Stream equality compares the buffer too, so stale words would make two equally seeded
    // sources differ. NextBit at the end marks the buffer empty, and the first draw goes to the
    // lanes.
    std::fill(std::begin(stream_.Words), std::end(stream_.Words), 0u);
    stream_.NextBit = kBufferBits;
}

std::uint64_t RandomSource::ClockSeed() {
    // The counter separates two seeds taken within one tick of the clock.
    static std::atomic<std::uint64_t> calls{0};
    std::uint64_t x = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    x ^= SplitMix64(x) + 0x632be59bd9b4e019ULL * ++calls;
    return SplitMix64(x);
}

void RandomSource::UseKernel(SamplingKernel kernel) {
    kernel_ = KernelSupported(kernel) ? kernel : SamplingKernel::Portable;
}

// With q = 0.5 the threshold is 2^31, so 10 copies take exactly 10 bits and the zeros among them
// are the count.
std::uint32_t RandomSource::CountBelow(double q, std::uint32_t copies) {
    DemeDraw deme{ThresholdFor(q), copies, 0};
    CountDemes({&deme, 1});
    return deme.Count;
}

void RandomSource::CountDemes(std::span<DemeDraw> demes) {
    // Qualified, since the plain name would find this member instead of the dispatch function.
    kirvo::CountDemes(kernel_, stream_, demes.data(), demes.size());
}

std::uint64_t RandomSource::SumBlocks(std::uint32_t blocks) {
    return kirvo::SumBlocks(kernel_, stream_.Lanes, blocks);
}

}  // namespace kirvo
