// The characters the width tables hold: printable ASCII, and the signs a
// locale may write numbers with (no-break spaces, the minus sign).
#pragma once

#include <array>

inline constexpr std::array<char32_t, 98> kMeasuredCodes = [] {
    std::array<char32_t, 98> codes{};
    for (char32_t c = 0x20; c <= 0x7E; ++c) codes[c - 0x20] = c;
    codes[95] = 0x00A0;  // no-break space
    codes[96] = 0x202F;  // narrow no-break space
    codes[97] = 0x2212;  // minus sign
    return codes;
}();
