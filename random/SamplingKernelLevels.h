// The level-by-level reading of the stream that every kernel shares; each
// kernel file includes it under its own instruction set and supplies the
// generator and the bit count as a policy K:
//   static std::uint32_t Popcount(std::uint64_t bits);            // ones in bits
//   static void FillBlocks(LaneState&, std::uint32_t* words);     // kBufferBlocks blocks, stream order
//   static std::uint64_t CountOnesBlocks(LaneState&, std::uint32_t blocks);  // ones in whole blocks
// Everything here has internal linkage, so each kernel's copy stays its own.
//
// Reads of up to 63 bits, which is every level of a deme of up to 63 copies,
// come from a 64-bit window carried in registers from level to level and
// from deme to deme; longer reads and the end of the buffer take the general
// path.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Bits a window holds at most: 63, so that a read of all of them still
// shifts by less than the width of the word.
constexpr std::uint32_t kWindowBits = 63;
constexpr std::uint32_t kBufferBytes = kBufferBits / 8;

// The 8 bytes of the buffer from `byte` (0..kBufferBytes - 8) as one number,
// the first byte lowest, so that its bit i is stream bit 8 byte + i.
inline std::uint64_t BufferBytes(const std::uint32_t* words, std::uint32_t byte) {
    std::uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, reinterpret_cast<const unsigned char*>(words) + byte, sizeof bits);
    } else {
        for (std::uint32_t i = 0; i < 8; ++i) {
            const std::uint32_t b = byte + i;
            bits |= std::uint64_t{(words[b / 4] >> (8 * (b % 4))) & 0xffu} << (8 * i);
        }
    }
    return bits;
}

// The buffered bits ahead of the read position, held in registers over all
// demes of a call; BitStream::NextBit is only written back when the general
// path or the caller needs it.
struct Window {
    std::uint32_t End;   // buffer bit just past the bits held, 0..kBufferBits
    std::uint32_t Have;  // unread bits held, 0..kWindowBits: the read position is End - Have
    std::uint64_t Bits;  // stream bits End - Have .. End - 1, the first lowest; bits above Have are not read

    std::uint32_t Position() const { return End - Have; }
};

// A window at buffer bit `pos` (0..kBufferBits) with as many bits as one
// 8-byte load gives: 56..63 away from the buffer's end, fewer near it.
inline Window WindowAt(const BitStream& s, std::uint32_t pos) {
    // Near the end the load stays inside the buffer and skips more bits.
    const std::uint32_t byte = std::min(pos / 8, kBufferBytes - 8);
    // pos - 8 byte is 64 only at the end of the buffer; 63 leaves the window empty.
    const std::uint32_t skip = std::min(pos - 8 * byte, kWindowBits);
    const std::uint32_t have = kWindowBits - skip;
    return {pos + have, have, BufferBytes(s.Words, byte) >> skip};
}

// Ones among the n bits of the stream from buffer bit `pos`, 0..n, where no
// window holds them. Out of line, so that the level loop keeps its registers.
template <class K>
[[gnu::noinline]] std::uint32_t CountOnesAt(BitStream& s, std::uint32_t pos, std::uint32_t n) {
    s.NextBit = pos;
    return CountOnes<K>(s, n);
}

// How many of the next n bits of the stream (n up to 2^31) differ from the
// bits of `like`, which is 0 or all ones.
template <class K>
inline std::uint32_t ReadDiffering(BitStream& s, Window& w, std::uint32_t n, std::uint64_t like) {
    if (n > w.Have) [[unlikely]] {
        if (n <= kWindowBits) w = WindowAt(s, w.Position());
        if (n > w.Have) {
            const std::uint32_t ones = CountOnesAt<K>(s, w.Position(), n);
            w = {s.NextBit, 0, 0};
            return like != 0 ? n - ones : ones;
        }
    }
    // n <= kWindowBits < 64, so neither the mask nor the shift overflows.
    const std::uint32_t differing = K::Popcount((w.Bits ^ like) & ((std::uint64_t{1} << n) - 1));
    w.Bits >>= n;
    w.Have -= n;
    return differing;
}

// Copies of one deme that come out A, 0..copies, read from the stream level by level.
template <class K>
std::uint32_t CountDeme(BitStream& s, Window& w, std::uint64_t threshold, std::uint32_t copies) {
    if (threshold == 0) return 0;
    if (threshold >= kAllCopies) return copies;
    // The bits of T still to compare, the next one in the sign bit, where an
    // arithmetic shift spreads it into a mask without a branch.
    std::uint64_t t = threshold << 32;
    std::uint32_t count = 0;
    for (std::uint32_t undecided = copies; undecided > 0;) {
        const auto bit = static_cast<std::uint64_t>(static_cast<std::int64_t>(t) >> 63);
        // A copy whose bit differs from T's is decided, as A where T's bit is 1.
        const std::uint32_t decided = ReadDiffering<K>(s, w, undecided, bit);
        count += decided & static_cast<std::uint32_t>(bit);
        undecided -= decided;
        t <<= 1;
        // T has no 1 below this bit: a copy still level with T has k >= T.
        if (t == 0) break;
    }
    return count;
}

// Draws the demes in order and fills in their counts.
template <class K>
void CountDemesWith(BitStream& s, DemeDraw* demes, std::size_t count) {
    Window w{s.NextBit, 0, 0};
    for (std::size_t d = 0; d < count; ++d) demes[d].Count = CountDeme<K>(s, w, demes[d].Threshold, demes[d].Copies);
    s.NextBit = w.Position();
}

}  // namespace
}  // namespace kirvo::kernels
