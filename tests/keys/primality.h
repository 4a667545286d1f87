// An independent primality check for the tests, sharing nothing with the
// key creation code: trial division below 10^6, above that a deterministic
// Miller-Rabin in 128-bit arithmetic.  The bases 2, 3, 5, ..., 37 (the first
// twelve primes) decide every number below 3.3 * 10^24 (Sorenson and Webster,
// 2015), far beyond the 17 digits a prime of the key page can have.
#pragma once

#include <cstdint>
#include <string>

namespace veltrim::testing {

__extension__ typedef unsigned __int128 Wide;

// The value of a written number of at most 38 digits.
inline Wide ParseWide(const std::string& written) {
    Wide value = 0;
    for (char c : written) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

inline std::string FormatWide(Wide value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

inline int BitLength(Wide value) {
    int bits = 1;
    while (value > 1) {
        value >>= 1;
        ++bits;
    }
    return bits;
}

inline std::uint64_t MulMod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
    return static_cast<std::uint64_t>(static_cast<Wide>(a) * b % m);
}

inline std::uint64_t PowMod(std::uint64_t base, std::uint64_t exponent, std::uint64_t m) {
    std::uint64_t result = 1 % m;
    base %= m;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = MulMod(result, base, m);
        base = MulMod(base, base, m);
    }
    return result;
}

inline bool IsPrime(std::uint64_t n) {
    if (n < 2) return false;
    if (n < 1'000'000) {
        for (std::uint64_t f = 2; f * f <= n; ++f) {
            if (n % f == 0) return false;
        }
        return true;
    }
    std::uint64_t d = n - 1;
    int s = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++s;
    }
    for (std::uint64_t a : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
        if (n % a == 0) return false;
        std::uint64_t x = PowMod(a, d, n);
        if (x == 1 || x == n - 1) continue;
        bool witness = true;
        for (int r = 1; r < s && witness; ++r) {
            x = MulMod(x, x, n);
            if (x == n - 1) witness = false;
        }
        if (witness) return false;
    }
    return true;
}

inline bool IsPrime(const std::string& written) {
    return IsPrime(static_cast<std::uint64_t>(ParseWide(written)));
}

}  // namespace veltrim::testing
