// A straightforward reading of the gene-copy stream, written apart from the
// kernels: one xoshiro128++ lane at a time with the documented seeding, the
// stream's bits one by one, and every copy compared with the threshold as
// its bits arrive.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kirvo::testing {

class StreamReference {
public:
    explicit StreamReference(std::uint64_t seed) {
        std::uint64_t x = seed;
        const std::uint64_t a = SplitMix(x), b = SplitMix(x);
        Lane lane = {std::uint32_t(a), std::uint32_t(a >> 32), std::uint32_t(b), std::uint32_t(b >> 32)};
        for (auto& l : lanes_) {
            l = lane;
            lane = Jump(lane);
        }
    }

    // Word j of the stream is output j / 64 of lane j mod 64.
    std::uint32_t NextWord() { return Output(lanes_[words_++ % 64]); }

    // Bit i of the stream is bit i mod 32 of word i / 32.
    bool NextBit() {
        if (bitsLeft_ == 0) {
            word_ = NextWord();
            bitsLeft_ = 32;
        }
        const bool bit = (word_ & 1u) != 0;
        word_ >>= 1;
        --bitsLeft_;
        return bit;
    }

    // Copies with k < threshold among `copies`: each copy's draw k is built
    // from the top bit down; at each level the copies not yet decided, in
    // order, take the next stream bits, and a copy is decided once its bits
    // so far differ from the threshold's or the threshold has no 1 left below.
    std::uint32_t CountBelowThreshold(std::uint64_t threshold, std::uint32_t copies) {
        if (threshold == 0) return 0;
        if (threshold >= (std::uint64_t{1} << 32)) return copies;
        struct Copy {
            std::uint64_t prefix = 0;  // the bits of k drawn so far
            bool decided = false;
            bool isA = false;
        };
        std::vector<Copy> all(copies);
        for (int level = 0; level < 32; ++level) {
            const int shift = 31 - level;
            const std::uint64_t thresholdPrefix = threshold >> shift;
            const bool lowerBitsZero = (threshold & ((std::uint64_t{1} << shift) - 1)) == 0;
            bool anyOpen = false;
            for (Copy& c : all) {
                if (c.decided) continue;
                c.prefix = c.prefix << 1 | (NextBit() ? 1u : 0u);
                if (c.prefix != thresholdPrefix) {
                    c.decided = true;
                    c.isA = c.prefix < thresholdPrefix;
                } else if (lowerBitsZero) {
                    c.decided = true;  // k >= threshold whatever the rest
                } else {
                    anyOpen = true;
                }
            }
            if (!anyOpen) break;
        }
        std::uint32_t count = 0;
        for (const Copy& c : all) count += c.isA ? 1u : 0u;
        return count;
    }

private:
    using Lane = std::array<std::uint32_t, 4>;
    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    static std::uint32_t Rotl(std::uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
    static std::uint32_t Output(Lane& s) {
        const std::uint32_t result = Rotl(s[0] + s[3], 7) + s[0];
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0], s[3] ^= s[1], s[1] ^= s[2], s[0] ^= s[3], s[2] ^= t, s[3] = Rotl(s[3], 11);
        return result;
    }
    static Lane Jump(Lane s) {
        const std::uint32_t poly[] = {0x8764000b, 0xf542d2d3, 0x6fa035c3, 0x77f2db5b};
        Lane r{};
        for (std::uint32_t w : poly) {
            for (int bit = 0; bit < 32; ++bit) {
                if (w >> bit & 1u) {
                    for (std::size_t i = 0; i < 4; ++i) r[i] ^= s[i];
                }
                Output(s);
            }
        }
        return r;
    }
    std::array<Lane, 64> lanes_{};
    std::uint64_t words_ = 0;
    std::uint32_t word_ = 0;
    int bitsLeft_ = 0;
};

}  // namespace kirvo::testing
