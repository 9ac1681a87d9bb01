// SoftExtended against the x87 hardware (x86-64 only): seeded random and
// edge operands (zeros, denormals, double subnormals, the largest and
// smallest values, exact halves, neighbours of powers of two, infinities,
// quiet and signalling NaNs), every result compared bit for bit and, for the
// arithmetic and conversions, the invalid, division-by-zero and overflow flags.
// Shared by the ctest suite (a few seconds) and the long differential run.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SoftExtended.h"

namespace kirvo {

enum class DifferentialOp {
    Add, Subtract, Multiply, Divide,  // bits and flags
    Compare,                          // <, == and > of the pair
    FromDouble, ToDouble,             // bits and flags
    ToInteger,                        // truncation to 32 and 64 bits, inside their ranges
    RoundToInteger,                   // halves to even (nearbyint), bits and flags
    Decimal                           // 18 correctly rounded digits against printf("%.17Le")
};

// How one operation fared.
struct DifferentialResult {
    std::string Operation;              // its name
    std::uint64_t Operands = 0;         // operand sets checked
    std::uint64_t Mismatches = 0;       // results or flags that differed
    std::vector<std::string> Examples;  // the first few mismatches, in words
};

class ExtendedDifferential {
public:
    // Operands are drawn from a generator seeded with `seed`.
    explicit ExtendedDifferential(std::uint64_t seed);

    // Checks `count` operand sets of `op`.
    DifferentialResult Run(DifferentialOp op, std::uint64_t count);

    // Every operation, in declaration order.
    static std::vector<DifferentialOp> AllOperations();
    static std::string Name(DifferentialOp op);

private:
    SoftExtended Operand();                    // any value of the mix above
    SoftExtended Partner(SoftExtended first);  // a second operand, often close to the first
    SoftExtended Edge();                       // one of the format's landmarks
    SoftExtended Normal(int lowestField, int highestField);
    SoftExtended Denormal();
    SoftExtended NearPowerOfTwo();
    SoftExtended SmallOrHalf();
    SoftExtended NearDoubleLimits();
    SoftExtended IntegerRange(int highestScale);
    double DoubleOperand();
    bool Coin() { return (random_() & 1) != 0; }

    bool CheckBinary(DifferentialOp op, SoftExtended a, SoftExtended b, std::string& why);
    bool CheckCompare(SoftExtended a, SoftExtended b, std::string& why);
    bool CheckFromDouble(double d, std::string& why);
    bool CheckToDouble(SoftExtended a, std::string& why);
    bool CheckToInteger(SoftExtended a, std::string& why);
    bool CheckRoundToInteger(SoftExtended a, std::string& why);
    bool CheckDecimal(SoftExtended a, std::string& why);
    bool CheckOne(DifferentialOp op, std::string& why);

    std::mt19937_64 random_;  // the operand stream
};

}  // namespace kirvo
