/*
 * Does exact unsigned arithmetic on an array of 32-bit limbs, using 64-bit intermediates to carry
 * from one limb to the next. Operations that can leave zero limbs on top end in Trim, because
 * comparison, BitLength and IsZero rely on size_ being the exact length. Times is built from
 * MultiplyBy, ShiftLeft and Add; division from ShiftLeft, comparison, Subtract and ShiftRightOne.
 * A result too long for the array throws std::length_error instead of wrapping.
 */
#include "BigUnsigned.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace kirvo {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint32_t kFiveToThe13 = 1220703125;  // the largest power of 5 in 32 bits
constexpr std::uint32_t kTenToThe9 = 1000000000;    // the largest power of 10 in 32 bits

// The power must fit in 32 bits; the callers leave at most 5^12 or 10^8.
std::uint32_t PowerOf(std::uint32_t base, int exponent) {
    std::uint32_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

}  // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = 2;
    Trim();
}

void BigUnsigned::Trim() {
    while (size_ > 0 && limbs_[static_cast<std::size_t>(size_ - 1)] == 0) --size_;
}

void BigUnsigned::MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
        auto& limb = limbs_[static_cast<std::size_t>(i)];
        // At most (2^32 - 1)^2 + (2^32 - 1), which fits in 64 bits.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        // The limbs already hold the low part of the product, so the old value is gone when this
        // throws.
        if (size_ == kCapacity) throw std::length_error("BigUnsigned: product beyond capacity");
        limbs_[static_cast<std::size_t>(size_++)] = static_cast<std::uint32_t>(carry);
    }
    // A factor of 0 clears every limb, and size_ must then drop to 0.
    Trim();
}

// For 5^30 this multiplies twice by 5^13, then by 5^4 = 625; a remainder of 0 multiplies by 1.
void BigUnsigned::MultiplyByPowerOfFive(int exponent) {
    for (; exponent >= 13; exponent -= 13) MultiplyBy(kFiveToThe13);
    MultiplyBy(PowerOf(5, exponent));
}

void BigUnsigned::MultiplyByPowerOfTen(int exponent) {
    for (; exponent >= 9; exponent -= 9) MultiplyBy(kTenToThe9);
    MultiplyBy(PowerOf(10, exponent));
}

void BigUnsigned::ShiftLeft(int count) {
    if (IsZero() || count == 0) return;
    const int bits = BitLength() + count;
    if (bits > kCapacityBits) throw std::length_error("BigUnsigned: shift beyond capacity");
    const int limbShift = count / kLimbBits;
    const int bitShift = count % kLimbBits;
    const int newSize = (bits + kLimbBits - 1) / kLimbBits;
    // From the top down, so every source limb is read before it is overwritten.
    for (int i = newSize - 1; i >= limbShift; --i) {
        // Shifting 1 by 33 gives limbShift 1 and bitShift 1: limb 1 becomes 2^32 >> 31 = 2, which
        // is 2^33 in all.
        const std::uint64_t pair = (std::uint64_t{Limb(i - limbShift)} << 32) | Limb(i - limbShift - 1);
        limbs_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(pair >> (kLimbBits - bitShift));
    }
    for (int i = 0; i < limbShift; ++i) limbs_[static_cast<std::size_t>(i)] = 0;
    // Set only after the loop, since Limb checks indexes against the old size_.
    size_ = newSize;
    Trim();
}

void BigUnsigned::ShiftRightOne() {
    for (int i = 0; i < size_; ++i) {
        auto& limb = limbs_[static_cast<std::size_t>(i)];
        // Going upwards, limb i + 1 is still unshifted when its low bit is taken.
        limb = (limb >> 1) | (Limb(i + 1) << 31);
    }
    Trim();
}

void BigUnsigned::Add(const BigUnsigned& other) {
    const int count = std::max(size_, other.size_);
    std::uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t sum = std::uint64_t{Limb(i)} + other.Limb(i) + carry;
        limbs_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    size_ = count;
    // No Trim is needed: if the top limb wraps to 0, the carry puts a 1 above it.
    if (carry != 0) {
        if (size_ == kCapacity) throw std::length_error("BigUnsigned: sum beyond capacity");
        limbs_[static_cast<std::size_t>(size_++)] = 1;
    }
}

void BigUnsigned::Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
        const std::int64_t difference = std::int64_t{Limb(i)} - other.Limb(i) - borrow;
        borrow = difference < 0 ? 1 : 0;
        // A negative difference borrows 2^32: 0 - 1 stores 4294967295 and takes 1 from the next
        // limb.
        limbs_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
}

BigUnsigned BigUnsigned::Times(const BigUnsigned& other) const {
    BigUnsigned product;
    for (int j = 0; j < other.size_; ++j) {
        BigUnsigned partial = *this;
        partial.MultiplyBy(other.Limb(j));
        partial.ShiftLeft(j * kLimbBits);
        product.Add(partial);
    }
    return product;
}

// Binary long division: 13 by 3 starts at shift 2 with step 12, sets quotient bit 2, then skips
// steps 6 and 3, giving 4 with 1 left in *this.
std::uint64_t BigUnsigned::DivideWithSmallQuotient(const BigUnsigned& divisor) {
    const int shift = BitLength() - divisor.BitLength();
    if (shift < 0) return 0;
    if (shift > 64) throw std::length_error("BigUnsigned: quotient beyond 64 bits");
    BigUnsigned step = divisor;
    step.ShiftLeft(shift);
    std::uint64_t quotient = 0;
    for (int bit = shift; bit >= 0; --bit) {
        if (*this >= step) {
            // A shift of 64 can still give a quotient below 2^64, so only a set bit 64 is refused.
            if (bit == 64) throw std::length_error("BigUnsigned: quotient beyond 64 bits");
            Subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
        step.ShiftRightOne();
    }
    return quotient;
}

int BigUnsigned::BitLength() const {
    if (size_ == 0) return 0;
    const std::uint32_t top = limbs_[static_cast<std::size_t>(size_ - 1)];
    return (size_ - 1) * kLimbBits + (kLimbBits - std::countl_zero(top));
}

std::uint64_t BigUnsigned::BitsFrom(int low) const {
    const int limb = low / kLimbBits;
    const int bit = low % kLimbBits;
    // Three limbs cover any 64-bit window.
    const Wide window = (static_cast<Wide>(Limb(limb + 2)) << 64) | (static_cast<Wide>(Limb(limb + 1)) << 32) |
                        Limb(limb);
    return static_cast<std::uint64_t>(window >> bit);
}

// Position 40 checks all of limb 0, then the low 8 bits of limb 1.
bool BigUnsigned::AnyBitBelow(int position) const {
    const int whole = std::min(position / kLimbBits, size_);
    for (int i = 0; i < whole; ++i) {
        if (limbs_[static_cast<std::size_t>(i)] != 0) return true;
    }
    const int bit = position % kLimbBits;
    return bit != 0 && (Limb(position / kLimbBits) & ((std::uint32_t{1} << bit) - 1)) != 0;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    // With no zero limbs on top, the longer number is the larger.
    if (a.size_ != b.size_) return a.size_ <=> b.size_;
    for (int i = a.size_ - 1; i >= 0; --i) {
        if (a.Limb(i) != b.Limb(i)) return a.Limb(i) <=> b.Limb(i);
    }
    return std::strong_ordering::equal;
}

}  // namespace kirvo
