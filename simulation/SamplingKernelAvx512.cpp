// AVX-512 kernel: the 64 lanes are 4 groups of 16, all held in registers
// over a whole call, and the bits are counted with VPOPCNTD.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>

#include "SamplingKernel.h"

// Everything below, the shared level code included, is built for this kernel's
// instructions; only the dispatch calls it, and only where the processor has them.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vpopcntdq,popcnt")
// GCC 12's own AVX-512 shift and rotate intrinsics start from an "undefined"
// vector that its flow analysis then reports as uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "SamplingKernelLevels.h"

namespace kirvo::kernels {
namespace {

// The xoshiro128++ state of 16 lanes.
struct Group {
    __m512i S0, S1, S2, S3;
};

inline Group Load(const LaneState& s, int g) {
    return {_mm512_load_si512(&s.Word[0][16 * g]), _mm512_load_si512(&s.Word[1][16 * g]),
            _mm512_load_si512(&s.Word[2][16 * g]), _mm512_load_si512(&s.Word[3][16 * g])};
}

inline void Store(const Group& v, LaneState& s, int g) {
    _mm512_store_si512(&s.Word[0][16 * g], v.S0);
    _mm512_store_si512(&s.Word[1][16 * g], v.S1);
    _mm512_store_si512(&s.Word[2][16 * g], v.S2);
    _mm512_store_si512(&s.Word[3][16 * g], v.S3);
}

// One step of the 16 lanes; returns their outputs.
inline __m512i Step(Group& v) {
    const __m512i result = _mm512_add_epi32(_mm512_rol_epi32(_mm512_add_epi32(v.S0, v.S3), 7), v.S0);
    const __m512i t = _mm512_slli_epi32(v.S1, 9);
    v.S2 = _mm512_xor_si512(v.S2, v.S0);
    v.S3 = _mm512_xor_si512(v.S3, v.S1);
    v.S1 = _mm512_xor_si512(v.S1, v.S2);
    v.S0 = _mm512_xor_si512(v.S0, v.S3);
    v.S2 = _mm512_xor_si512(v.S2, t);
    v.S3 = _mm512_rol_epi32(v.S3, 11);
    return result;
}

// The four groups as separate variables, so that they stay in registers.
struct Lanes {
    Group A, B, C, D;

    explicit Lanes(const LaneState& s) : A(Load(s, 0)), B(Load(s, 1)), C(Load(s, 2)), D(Load(s, 3)) {}

    void Save(LaneState& s) const {
        Store(A, s, 0);
        Store(B, s, 1);
        Store(C, s, 2);
        Store(D, s, 3);
    }
};

struct Avx512 {
    static std::uint32_t Popcount(std::uint64_t bits) { return static_cast<std::uint32_t>(std::popcount(bits)); }

    static void FillBlocks(LaneState& state, std::uint32_t* words) {
        Lanes v(state);
        for (int b = 0; b < kBufferBlocks; ++b) {
            std::uint32_t* block = words + b * kLanes;
            _mm512_store_si512(block, Step(v.A));
            _mm512_store_si512(block + 16, Step(v.B));
            _mm512_store_si512(block + 32, Step(v.C));
            _mm512_store_si512(block + 48, Step(v.D));
        }
        v.Save(state);
    }

    static std::uint64_t CountOnesBlocks(LaneState& state, std::uint32_t blocks) {
        Lanes v(state);
        // Per-lane counts stay below 2^32: a call reads at most 2^31 bits.
        __m512i a = _mm512_setzero_si512(), b = a, c = a, d = a;
        for (std::uint32_t i = 0; i < blocks; ++i) {
            a = _mm512_add_epi32(a, _mm512_popcnt_epi32(Step(v.A)));
            b = _mm512_add_epi32(b, _mm512_popcnt_epi32(Step(v.B)));
            c = _mm512_add_epi32(c, _mm512_popcnt_epi32(Step(v.C)));
            d = _mm512_add_epi32(d, _mm512_popcnt_epi32(Step(v.D)));
        }
        v.Save(state);
        const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(a, b), _mm512_add_epi32(c, d));
        return static_cast<std::uint32_t>(_mm512_reduce_add_epi32(sum));
    }
};

}  // namespace

void CountDemesAvx512(BitStream& stream, DemeDraw* demes, std::size_t count) {
    CountDemesWith<Avx512>(stream, demes, count);
}

std::uint64_t SumBlocksAvx512(LaneState& state, std::uint32_t blocks) {
    Lanes v(state);
    __m512i a = _mm512_setzero_si512(), b = a, c = a, d = a;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        a = _mm512_add_epi32(a, Step(v.A));
        b = _mm512_add_epi32(b, Step(v.B));
        c = _mm512_add_epi32(c, Step(v.C));
        d = _mm512_add_epi32(d, Step(v.D));
    }
    v.Save(state);
    alignas(64) std::uint32_t lanes[kLanes];
    _mm512_store_si512(lanes, a);
    _mm512_store_si512(lanes + 16, b);
    _mm512_store_si512(lanes + 32, c);
    _mm512_store_si512(lanes + 48, d);
    std::uint64_t sum = 0;
    for (std::uint32_t lane : lanes) sum += lane;
    return sum;
}

}  // namespace kirvo::kernels

#pragma GCC pop_options
