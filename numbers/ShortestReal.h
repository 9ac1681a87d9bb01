// The shortest text that reads back as the same double: the form of the
// reals in kirvo's CSV, the same on every processor and C library.
#pragma once

#include <string>

namespace kirvo {

// The fewest significant digits (1 to 17) that read back to exactly `value`,
// the nearest such digits when several do, written plain ("0.35", "120") or
// scientific ("3.0519440883843e-05", "1e+20"), whichever is shorter, plain on
// a tie; "-" before a negative value, "-0" for negative zero, "inf", "-inf",
// "nan" and "-nan" for the special values. Always "." as the decimal point.
// This is what std::to_chars(first, last, value) writes.
std::string ShortestReal(double value);

}  // namespace kirvo
