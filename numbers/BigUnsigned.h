// Unsigned integers of up to kCapacityBits bits, for exact decimal and
// power-of-ten work on extended values (10^4968 x 2^64 is the largest
// number that needs). Fixed storage: no allocation.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace kirvo {

class BigUnsigned {
public:
    static constexpr int kLimbBits = 32;
    static constexpr int kCapacity = 544;  // limbs
    static constexpr int kCapacityBits = kCapacity * kLimbBits;

    // 0.
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // *this x factor; throws std::length_error beyond kCapacityBits.
    void MultiplyBy(std::uint32_t factor);
    // *this x 5^exponent (exponent >= 0).
    void MultiplyByPowerOfFive(int exponent);
    // *this x 10^exponent (exponent >= 0).
    void MultiplyByPowerOfTen(int exponent);
    // *this x 2^count (count >= 0).
    void ShiftLeft(int count);
    // *this + other.
    void Add(const BigUnsigned& other);
    // *this - other; requires other <= *this.
    void Subtract(const BigUnsigned& other);
    // *this x other (the product must fit).
    BigUnsigned Times(const BigUnsigned& other) const;

    // Replaces *this by *this mod divisor and returns the quotient, which must
    // be below 2^64; divisor > 0.
    std::uint64_t DivideWithSmallQuotient(const BigUnsigned& divisor);

    // Bits of the value: 0 for zero, else the position of the top bit plus one.
    int BitLength() const;
    bool IsZero() const { return size_ == 0; }
    // The 64 bits from bit `low` up (low >= 0; bits above the value are 0).
    std::uint64_t BitsFrom(int low) const;
    // Whether any bit below position `position` is set.
    bool AnyBitBelow(int position) const;

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) { return (a <=> b) == 0; }

private:
    void Trim();
    void ShiftRightOne();
    // Limb `index`, 0 outside 0..size_-1.
    std::uint32_t Limb(int index) const {
        return index >= 0 && index < size_ ? limbs_[static_cast<std::size_t>(index)] : 0;
    }

    std::array<std::uint32_t, kCapacity> limbs_{};  // least significant first; limbs_[size_..] are 0
    int size_ = 0;                                  // limbs in use; the top one is non-zero
};

}  // namespace kirvo
