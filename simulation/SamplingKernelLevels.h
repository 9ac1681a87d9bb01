// The level-by-level reading of the stream that every kernel shares; each
// kernel file includes it under its own instruction set and supplies the
// generator and the bit count as a policy K:
//   static std::uint32_t Popcount(std::uint64_t bits);            // ones in bits
//   static void FillBlocks(LaneState&, std::uint32_t* words);     // kBufferBlocks blocks, stream order
//   static std::uint64_t CountOnesBlocks(LaneState&, std::uint32_t blocks);  // ones in whole blocks
// Everything here has internal linkage, so each kernel's copy stays its own.
#pragma once

#include <algorithm>
#include <cstdint>

#include "SamplingKernel.h"

namespace kirvo::kernels {
namespace {

// Stream bits 64p .. 64p + 63 of the buffer, bit 64p lowest.
inline std::uint64_t WordPair(const std::uint32_t* words, std::uint32_t p) {
    return std::uint64_t{words[2 * p]} | std::uint64_t{words[2 * p + 1]} << 32;
}

// Ones among `length` bits of the buffer from bit `first`.
template <class K>
std::uint32_t CountOnesInWords(const std::uint32_t* words, std::uint32_t first, std::uint32_t length) {
    if (length == 0) return 0;
    const std::uint32_t end = first + length;
    std::uint32_t p = first / 64;
    const std::uint32_t last = (end - 1) / 64;
    std::uint64_t head = WordPair(words, p) >> (first % 64);
    if (p == last) {
        // Both ends in one pair; length < 64 here unless it is the whole pair.
        if (length < 64) head &= (std::uint64_t{1} << length) - 1;
        return K::Popcount(head);
    }
    std::uint32_t ones = K::Popcount(head);
    for (++p; p < last; ++p) ones += K::Popcount(WordPair(words, p));
    const std::uint32_t tailBits = end - 64 * last;  // 1..64
    std::uint64_t tail = WordPair(words, last);
    if (tailBits < 64) tail &= (std::uint64_t{1} << tailBits) - 1;
    return ones + K::Popcount(tail);
}

// Reads the next n bits of the stream and returns how many are 1: first the
// buffered words, then whole blocks straight from the lanes, then a fresh
// buffer for the rest.
template <class K>
std::uint32_t CountOnes(BitStream& s, std::uint32_t n) {
    // Small demes mostly read within the current 64 bits.
    const std::uint32_t offset = s.NextBit % 64;
    if (s.NextBit < kBufferBits && n <= 64 - offset) {
        std::uint64_t bits = WordPair(s.Words, s.NextBit / 64) >> offset;
        if (n < 64) bits &= (std::uint64_t{1} << n) - 1;
        s.NextBit += n;
        return K::Popcount(bits);
    }
    const std::uint32_t buffered = std::min<std::uint32_t>(n, kBufferBits - s.NextBit);
    std::uint32_t ones = CountOnesInWords<K>(s.Words, s.NextBit, buffered);
    s.NextBit += buffered;
    n -= buffered;
    if (n == 0) return ones;
    const std::uint32_t blocks = n / kBlockBits;
    if (blocks > 0) ones += static_cast<std::uint32_t>(K::CountOnesBlocks(s.Lanes, blocks));
    n %= kBlockBits;
    if (n > 0) {
        K::FillBlocks(s.Lanes, s.Words);
        ones += CountOnesInWords<K>(s.Words, 0, n);
        s.NextBit = n;
    }
    return ones;
}

// Copies of one deme that come out A, read from the stream level by level.
template <class K>
std::uint32_t CountDeme(BitStream& s, std::uint64_t threshold, std::uint32_t copies) {
    if (threshold == 0) return 0;
    if (threshold >= kAllCopies) return copies;
    const auto t = static_cast<std::uint32_t>(threshold);
    std::uint32_t count = 0;
    std::uint32_t undecided = copies;
    for (int bit = 31; undecided > 0; --bit) {
        const std::uint32_t ones = CountOnes<K>(s, undecided);
        if ((t >> bit) & 1u) {
            count += undecided - ones;
            undecided = ones;
        } else {
            undecided -= ones;
        }
        // T has no 1 below this bit: a copy still level with T has k >= T.
        if ((t & ((std::uint32_t{1} << bit) - 1u)) == 0) break;
    }
    return count;
}

template <class K>
void CountDemesWith(BitStream& s, DemeDraw* demes, std::size_t count) {
    for (std::size_t d = 0; d < count; ++d) demes[d].Count = CountDeme<K>(s, demes[d].Threshold, demes[d].Copies);
}

}  // namespace
}  // namespace kirvo::kernels
