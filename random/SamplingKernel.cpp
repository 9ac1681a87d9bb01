/*
 * Decides which kernel may run and routes calls to it. The preprocessor settles which kernels
 * exist for the target, and KernelSupported then asks the processor where that can vary.
 * SupportedKernels filters its list through that test and BestKernel takes the last entry. The two
 * dispatch functions do not repeat the test, so callers must pass a kernel that passed it, as
 * RandomSource does.
 */
#include "SamplingKernel.h"

#if defined(__aarch64__)
#include <sys/auxv.h>
#endif

namespace kirvo {

bool KernelSupported(SamplingKernel kernel) {
    switch (kernel) {
        case SamplingKernel::Portable: return true;
#if defined(__x86_64__)
        // Each kernel's check names the instruction sets of its file's target.
        case SamplingKernel::Avx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                   __builtin_cpu_supports("popcnt");
        case SamplingKernel::Avx512:
            // VPOPCNTDQ is separate from AVX-512F: a processor with only the latter fails here,
            // and Avx2 is then the next candidate.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq") &&
                   __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
#else
        case SamplingKernel::Avx2:
        case SamplingKernel::Avx512: return false;
#endif
#if defined(__aarch64__)
        // Advanced SIMD is part of every Linux aarch64 system, but ask all the same.
        case SamplingKernel::Neon: return (getauxval(AT_HWCAP) & HWCAP_ASIMD) != 0;
#else
        case SamplingKernel::Neon: return false;
#endif
        // WebAssembly has no feature test: a module built with SIMD128 does
        // not load in an engine without it.
#if defined(__wasm_simd128__)
        case SamplingKernel::Simd128: return true;
#else
        case SamplingKernel::Simd128: return false;
#endif
    }
    // Reached only by a value outside the enumeration.
    return false;
}

// The list is never empty because Portable always passes, so back() is valid.
SamplingKernel BestKernel() { return SupportedKernels().back(); }

std::vector<SamplingKernel> SupportedKernels() {
    std::vector<SamplingKernel> kernels;
    // The order matters, as BestKernel takes the last survivor: with both AVX kernels supported
    // the list is Portable, Avx2, Avx512, and Avx512 wins.
    for (auto kernel : {SamplingKernel::Portable, SamplingKernel::Simd128, SamplingKernel::Neon, SamplingKernel::Avx2,
                        SamplingKernel::Avx512}) {
        if (KernelSupported(kernel)) kernels.push_back(kernel);
    }
    return kernels;
}

std::string KernelName(SamplingKernel kernel) {
    switch (kernel) {
        case SamplingKernel::Portable: return "portable";
        case SamplingKernel::Avx2: return "avx2";
        case SamplingKernel::Avx512: return "avx512";
        case SamplingKernel::Neon: return "neon";
        case SamplingKernel::Simd128: return "simd128";
    }
    return "unknown";
}

void CountDemes(SamplingKernel kernel, BitStream& stream, DemeDraw* demes, std::size_t count) {
    switch (kernel) {
#if defined(__x86_64__)
        case SamplingKernel::Avx512: return kernels::CountDemesAvx512(stream, demes, count);
        case SamplingKernel::Avx2: return kernels::CountDemesAvx2(stream, demes, count);
#endif
#if defined(__aarch64__)
        case SamplingKernel::Neon: return kernels::CountDemesNeon(stream, demes, count);
#endif
#if defined(__wasm_simd128__)
        case SamplingKernel::Simd128: return kernels::CountDemesSimd128(stream, demes, count);
#endif
        // Portable comes here, and so does a kernel that is not built for this target, such as
        // Neon on x86-64; both run the portable code below.
        default: break;
    }
    kernels::CountDemesPortable(stream, demes, count);
}

// Takes only the lanes, so words already buffered in a BitStream stay unread and are not part of
// the sum. The kernel is chosen as in CountDemes, with the same portable fallback.
std::uint64_t SumBlocks(SamplingKernel kernel, LaneState& state, std::uint32_t blocks) {
    switch (kernel) {
#if defined(__x86_64__)
        case SamplingKernel::Avx512: return kernels::SumBlocksAvx512(state, blocks);
        case SamplingKernel::Avx2: return kernels::SumBlocksAvx2(state, blocks);
#endif
#if defined(__aarch64__)
        case SamplingKernel::Neon: return kernels::SumBlocksNeon(state, blocks);
#endif
#if defined(__wasm_simd128__)
        case SamplingKernel::Simd128: return kernels::SumBlocksSimd128(state, blocks);
#endif
        default: break;
    }
    return kernels::SumBlocksPortable(state, blocks);
}

}  // namespace kirvo
