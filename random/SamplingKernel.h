// The sampling kernels: the gene-copy stream and the vector code that reads it.
//
// The generator is xoshiro128++ in 64 interleaved lanes. Word j of the stream
// is output j / 64 of lane j mod 64, and bit i of the stream is bit i mod 32
// (0 the least significant) of word i / 32.
//
// A copy is A when its 32-bit uniform draw k is below the deme's threshold T =
// ceil(q 2^32), 0 <= T <= 2^32. The draws are compared with T bit by bit from
// the top and only the bits that decide are drawn. A deme of n copies reads
// the stream so:
//   - T = 0 or T = 2^32 settles every copy (none A, all A) without a bit.
//   - Otherwise level b = 0, 1, ... compares bit 31 - b. The n_b copies still
//     undecided (n_0 = n) take the next n_b bits of the stream, in copy order.
//     Where bit 31 - b of T is 1, a copy with bit 0 is A (k < T) and one with
//     bit 1 stays undecided; where it is 0, a copy with bit 1 is not A and one
//     with bit 0 stays undecided.
//   - The deme is done when no copy is undecided, or when the bits of T below
//     bit 31 - b are all 0: then every undecided copy has k >= T and is not A.
// Each copy is thus decided exactly as its full 32-bit comparison would be,
// from about two bits on average. The demes of a generation read the stream
// one after another in deme order, so the counts do not depend on how the
// demes are split into calls, nor on the kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kirvo {

inline constexpr int kLanes = 64;                   // generator lanes; a block is one output of each
inline constexpr int kBlockBits = 32 * kLanes;      // stream bits in one block
// Blocks drawn ahead into BitStream::Words. Long reads take whole blocks
// straight from the lanes and only their ends from the buffer, so a larger
// buffer moves work from the vector count to the scalar one.
inline constexpr int kBufferBlocks = 2;
inline constexpr int kBufferWords = kBufferBlocks * kLanes;
inline constexpr int kBufferBits = 32 * kBufferWords;
inline constexpr std::uint64_t kAllCopies = std::uint64_t{1} << 32;  // the threshold of q >= 1

// xoshiro128++ state of the 64 lanes: word w of lane l is Word[w][l].
struct alignas(64) LaneState {
    std::uint32_t Word[4][kLanes];

    bool operator==(const LaneState&) const = default;
};

// The stream as the kernels read it: the lanes, and the words already drawn
// from them but not yet read (the lanes stand right after the last of them).
struct alignas(64) BitStream {
    LaneState Lanes;                        // generator state after Words
    std::uint32_t Words[kBufferWords]{};    // drawn words in stream order
    std::uint32_t NextBit = kBufferBits;    // first unread bit of Words, 0..kBufferBits (empty)

    bool operator==(const BitStream&) const = default;
};

// One deme's part of a generation: what it draws with, and what it drew.
struct DemeDraw {
    std::uint64_t Threshold = 0;  // T = ceil(q 2^32), 0..2^32: a copy is A when k < T
    std::uint32_t Copies = 0;     // 2N, copies drawn, 0..2^31
    std::uint32_t Count = 0;      // out: copies that came out A, 0..Copies
};

enum class SamplingKernel { Portable, Avx2, Avx512, Neon, Simd128 };

// Whether this processor can run the kernel.
bool KernelSupported(SamplingKernel kernel);

// The fastest kernel this processor runs.
SamplingKernel BestKernel();

// Every kernel this processor runs, slowest first.
std::vector<SamplingKernel> SupportedKernels();

// "portable", "avx2", "avx512", "neon" or "simd128".
std::string KernelName(SamplingKernel kernel);

// Draws the demes in order from the stream and fills in their counts.
void CountDemes(SamplingKernel kernel, BitStream& stream, DemeDraw* demes, std::size_t count);

// Advances every lane by `blocks` outputs; returns the sum over the lanes of
// each lane's outputs added modulo 2^32 (the generator alone, for measuring).
std::uint64_t SumBlocks(SamplingKernel kernel, LaneState& state, std::uint32_t blocks);

namespace kernels {
void CountDemesPortable(BitStream& stream, DemeDraw* demes, std::size_t count);
void CountDemesAvx2(BitStream& stream, DemeDraw* demes, std::size_t count);
void CountDemesAvx512(BitStream& stream, DemeDraw* demes, std::size_t count);
void CountDemesNeon(BitStream& stream, DemeDraw* demes, std::size_t count);
void CountDemesSimd128(BitStream& stream, DemeDraw* demes, std::size_t count);
std::uint64_t SumBlocksPortable(LaneState& state, std::uint32_t blocks);
std::uint64_t SumBlocksAvx2(LaneState& state, std::uint32_t blocks);
std::uint64_t SumBlocksAvx512(LaneState& state, std::uint32_t blocks);
std::uint64_t SumBlocksNeon(LaneState& state, std::uint32_t blocks);
std::uint64_t SumBlocksSimd128(LaneState& state, std::uint32_t blocks);
}  // namespace kernels

}  // namespace kirvo
