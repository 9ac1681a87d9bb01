#include "FloatingPoint.h"

#include <cfenv>

#include "SimulationError.h"

namespace kirvo {
namespace {

// Keeps the compiler from moving floating-point work across the flag
// accesses: the value must be in memory, computed, at this point.
template <typename T>
inline void FloatBarrier(T& value) {
    asm volatile("" : "+m"(value) : : "memory");
}

}  // namespace

void ClearFloatingPointErrors() {
    std::feclearexcept(FE_ALL_EXCEPT);
    SoftExtended::ClearFlags();
}

void RaiseFloatingPointErrors() {
    // The hardware's flags and the software type's mean the same conditions.
    const int hardware = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const std::uint8_t software = SoftExtended::RaisedFlags();
    // No sticky state may survive the report: the next command computes afresh.
    ClearFloatingPointErrors();
    if ((hardware & FE_INVALID) || (software & SoftExtended::kInvalid)) {
        throw SimulationError(kInvalidOperationMessage);
    }
    if ((hardware & FE_DIVBYZERO) || (software & SoftExtended::kDivisionByZero)) {
        throw SimulationError(kDivisionByZeroMessage);
    }
    if ((hardware & FE_OVERFLOW) || (software & SoftExtended::kOverflow)) throw SimulationError(kOverflowMessage);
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
