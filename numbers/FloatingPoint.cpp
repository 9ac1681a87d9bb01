#include "FloatingPoint.h"

#include <cfenv>
#include <cstdint>

#include "SimulationError.h"

namespace kirvo {
namespace {

// Keeps the compiler from moving floating-point work across the flag
// accesses: the value must be in memory, computed, at this point.
template <typename T>
inline void FloatBarrier(T& value) {
    asm volatile("" : "+m"(value) : : "memory");
}

// The processor's raised invalid-operation, division-by-zero and overflow
// flags as SoftExtended flag bits. WebAssembly has no floating-point flags
// (its C library defines none of them); there the model's arithmetic is all
// SoftExtended, which keeps its own.
std::uint8_t HardwareFlags() {
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return static_cast<std::uint8_t>(((raised & FE_INVALID) ? SoftExtended::kInvalid : 0) |
                                     ((raised & FE_DIVBYZERO) ? SoftExtended::kDivisionByZero : 0) |
                                     ((raised & FE_OVERFLOW) ? SoftExtended::kOverflow : 0));
#else
    return 0;
#endif
}

}  // namespace

void ClearFloatingPointErrors() {
    std::feclearexcept(FE_ALL_EXCEPT);
    SoftExtended::ClearFlags();
}

bool FloatingPointErrorsRaised() { return (HardwareFlags() | SoftExtended::RaisedFlags()) != 0; }

void RaiseFloatingPointErrors() {
    // The hardware's flags and the software type's mean the same conditions.
    const auto raised = static_cast<std::uint8_t>(HardwareFlags() | SoftExtended::RaisedFlags());
    // No sticky state may survive the report: the next command computes afresh.
    ClearFloatingPointErrors();
    if (raised & SoftExtended::kInvalid) throw SimulationError(kInvalidOperationMessage);
    if (raised & SoftExtended::kDivisionByZero) throw SimulationError(kDivisionByZeroMessage);
    if (raised & SoftExtended::kOverflow) throw SimulationError(kOverflowMessage);
}

Extended CheckedDivide(Extended numerator, Extended denominator) {
    ClearFloatingPointErrors();
    FloatBarrier(numerator);
    FloatBarrier(denominator);
    Extended quotient = numerator / denominator;
    FloatBarrier(quotient);
    RaiseFloatingPointErrors();
    return quotient;
}

double CheckedStore(Extended value) {
    ClearFloatingPointErrors();
    FloatBarrier(value);
    double stored = static_cast<double>(value);
    FloatBarrier(stored);
    RaiseFloatingPointErrors();
    return stored;
}

}  // namespace kirvo
