/*
 * Checks the SoftExtended arithmetic against the x87 unit by running the same operation on both
 * sides with random operands. Run repeats CheckOne, which draws operands suited to the operation
 * and hands them to a check; the check returns whether the sides agree and describes a mismatch in
 * a string. Results are compared bit for bit, and the arithmetic, rounding and double conversion
 * checks also compare the raised flags; decimal digits are compared with printf. The flags are
 * sticky state on both sides, so those checks clear them first and read the hardware's before the
 * software operation starts.
 */
#include "ExtendedDifferential.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "BitCast.h"

namespace kirvo {
namespace {

// The significand has 64 bits only in the x87 format; where long double is a plain double (53) or
// a quad (113), the bit casts below would not describe the same number.
static_assert(std::numeric_limits<long double>::digits == 64, "the hardware side needs the x87 long double");

constexpr std::uint64_t kTop = SoftExtended::kIntegerBit;
constexpr std::uint64_t kQuiet = SoftExtended::kQuietBit;
constexpr int kBias = SoftExtended::kBias;
// Limits the stored messages only; mismatches beyond it are still counted.
constexpr std::size_t kExamples = 5;

// The field is ORed in unmasked, so it must lie in 0..0x7FFF or it would spill into the sign bit.
SoftExtended Make(int field, std::uint64_t significand, bool negative = false) {
    return SoftExtended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand);
}

// Reinterprets the bits without converting the value, so NaN payloads and denormals reach the
// hardware unchanged.
long double Hardware(SoftExtended value) { return BitCast<long double>(value); }
SoftExtended Software(long double value) {
    // Only the 10 bytes of the x87 format count; the padding is not part of the value.
    SoftExtended bits = BitCast<SoftExtended>(value);
    return SoftExtended::FromBits(bits.SignExponent(), bits.Significand());
}

// Keeps the compiler from moving floating-point work across the flag accesses.
template <typename T>
inline void Barrier(T& value) {
    // The empty instruction claims to read and rewrite the value in memory, so the compiler must
    // finish computing and storing it before this point, and with it before the flags are read.
    asm volatile("" : "+m"(value) : : "memory");
}

// Flags stay raised until cleared, so one left from an earlier operand would be blamed on the next
// operation.
void ClearAllFlags() {
    std::feclearexcept(FE_ALL_EXCEPT);
    SoftExtended::ClearFlags();
}

// The hardware's invalid, division-by-zero and overflow flags as SoftExtended::Flag bits.
std::uint8_t HardwareFlags() {
    // Underflow and inexact are not collected, so a difference in those goes unreported.
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return static_cast<std::uint8_t>(((raised & FE_INVALID) ? SoftExtended::kInvalid : 0) |
                                     ((raised & FE_DIVBYZERO) ? SoftExtended::kDivisionByZero : 0) |
                                     ((raised & FE_OVERFLOW) ? SoftExtended::kOverflow : 0));
}

std::string Hex(SoftExtended value) {
    char text[48];
    // Sign and exponent, then significand, so 1 prints as 3fff:8000000000000000.
    std::snprintf(text, sizeof text, "%04x:%016llx", value.SignExponent(),
                  static_cast<unsigned long long>(value.Significand()));
    return text;
}

bool SameBits(SoftExtended a, SoftExtended b) {
    // A comparison by value would call equal NaNs different and +0 equal to -0; the bits settle
    // both.
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// Empty when bits and flags agree, else the difference in words.
std::string Difference(SoftExtended hardware, std::uint8_t hardwareFlags, SoftExtended software,
                       std::uint8_t softwareFlags) {
    if (SameBits(hardware, software) && hardwareFlags == softwareFlags) return {};
    return "hardware " + Hex(hardware) + " flags " + std::to_string(hardwareFlags) + ", software " +
           Hex(software) + " flags " + std::to_string(softwareFlags);
}

long double HardwareOp(DifferentialOp op, long double a, long double b) {
    // Volatile operands keep the operation from being folded at compile time, where it would raise
    // no flags at run time.
    volatile long double x = a, y = b;
    long double r = 0;
    switch (op) {
        case DifferentialOp::Add: r = x + y; break;
        case DifferentialOp::Subtract: r = x - y; break;
        case DifferentialOp::Multiply: r = x * y; break;
        default: r = x / y; break;
    }
    Barrier(r);
    return r;
}

// The cases must pair with those of HardwareOp; in both, anything but the first three operations
// divides.
SoftExtended SoftwareOp(DifferentialOp op, SoftExtended a, SoftExtended b) {
    switch (op) {
        case DifferentialOp::Add: return a + b;
        case DifferentialOp::Subtract: return a - b;
        case DifferentialOp::Multiply: return a * b;
        default: return a / b;
    }
}

}  // namespace

// The generators share this one random source, so the operands an operation gets depend on the
// seed and also on all draws made before it.
ExtendedDifferential::ExtendedDifferential(std::uint64_t seed) : random_(seed) {}

std::vector<DifferentialOp> ExtendedDifferential::AllOperations() {
    return {DifferentialOp::Add,        DifferentialOp::Subtract, DifferentialOp::Multiply,
            DifferentialOp::Divide,     DifferentialOp::Compare,  DifferentialOp::FromDouble,
            DifferentialOp::ToDouble,   DifferentialOp::ToInteger, DifferentialOp::RoundToInteger,
            DifferentialOp::Decimal};
}

std::string ExtendedDifferential::Name(DifferentialOp op) {
    switch (op) {
        case DifferentialOp::Add: return "add";
        case DifferentialOp::Subtract: return "subtract";
        case DifferentialOp::Multiply: return "multiply";
        case DifferentialOp::Divide: return "divide";
        case DifferentialOp::Compare: return "compare";
        case DifferentialOp::FromDouble: return "from double";
        case DifferentialOp::ToDouble: return "to double";
        case DifferentialOp::ToInteger: return "to integer";
        case DifferentialOp::RoundToInteger: return "round to integer";
        case DifferentialOp::Decimal: return "decimal digits";
    }
    return "unknown";
}

// ---- operands ----------------------------------------------------------------

SoftExtended ExtendedDifferential::Normal(int lowestField, int highestField) {
    std::uniform_int_distribution<int> field(lowestField, highestField);
    // The integer bit must be set when the field is not zero, since the x87 treats a number
    // without it as an invalid operand.
    return Make(field(random_), random_() | kTop, Coin());
}

SoftExtended ExtendedDifferential::Denormal() {
    // Anything from one unit up to the largest denormal, spread over the bit lengths.
    const auto length = static_cast<int>(random_() % 63) + 1;
    // The shift leaves `length` random bits and the OR sets the highest of them: length 3 gives
    // 4..7. At the longest, 63, the top bit is bit 62, so the integer bit stays clear as a
    // denormal needs.
    const std::uint64_t significand = (random_() >> (64 - length)) | (std::uint64_t{1} << (length - 1));
    return Make(0, significand, Coin());
}

SoftExtended ExtendedDifferential::Edge() {
    // Random bits below the quiet bit. The signalling NaN adds a 1 to them, because an all-zero
    // payload without the quiet bit would be infinity.
    const std::uint64_t payload = random_() & (kQuiet - 1);
    const SoftExtended edges[] = {
        Make(0, 0),                                           // zero
        Make(0x7FFF, kTop),                                   // infinity
        Make(0x7FFE, ~std::uint64_t{0}),                      // largest
        Make(1, kTop),                                        // smallest normal
        Make(0, 1),                                           // smallest denormal
        Make(0, kTop - 1),                                    // largest denormal
        Make(kBias, kTop),                                    // 1
        Make(kBias - 1, kTop),                                // 1/2
        SoftExtended(std::numeric_limits<double>::max()),     // largest double
        SoftExtended(std::numeric_limits<double>::min()),     // smallest normal double
        SoftExtended(std::numeric_limits<double>::denorm_min()),
        Make(0x7FFF, kTop | kQuiet | payload),                // quiet NaN
        Make(0x7FFF, kTop | kQuiet),                          // the default NaN's pattern
        Make(0x7FFF, kTop | payload | 1),                     // signalling NaN
    };
    const SoftExtended chosen = edges[random_() % std::size(edges)];
    return Coin() ? -chosen : chosen;
}

SoftExtended ExtendedDifferential::NearPowerOfTwo() {
    std::uniform_int_distribution<int> field(1, 0x7FFE);
    // A power of two, one and two units above it, and the last two values below the next power,
    // where rounding up carries into the exponent.
    const std::uint64_t offsets[] = {kTop, kTop + 1, kTop + 2, ~std::uint64_t{0}, ~std::uint64_t{0} - 1};
    return Make(field(random_), offsets[random_() % std::size(offsets)], Coin());
}

SoftExtended ExtendedDifferential::SmallOrHalf() {
    // Whole numbers from -1000 to 999, zero included, so exact results, equal operands and
    // division by zero turn up often.
    const auto whole = static_cast<std::int64_t>(random_() % 2000) - 1000;
    const SoftExtended value(whole);
    return Coin() ? value + SoftExtended(0.5) : value;
}

SoftExtended ExtendedDifferential::NearDoubleLimits() {
    // Around the double overflow threshold, the smallest normal and the smallest denormal.
    const int centres[] = {kBias + 1023, kBias - 1022, kBias - 1074};
    const int centre = centres[random_() % std::size(centres)];
    std::uniform_int_distribution<int> offset(-3, 2);
    // Of 64 bits a double keeps 53. In the 11 dropped, 0x400 is exactly half a unit of the last
    // kept bit, a tie, and 0x3FF falls just short of it.
    std::uint64_t significand = random_() | kTop;
    // Ties and near-ties of the 11 bits a double drops.
    if (Coin()) significand = (significand & ~std::uint64_t{0x7FF}) | (Coin() ? 0x400 : 0x3FF);
    return Make(centre + offset(random_), significand, Coin());
}

SoftExtended ExtendedDifferential::IntegerRange(int highestScale) {
    std::uniform_int_distribution<int> scale(-3, highestScale);
    std::uint64_t significand = random_() | kTop;
    if (Coin()) {
        // An exact half: the bit below the units set, nothing under it.
        const int units = scale(random_);
        // Bit 63 weighs 2^units, so bit 62 - units weighs one half. With units = 1 that is bit 61,
        // and the value becomes 2.5 or 3.5.
        const int halfBit = 62 - units;
        // From 2^63 up there is no bit for a half, and below 1 it would be the integer bit or lie
        // above it; the significand then stays random.
        if (halfBit >= 0 && halfBit < 63) {
            significand &= ~((std::uint64_t{1} << (halfBit + 1)) - 1);
            significand |= std::uint64_t{1} << halfBit;
        }
        return Make(kBias + units, significand, Coin());
    }
    return Make(kBias + scale(random_), significand, Coin());
}

double ExtendedDifferential::DoubleOperand() {
    switch (random_() % 4) {
        // Subnormals and zeros; infinities and NaNs, quiet and signalling; anything.
        case 0: return BitCast<double>(random_() & ~(std::uint64_t{0x7FF} << 52));
        // 0xFFF fills the sign and exponent, so these are all negative. Shifting by 12 to 63
        // leaves 52 down to 1 random fraction bits; if they are all zero the value is infinity,
        // otherwise a NaN, quiet only when the top fraction bit is set.
        case 1: return BitCast<double>((std::uint64_t{0xFFF} << 52) | (random_() >> (12 + random_() % 52)));
        default: return BitCast<double>(random_());
    }
}

SoftExtended ExtendedDifferential::Operand() {
    // Exponents drawn over the full range seldom lie close together, so the other cases
    // concentrate on moderate sizes and on the places where rules change.
    switch (random_() % 9) {
        case 0: return Normal(1, 0x7FFE);
        case 1: return Normal(kBias - 80, kBias + 80);
        case 2: return Denormal();
        case 3: return Edge();
        case 4: return SoftExtended(BitCast<double>(random_() & ~(std::uint64_t{0x7FF} << 52)));  // double subnormals
        case 5: return SmallOrHalf();
        case 6: return NearPowerOfTwo();
        // The extreme ends of the exponent range, where products and quotients readily overflow or
        // become denormal.
        case 7: return Coin() ? Normal(1, 80) : Normal(0x7FFE - 80, 0x7FFE);
        default: return NearDoubleLimits();
    }
}

SoftExtended ExtendedDifferential::Partner(SoftExtended first) {
    // Independent draws would hardly ever be equal or nearly so; four of the six cases therefore
    // derive the second operand from the first.
    const int field = first.SignExponent() & 0x7FFF;
    switch (random_() % 6) {
        case 0: return first;
        case 1: return -first;
        case 2: {
            // Close exponents: carries, cancellation and ties of the alignment shift.
            std::uniform_int_distribution<int> offset(-70, 70);
            // The offsets pass 64 both ways, so one operand can lie wholly below the other's last
            // bit. Clamping keeps the field that of a normal number, even next to zero, infinity
            // or NaN.
            const int near = std::clamp(field + offset(random_), 1, 0x7FFE);
            return Make(near, Coin() ? kTop : random_() | kTop, Coin());
        }
        // Changes at most the three lowest bits, so a subtraction cancels almost everything;
        // infinity can turn into a signalling NaN here.
        case 3: return SoftExtended::FromBits(first.SignExponent(), first.Significand() ^ (random_() & 7));
        default: return Operand();
    }
}

// ---- checks ------------------------------------------------------------------

bool ExtendedDifferential::CheckBinary(DifferentialOp op, SoftExtended a, SoftExtended b, std::string& why) {
    ClearAllFlags();
    const SoftExtended hardware = Software(HardwareOp(op, Hardware(a), Hardware(b)));
    // Must be read before the software operation, whose own use of the floating-point unit could
    // raise flags too.
    const std::uint8_t hardwareFlags = HardwareFlags();
    const SoftExtended software = SoftwareOp(op, a, b);
    why = Difference(hardware, hardwareFlags, software, SoftExtended::RaisedFlags());
    if (!why.empty()) why = Hex(a) + " " + Name(op) + " " + Hex(b) + ": " + why;
    return why.empty();
}

bool ExtendedDifferential::CheckCompare(SoftExtended a, SoftExtended b, std::string& why) {
    volatile long double x = Hardware(a), y = Hardware(b);
    // One bit per relation: less gives 9, equal 10, greater 4, and a NaN on either side 0. Flags
    // are not compared here.
    const int hardware = (x < y ? 1 : 0) | (x == y ? 2 : 0) | (x > y ? 4 : 0) | (x <= y ? 8 : 0);
    const int software = (a < b ? 1 : 0) | (a == b ? 2 : 0) | (a > b ? 4 : 0) | (a <= b ? 8 : 0);
    if (hardware != software) why = Hex(a) + " vs " + Hex(b) + ": " + std::to_string(hardware) + " / " + std::to_string(software);
    return hardware == software;
}

bool ExtendedDifferential::CheckFromDouble(double d, std::string& why) {
    ClearAllFlags();
    volatile double input = d;
    // Widening is exact, so the only flag to expect is invalid, from a signalling NaN.
    long double widened = input;
    Barrier(widened);
    const std::uint8_t hardwareFlags = HardwareFlags();
    const SoftExtended software(d);
    why = Difference(Software(widened), hardwareFlags, software, SoftExtended::RaisedFlags());
    if (!why.empty()) why = "from double " + std::to_string(BitCast<std::uint64_t>(d)) + ": " + why;
    return why.empty();
}

bool ExtendedDifferential::CheckToDouble(SoftExtended a, std::string& why) {
    ClearAllFlags();
    volatile long double input = Hardware(a);
    double stored = static_cast<double>(input);
    // The x87 rounds to double when it stores the value, so the store must be done before the
    // flags are read.
    Barrier(stored);
    const std::uint8_t hardwareFlags = HardwareFlags();
    const double software = static_cast<double>(a);
    const std::uint8_t softwareFlags = SoftExtended::RaisedFlags();
    // Compared as integers so that NaN payloads and the sign of zero count.
    const auto h = BitCast<std::uint64_t>(stored), s = BitCast<std::uint64_t>(software);
    if (h != s || hardwareFlags != softwareFlags) {
        why = "to double " + Hex(a) + ": " + std::to_string(h) + " flags " + std::to_string(hardwareFlags) + " / " +
              std::to_string(s) + " flags " + std::to_string(softwareFlags);
    }
    return why.empty();
}

bool ExtendedDifferential::CheckToInteger(SoftExtended a, std::string& why) {
    volatile long double input = Hardware(a);
    const long double magnitude = std::fabs(input);
    bool same = true;
    // Casting a value out of the integer's range is undefined in C++, so each width is compared
    // only inside its bounds. A NaN fails both tests and counts as agreeing.
    if (magnitude < 2147483648.0L) same = static_cast<std::int32_t>(input) == static_cast<std::int32_t>(a);
    if (magnitude < 9223372036854775808.0L) same = same && static_cast<std::int64_t>(input) == static_cast<std::int64_t>(a);
    if (!same) why = "to integer " + Hex(a);
    return same;
}

bool ExtendedDifferential::CheckRoundToInteger(SoftExtended a, std::string& why) {
    ClearAllFlags();
    volatile long double input = Hardware(a);
    // Rounds by the current rounding mode, ties to even by default (2.5 to 2, 3.5 to 4), and does
    // not raise inexact.
    long double rounded = std::nearbyint(input);
    Barrier(rounded);
    const std::uint8_t hardwareFlags = HardwareFlags();
    const SoftExtended software = a.RoundedToInteger();
    why = Difference(Software(rounded), hardwareFlags, software, SoftExtended::RaisedFlags());
    if (!why.empty()) why = "round " + Hex(a) + ": " + why;
    return why.empty();
}

bool ExtendedDifferential::CheckDecimal(SoftExtended a, std::string& why) {
    if (a.IsNaN() || a.IsInfinity() || a.IsZero()) return true;
    char printed[64];
    // One digit before the point and 17 after it make the 18 digits asked of ToDecimal.
    std::snprintf(printed, sizeof printed, "%.17Le", std::fabs(Hardware(a)));
    std::string digits;
    const char* p = printed;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    // The software's exponent puts the point before the first digit: 1.5 prints with e+00 and must
    // come back as exponent 1, for 0.15 x 10^1.
    const int exponent = std::atoi(p + 1) + 1;
    const SoftExtended::Decimal software = a.ToDecimal(18);
    if (std::to_string(software.Digits) != digits || software.Exponent != exponent) {
        why = "digits " + Hex(a) + ": printf " + printed + ", software " + std::to_string(software.Digits) + "e" +
              std::to_string(software.Exponent);
    }
    return why.empty();
}

bool ExtendedDifferential::CheckOne(DifferentialOp op, std::string& why) {
    switch (op) {
        case DifferentialOp::Compare: {
            // Named first because the partner is derived from it.
            const SoftExtended a = Operand();
            return CheckCompare(a, Partner(a), why);
        }
        case DifferentialOp::FromDouble: return CheckFromDouble(DoubleOperand(), why);
        case DifferentialOp::ToDouble: return CheckToDouble(Coin() ? NearDoubleLimits() : Operand(), why);
        // The highest scales reach just past the 32-bit and 64-bit limits, so values on both sides
        // of each bound are drawn.
        case DifferentialOp::ToInteger: return CheckToInteger(IntegerRange(Coin() ? 31 : 63), why);
        // Scales above 62 have no fraction bits left, so such values must come back unchanged.
        case DifferentialOp::RoundToInteger: return CheckRoundToInteger(Coin() ? IntegerRange(66) : Operand(), why);
        case DifferentialOp::Decimal: return CheckDecimal(Operand(), why);
        default: {
            const SoftExtended a = Operand();
            return CheckBinary(op, a, Partner(a), why);
        }
    }
}

DifferentialResult ExtendedDifferential::Run(DifferentialOp op, std::uint64_t count) {
    DifferentialResult result;
    result.Operation = Name(op);
    std::string why;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Several checks write the message only on a mismatch and then return whether it is empty,
        // so a leftover one would fail every later operand.
        why.clear();
        if (!CheckOne(op, why)) {
            ++result.Mismatches;
            if (result.Examples.size() < kExamples) result.Examples.push_back(why);
        }
    }
    result.Operands = count;
    // Leaves no flags raised for whatever runs next.
    ClearAllFlags();
    return result;
}

}  // namespace kirvo
