#include "WholeNumber.h"

#include <charconv>
#include <limits>

#include "UsageError.h"

namespace kirvo {

std::uint64_t ReadWhole(const std::string& option, const std::string& text, std::uint64_t lowest,
                        std::uint64_t highest) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool digitsOnly = !text.empty() && end == text.data() + text.size();
    // Digits too many for 64 bits are a number above the range too, not a non-number.
    if (digitsOnly && (error == std::errc::result_out_of_range || (error == std::errc{} && value > highest))) {
        throw UsageError(option + " takes at most " + std::to_string(highest) + ", not '" + text + "'");
    }
    if (!digitsOnly || error != std::errc{} || value < lowest) {
        throw UsageError(option + " needs a whole number of at least " + std::to_string(lowest) + ", not '" +
                         text + "'");
    }
    return value;
}

std::uint32_t ReadCount(const std::string& option, const std::string& text, std::uint32_t highest) {
    return static_cast<std::uint32_t>(ReadWhole(option, text, 1, highest));
}

std::uint64_t ReadSeed(const std::string& text) {
    return ReadWhole("--seed", text, 0, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace kirvo
