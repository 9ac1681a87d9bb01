// Whole numbers typed for an option: a seed, a count of replicates or of
// threads, read the same way by kirvo's options and by a run link.
#pragma once

#include <cstdint>
#include <string>

namespace kirvo {

// Most replicates one experiment runs.
inline constexpr std::uint32_t kMaxReplicates = 1000000;

// Most threads one experiment runs its replicates on.
inline constexpr std::uint32_t kMaxThreads = 1024;

// The number of lowest..highest that text writes in decimal digits alone;
// throws UsageError naming `option` ("--seed") otherwise.
std::uint64_t ReadWhole(const std::string& option, const std::string& text, std::uint64_t lowest,
                        std::uint64_t highest);

// A count of 1..highest, as ReadWhole reads it.
std::uint32_t ReadCount(const std::string& option, const std::string& text, std::uint32_t highest);

// A seed: any unsigned 64-bit number, as --seed reads it.
std::uint64_t ReadSeed(const std::string& text);

}  // namespace kirvo
