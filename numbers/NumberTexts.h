// The program's number texts: integers and reals to text for the views, and
// the parameter boxes' texts to numbers. The decimal separator is the caller's
// (the user's regional setting): one character, possibly several UTF-8 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "Extended.h"

namespace kirvo {

// Decimal digits without leading zeros, "-" first when negative; 0 gives "0".
std::string IntToText(long long value);

// General form with 15 significant digits: plain for decimal exponents -3..15
// (0.0001 up to below 1E15), else scientific ("5E-5", "1E15"); 0 and -0 give "0".
std::string RealToText(Extended value, const std::string& separator);

// Leading blanks, then [+|-]digits (signed 32-bit) or a hexadecimal number
// introduced by "$", "x", "X", "0x" or "0X" (up to 8 significant digits, a
// 32-bit pattern); nothing may follow. Throws "'<text>' is not a valid integer value".
std::int32_t TextToInt(const std::string& text);

// Leading and trailing blanks, [+|-], digits with at most one separator, an
// optional exponent E/e[+|-]digits; digits accumulated and scaled in extended
// precision. Throws "'<text>' is not a valid floating point value".
Extended TextToReal(const std::string& text, const std::string& separator);

}  // namespace kirvo
