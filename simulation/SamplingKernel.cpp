#include "SamplingKernel.h"

namespace kirvo {

bool KernelSupported(SamplingKernel kernel) {
    switch (kernel) {
        case SamplingKernel::Portable: return true;
#if defined(__x86_64__)
        case SamplingKernel::Avx2: return __builtin_cpu_supports("avx2");
        case SamplingKernel::Avx512: return __builtin_cpu_supports("avx512f");
#else
        // The x86 vector kernels are not built for other processors.
        case SamplingKernel::Avx2:
        case SamplingKernel::Avx512: return false;
#endif
    }
    return false;
}

SamplingKernel BestKernel() { return SupportedKernels().back(); }

std::vector<SamplingKernel> SupportedKernels() {
    std::vector<SamplingKernel> kernels;
    for (auto kernel : {SamplingKernel::Portable, SamplingKernel::Avx2, SamplingKernel::Avx512}) {
        if (KernelSupported(kernel)) kernels.push_back(kernel);
    }
    return kernels;
}

std::string KernelName(SamplingKernel kernel) {
    switch (kernel) {
        case SamplingKernel::Portable: return "portable";
        case SamplingKernel::Avx2: return "avx2";
        case SamplingKernel::Avx512: return "avx512";
    }
    return "unknown";
}

std::uint64_t CountBlocks([[maybe_unused]] SamplingKernel kernel, LaneState& state, std::uint32_t blocks,
                          std::uint32_t threshold) {
#if defined(__x86_64__)
    switch (kernel) {
        case SamplingKernel::Avx512: return kernels::CountBlocksAvx512(state, blocks, threshold);
        case SamplingKernel::Avx2: return kernels::CountBlocksAvx2(state, blocks, threshold);
        case SamplingKernel::Portable: break;
    }
#endif
    return kernels::CountBlocksPortable(state, blocks, threshold);
}

std::uint64_t SumBlocks([[maybe_unused]] SamplingKernel kernel, LaneState& state, std::uint32_t blocks) {
#if defined(__x86_64__)
    switch (kernel) {
        case SamplingKernel::Avx512: return kernels::SumBlocksAvx512(state, blocks);
        case SamplingKernel::Avx2: return kernels::SumBlocksAvx2(state, blocks);
        case SamplingKernel::Portable: break;
    }
#endif
    return kernels::SumBlocksPortable(state, blocks);
}

}  // namespace kirvo
