/*
 * Converts between numbers and the texts that users read and type. On the way out, a real is
 * reduced to at most 15 decimal digits and an exponent, which are then laid out in plain or
 * scientific form. On the way in, a text is scanned by hand, character by character, so the C
 * library's locale plays no part and the caller's separator is the one that counts. The parsing
 * helpers report a bad text as an empty optional, and the public functions turn that into a
 * SimulationError quoting the whole text. Nothing is shared between calls.
 */
#include "NumberTexts.h"

#include <optional>

#include "SimulationError.h"

namespace kirvo {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kExactDigits = 18;

// Decimal digits d1d2... and exponent X with |value| = 0.d1d2... x 10^X.
struct DecimalDigits {
    // No trailing zeros after ToDecimalDigits, so the size is the count of significant digits, 1
    // to 15.
    std::string Digits;
    int Exponent = 0;
};

// 18 significant digits, correctly rounded, then rounded half up to 15.
DecimalDigits ToDecimalDigits(SoftExtended value) {
    // The value must be finite and non-zero, which RealToText sees to before calling. The sign is
    // not handled here; RealToText puts it in front.
    const SoftExtended::Decimal exact = value.ToDecimal(kExactDigits);
    DecimalDigits result;
    result.Digits = std::to_string(exact.Digits);
    result.Exponent = exact.Exponent;
    // Index 15 is the 16th digit, the first one dropped; it alone decides the rounding.
    const bool roundUp = result.Digits[kSignificantDigits] >= '5';
    result.Digits.resize(kSignificantDigits);
    if (roundUp) {
        // The carry runs leftwards through the nines: 129999999999999 followed by a 5 becomes
        // 130000000000000.
        int i = kSignificantDigits - 1;
        for (; i >= 0 && result.Digits[static_cast<std::size_t>(i)] == '9'; --i) {
            result.Digits[static_cast<std::size_t>(i)] = '0';
        }
        if (i >= 0) {
            ++result.Digits[static_cast<std::size_t>(i)];
        } else {
            // All 15 digits were nines and are now zeros. A leading 1 replaces the last zero, and
            // the exponent grows by one because 0.999... became 1 = 0.1 x 10^1.
            result.Digits.insert(result.Digits.begin(), '1');
            result.Digits.pop_back();
            ++result.Exponent;
        }
    }
    while (result.Digits.size() > 1 && result.Digits.back() == '0') result.Digits.pop_back();
    return result;
}

std::string PlainText(const DecimalDigits& d, const std::string& separator) {
    const auto count = static_cast<int>(d.Digits.size());
    if (d.Exponent <= 0) {
        // Digits "123" with exponent -2 stand for 0.00123: two zeros go between separator and
        // digits.
        return "0" + separator + std::string(static_cast<std::size_t>(-d.Exponent), '0') + d.Digits;
    }
    // Digits "12" with exponent 4 give "1200"; no separator is written for a whole number.
    if (count <= d.Exponent) {
        return d.Digits + std::string(static_cast<std::size_t>(d.Exponent - count), '0');
    }
    const auto whole = static_cast<std::size_t>(d.Exponent);
    return d.Digits.substr(0, whole) + separator + d.Digits.substr(whole);
}

// The stored form has its first digit after the point, the text has it before, hence the exponent
// less one: 0.5 x 10^-4 is written "5E-5".
std::string ScientificText(const DecimalDigits& d, const std::string& separator) {
    std::string text = d.Digits.substr(0, 1);
    if (d.Digits.size() > 1) text += separator + d.Digits.substr(1);
    return text + "E" + std::to_string(d.Exponent - 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the space character counts as blank, not tabs. Gives text.size() when nothing but blanks is
// left, which ScanReal uses to test for the end.
std::size_t SkipBlanks(const std::string& text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

// Length of the hexadecimal prefix at i ("$", "x", "X", "0x", "0X"), or 0.
std::size_t HexPrefixLength(const std::string& text, std::size_t i) {
    if (i >= text.size()) return 0;
    const char c = text[i];
    if (c == '$' || c == 'x' || c == 'X') return 1;
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) return 2;
    return 0;
}

std::optional<std::int32_t> ParseHex(const std::string& text, std::size_t i) {
    if (i >= text.size()) return std::nullopt;
    std::uint64_t value = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) return std::nullopt;
        // Leading zeros are free: counting starts at the first non-zero digit, so value never
        // exceeds 32 bits.
        if (value != 0 || digit != 0) ++significant;
        if (significant > 8) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    // The 32 bits are taken as a signed pattern, so "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(const std::string& text, std::size_t i) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the 64-bit value from overflowing however long the text is. 2^31
        // itself must still pass, as "-2147483648" is valid; without the minus it is refused
        // below.
        if (value > std::int64_t{1} << 31) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// 10^exponent (0..SoftExtended::kLargestPowerOfTen) rounded once to extended.
Extended PowerOfTen(long exponent) {
    return FromSoftExtended(SoftExtended::PowerOfTen(static_cast<int>(exponent)));
}

bool IsInfinite(Extended value) { return ToSoftExtended(value).IsInfinity(); }

// mantissa x 10^scale: one multiplication by the power for a positive scale,
// one division for a negative one. Powers beyond the format's range only
// arise with negative scales of long texts; they are divided out in steps.
Extended Scaled(Extended mantissa, long scale) {
    constexpr long kLargest = SoftExtended::kLargestPowerOfTen;
    // A zero mantissa must leave before the range test, or "0E99999" would come out infinite.
    if (mantissa == 0 || scale == 0) return mantissa;
    if (scale > kLargest) {
        // A whole mantissa of at least 1 times 10^4933 or more: beyond the range.
        return FromSoftExtended(SoftExtended::FromBits(SoftExtended::kSpecialExponent, SoftExtended::kIntegerBit));
    }
    if (scale > 0) return mantissa * PowerOfTen(scale);
    for (; scale < -kLargest; scale += kLargest) {
        mantissa /= PowerOfTen(kLargest);
        if (mantissa == 0) return mantissa;
    }
    return mantissa / PowerOfTen(-scale);
}

// The parts of a real text, as the scanner found them.
struct RealParts {
    Extended Mantissa{};       // the digits as one integer, accumulated in extended
    long Scale = 0;            // power of ten that exponent and decimal places give
    bool Negative = false;
};

// Exponents beyond this make every non-zero mantissa overflow or vanish.
constexpr long kExponentLimit = 100000;

// Expects exponent to be 0 on entry and moves i past what it reads. Without an exponent letter
// both stay as they are; a letter with no digits after it leaves the exponent 0.
bool ScanExponent(const std::string& text, std::size_t& i, long& exponent) {
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e')) return true;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Past the limit, further digits are consumed but not added, so exponent stays below
        // 1000000 and cannot overflow.
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
    return true;
}

std::optional<RealParts> ScanReal(const std::string& text, const std::string& separator) {
    RealParts parts;
    std::size_t i = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.Negative = text[i++] == '-';
    bool seenSeparator = false;
    bool seenAny = false;
    long decimals = 0;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            parts.Mantissa = parts.Mantissa * Extended(10) + Extended(text[i] - '0');
            if (seenSeparator) ++decimals;
            seenAny = true;
            ++i;
        } else if (!seenSeparator && !separator.empty() && text.compare(i, separator.size(), separator) == 0) {
            // A separator alone counts as a number, so ".5" and "5." are both read.
            seenSeparator = seenAny = true;
            i += separator.size();
        } else {
            break;
        }
    }
    if (!seenAny) return std::nullopt;
    long exponent = 0;
    ScanExponent(text, i, exponent);
    // A second separator or any other stray character ends the scan early and is refused here.
    if (SkipBlanks(text, i) != text.size()) return std::nullopt;
    // "1.25E3" has mantissa 125, two decimals and exponent 3, so the scale is 1 and the value
    // 1250.
    parts.Scale = exponent - decimals;
    return parts;
}

}  // namespace

std::string IntToText(long long value) { return std::to_string(value); }

std::string RealToText(Extended value, const std::string& separator) {
    const SoftExtended bits = ToSoftExtended(value);
    if (bits.IsZero()) return "0";
    if (bits.IsNaN()) return "NAN";
    if (bits.IsInfinity()) return bits.IsNegative() ? "-INF" : "INF";
    const DecimalDigits digits = ToDecimalDigits(bits);
    // Judged after rounding, so a carry can change the form: 999999999999999.9 rounds up to
    // exponent 16 and is written "1E15".
    const bool plain = digits.Exponent >= -3 && digits.Exponent <= 15;
    const std::string text = plain ? PlainText(digits, separator) : ScientificText(digits, separator);
    return bits.IsNegative() ? "-" + text : text;
}

std::int32_t TextToInt(const std::string& text) {
    const std::size_t start = SkipBlanks(text, 0);
    const std::size_t prefix = HexPrefixLength(text, start);
    // A sign is accepted only by ParseDecimal, so "-$10" is refused. Neither parser allows
    // trailing blanks, unlike TextToReal.
    const auto value = prefix != 0 ? ParseHex(text, start + prefix) : ParseDecimal(text, start);
    // "0" alone and "0x..." share their first character; a bare "0x" is no number.
    if (!value) throw SimulationError("'" + text + "' is not a valid integer value");
    return *value;
}

Extended TextToReal(const std::string& text, const std::string& separator) {
    const auto parts = ScanReal(text, separator);
    // Thousands of digits can overflow the mantissa while it accumulates; such a text is refused
    // even if its exponent would bring the value back into range.
    if (!parts || IsInfinite(parts->Mantissa)) {
        throw SimulationError("'" + text + "' is not a valid floating point value");
    }
    const Extended value = Scaled(parts->Mantissa, parts->Scale);
    if (IsInfinite(value)) throw SimulationError("'" + text + "' is not a valid floating point value");
    // The sign is applied last, so scanning and scaling deal with magnitudes only.
    return parts->Negative ? -value : value;
}

}  // namespace kirvo
