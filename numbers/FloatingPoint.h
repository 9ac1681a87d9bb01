// Floating-point errors of the model: division by zero, invalid operations and
// overflow become SimulationErrors with the program's three messages; underflow,
// denormals and inexact results pass silently.
#pragma once

#include "Extended.h"

namespace kirvo {

inline constexpr const char* kDivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";
inline constexpr const char* kOverflowMessage = "Floating point overflow";

// Clears every floating-point exception flag: the processor's and SoftExtended's.
void ClearFloatingPointErrors();

// Whether an invalid operation, division by zero or overflow flag is raised,
// the processor's or SoftExtended's.
bool FloatingPointErrorsRaised();

// Throws the SimulationError of the first raised flag among invalid operation,
// division by zero and overflow (processor or SoftExtended); always leaves
// every flag cleared.
void RaiseFloatingPointErrors();

// numerator / denominator in extended precision; throws on 0/0 or x/0.
Extended CheckedDivide(Extended numerator, Extended denominator);

// value rounded to the nearest double; throws "Floating point overflow" when it
// lies beyond the double range (values too small become 0 or a denormal).
double CheckedStore(Extended value);

}  // namespace kirvo
