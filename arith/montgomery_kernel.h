// The Montgomery multiplication of numbers of a few machine words, the
// kernel that both the modular powers of the arithmetic and the factoring's
// arithmetic modulo n (factor/montgomery.h) are built on.  Inlined into its
// callers, whose word counts are mostly fixed at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veltrim::arith {
namespace montgomery {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// -m^-1 mod 2^64 for odd m (Newton's iteration doubles the correct bits).
constexpr u64 NegInverse(u64 m) {
    u64 inv = m;
    for (int i = 0; i < 6; ++i) inv *= 2 - m * inv;
    return 0 - inv;
}

// r = (top, t) - m when that is not negative, else r = t: the one
// subtraction that takes a value below 2m under m (n words; r may be t).
[[gnu::always_inline]] inline void SubtractModulusOnce(u64* r, const u64* t, u64 top, const u64* m, std::size_t n) {
    u64 borrow = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const u128 d = static_cast<u128>(t[j]) - m[j] - borrow;
        r[j] = static_cast<u64>(d);
        borrow = static_cast<u64>(d >> 64) & 1;
    }
    if (top == 0 && borrow != 0) {  // (top, t) < m after all: add m back
        u64 carry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const u128 s = static_cast<u128>(r[j]) + m[j] + carry;
            r[j] = static_cast<u64>(s);
            carry = static_cast<u64>(s >> 64);
        }
    }
}

// t = a * b * 2^(-64 n) mod m up to one m too many: Montgomery
// multiplication by coarsely integrated operand scanning (CIOS), without
// its final subtraction.  a, b < m; t (n + 2 words, not a or b) ends with
// the value, below 2m, in its n + 1 low words.
template <std::size_t kWords>
[[gnu::always_inline]] inline void MontMulBelowTwice(u64* t, const u64* a, const u64* b, const u64* m,
                                                     std::size_t n_runtime, u64 m_inv) {
    const std::size_t n = kWords != 0 ? kWords : n_runtime;
    for (std::size_t i = 0; i < n + 2; ++i) t[i] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        u64 carry = 0;
        for (std::size_t j = 0; j < n; ++j) {  // t += a * b[i]
            const u128 s = static_cast<u128>(a[j]) * b[i] + t[j] + carry;
            t[j] = static_cast<u64>(s);
            carry = static_cast<u64>(s >> 64);
        }
        u128 s = static_cast<u128>(t[n]) + carry;
        t[n] = static_cast<u64>(s);
        t[n + 1] = static_cast<u64>(s >> 64);
        const u64 q = t[0] * m_inv;  // t + q m is divisible by 2^64
        s = static_cast<u128>(q) * m[0] + t[0];
        carry = static_cast<u64>(s >> 64);
        for (std::size_t j = 1; j < n; ++j) {  // t = (t + q m) / 2^64
            s = static_cast<u128>(q) * m[j] + t[j] + carry;
            t[j - 1] = static_cast<u64>(s);
            carry = static_cast<u64>(s >> 64);
        }
        s = static_cast<u128>(t[n]) + carry;
        t[n - 1] = static_cast<u64>(s);
        t[n] = t[n + 1] + static_cast<u64>(s >> 64);
    }
}

// r = a * b * 2^(-64 n) mod m.  a, b < m; r may alias a or b.  kWords is n
// when fixed at compile time (the loops then unroll), 0 for any n given at
// run time; scratch holds n + 2 words then.
template <std::size_t kWords>
[[gnu::always_inline]] inline void MontMul(u64* r, const u64* a, const u64* b, const u64* m, std::size_t n_runtime,
                                          u64 m_inv, u64* scratch) {
    const std::size_t n = kWords != 0 ? kWords : n_runtime;
    u64 fixed[kWords + 2];  // a fixed size keeps t on the stack, mostly in registers
    u64* t = kWords != 0 ? fixed : scratch;
    MontMulBelowTwice<kWords>(t, a, b, m, n, m_inv);
    SubtractModulusOnce(r, t, t[n], m, n);  // t < 2m
}

}  // namespace montgomery

using montgomery::MontMul;
using montgomery::MontMulBelowTwice;
using montgomery::NegInverse;
using montgomery::SubtractModulusOnce;

}  // namespace veltrim::arith
