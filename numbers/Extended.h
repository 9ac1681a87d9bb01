// Extended-precision arithmetic of the model: every expression is evaluated
// in the x87 80-bit format (64-bit significand, round to nearest even) and
// rounded to double only where a value is stored.
//
// On x86-64 the hardware's long double is that format and is used directly,
// unless KIRVO_SOFT_EXTENDED is 1; everywhere else SoftExtended computes the
// same bits in software. Code is written through `Extended` and the helpers
// below, never through long double, so it means the same on both paths.
#pragma once

#include <cmath>
#include <limits>

#include "BitCast.h"
#include "SoftExtended.h"

#if !defined(KIRVO_SOFT_EXTENDED)
#if defined(__x86_64__)
#define KIRVO_SOFT_EXTENDED 0
#else
#define KIRVO_SOFT_EXTENDED 1
#endif
#endif

namespace kirvo {

#if KIRVO_SOFT_EXTENDED

using Extended = SoftExtended;

// The value as a SoftExtended, bit for bit.
constexpr SoftExtended ToSoftExtended(Extended value) { return value; }
// A SoftExtended as an Extended, bit for bit.
constexpr Extended FromSoftExtended(SoftExtended value) { return value; }
// The nearest integer, halves to even.
constexpr Extended NearestInteger(Extended value) { return value.RoundedToInteger(); }

#else

// The x87 extended format; every model expression is taken in it.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must have the x87 extended exponent range");
static_assert(sizeof(Extended) == sizeof(SoftExtended), "SoftExtended mirrors the x87 layout");

// The value as a SoftExtended, bit for bit (the x87 layout is the same).
constexpr SoftExtended ToSoftExtended(Extended value) { return BitCast<SoftExtended>(value); }
// A SoftExtended as an Extended, bit for bit.
constexpr Extended FromSoftExtended(SoftExtended value) { return BitCast<Extended>(value); }
// The nearest integer, halves to even (the default rounding mode).
inline Extended NearestInteger(Extended value) { return std::nearbyint(value); }

#endif

// Widens a stored value exactly to the extended format.
constexpr Extended Widen(double value) { return static_cast<Extended>(value); }

}  // namespace kirvo
