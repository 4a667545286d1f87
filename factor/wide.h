// Fixed-width whole numbers in binary for the factoring core: one and two
// machine words (u64, u128) and Wide, eight 64-bit words least significant
// first.  Wide holds any number the core factors (120 digits are 399 bits)
// with room for the products the sieve forms; operations that could pass
// 512 bits assert instead.  Conversions to and from the decimal digit
// strings of the rest of the program live here too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "arith/digit_string.h"

namespace veltrim::factor {

__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;
using u64 = std::uint64_t;

inline constexpr int kWideWords = 8;

struct Wide {
    std::array<u64, kWideWords> w{};

    Wide() = default;
    explicit Wide(u128 value) {
        w[0] = static_cast<u64>(value);
        w[1] = static_cast<u64>(value >> 64);
    }
    bool operator==(const Wide&) const = default;

    // Words in use: no high zero word; 0 for zero.
    int Size() const {
        int n = kWideWords;
        while (n > 0 && w[n - 1] == 0) --n;
        return n;
    }
    int Bits() const;
    bool IsZero() const { return Size() == 0; }
    bool Bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
    bool FitsU128() const { return Size() <= 2; }
    u128 Low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
};

int Compare(const Wide& a, const Wide& b);
inline bool operator<(const Wide& a, const Wide& b) { return Compare(a, b) < 0; }
Wide Add(const Wide& a, const Wide& b);
Wide Subtract(const Wide& a, const Wide& b);  // a >= b
Wide Multiply(const Wide& a, const Wide& b);  // the product must fit
Wide MultiplySmall(const Wide& a, u64 m);
Wide ShiftRight(const Wide& a, int bits);
Wide ShiftLeft(const Wide& a, int bits);
// a mod m for a word m > 0.
u64 Remainder(const Wide& a, u64 m);
// a / m, remainder in *rest.
Wide DivideSmall(const Wide& a, u64 m, u64* rest = nullptr);
// Quotient and remainder of a by b > 0 (bit by bit: for setup, not loops).
std::pair<Wide, Wide> DivRem(const Wide& a, const Wide& b);
Wide Gcd(Wide a, Wide b);
// The largest r with r^2 <= a.
Wide SquareRoot(const Wide& a);
// The largest r with r^k <= a, k >= 2.
Wide IntegerRoot(const Wide& a, int k);

// Stored-form digit strings (units first) to and from Wide.  FromDigits
// needs a number that fits; at most 150 digits always do.
Wide FromDigits(const DigitString& stored);
DigitString ToDigits(const Wide& value);

// High word of a 64 x 64-bit product, and the full 256-bit product of two
// u128 as (high, low).
inline u64 MulHigh(u64 a, u64 b) { return static_cast<u64>((static_cast<u128>(a) * b) >> 64); }
inline std::pair<u128, u128> MulWide(u128 a, u128 b) {
    const u128 a0 = static_cast<u64>(a), a1 = a >> 64, b0 = static_cast<u64>(b), b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u128 middle = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
    const u128 low = (middle << 64) | static_cast<u64>(p00);
    const u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    return {high, low};
}

// A whole number with a sign (zero may carry either).
struct Signed {
    Wide magnitude;
    bool negative = false;
};
Signed AddSigned(const Signed& a, const Signed& b);

u64 GcdWord(u64 a, u64 b);
u128 GcdU128(u128 a, u128 b);

}  // namespace veltrim::factor
