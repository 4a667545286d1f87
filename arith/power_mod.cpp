#include "arith/power_mod.h"

#include <cassert>
#include <cstdint>
#include <vector>

#include "arith/binary_words.h"

namespace veltrim::arith {
namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// -m^-1 mod 2^64 for odd m (Newton's iteration doubles the correct bits).
u64 NegInverse(u64 m) {
    u64 inv = m;
    for (int i = 0; i < 6; ++i) inv *= 2 - m * inv;
    return 0 - inv;
}

// r = a * b * 2^(-64 n) mod m, Montgomery multiplication by coarsely
// integrated operand scanning.  a, b < m; r may alias a or b.  t is scratch
// of n + 2 words.  Inline so that a constant n unrolls.
inline void MontMul(u64* r, const u64* a, const u64* b, const u64* m, std::size_t n, u64 m_inv, u64* t) {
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
    // t < 2m: subtract m once when t >= m.
    bool at_least = t[n] != 0;
    if (!at_least) {
        at_least = true;
        for (std::size_t j = n; j-- > 0;) {
            if (t[j] != m[j]) {
                at_least = t[j] > m[j];
                break;
            }
        }
    }
    if (at_least) {
        u64 borrow = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const u128 d = static_cast<u128>(t[j]) - m[j] - borrow;
            r[j] = static_cast<u64>(d);
            borrow = static_cast<u64>(d >> 64) & 1;
        }
    } else {
        for (std::size_t j = 0; j < n; ++j) r[j] = t[j];
    }
}

// base^e mod m by left-to-right square and multiply in Montgomery form.
// kWords is n when known at compile time (1, 2), 0 for any n.
template <std::size_t kWords>
Words MontgomeryPower(const Words& base, std::string_view bits, const Words& m) {
    const std::size_t n = kWords != 0 ? kWords : m.size();
    const u64 m_inv = NegInverse(m[0]);
    std::vector<u64> t(n + 2);
    // R mod m and R^2 mod m (R = 2^64n) by doubling: 2n * 64 modular doublings.
    std::vector<u64> r2(n, 0), x(n, 0), b(n, 0);
    r2[0] = 1;
    auto double_mod = [&](std::vector<u64>& v) {
        u64 top = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const u64 next = v[j] >> 63;
            v[j] = (v[j] << 1) | top;
            top = next;
        }
        bool at_least = top != 0;
        if (!at_least) {
            at_least = true;
            for (std::size_t j = n; j-- > 0;) {
                if (v[j] != m[j]) {
                    at_least = v[j] > m[j];
                    break;
                }
            }
        }
        if (at_least) {
            u64 borrow = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const u128 d = static_cast<u128>(v[j]) - m[j] - borrow;
                v[j] = static_cast<u64>(d);
                borrow = static_cast<u64>(d >> 64) & 1;
            }
        }
    };
    if (n == 1 && m[0] == 1) return {};
    for (std::size_t i = 0; i < 128 * n; ++i) double_mod(r2);
    for (std::size_t j = 0; j < base.size(); ++j) b[j] = base[j];
    MontMul(b.data(), b.data(), r2.data(), m.data(), n, m_inv, t.data());  // b R
    std::vector<u64> one(n, 0);
    one[0] = 1;
    MontMul(x.data(), one.data(), r2.data(), m.data(), n, m_inv, t.data());  // R mod m
    for (char bit : bits) {
        MontMul(x.data(), x.data(), x.data(), m.data(), n, m_inv, t.data());
        if (bit == '1') MontMul(x.data(), x.data(), b.data(), m.data(), n, m_inv, t.data());
    }
    MontMul(x.data(), x.data(), one.data(), m.data(), n, m_inv, t.data());  // out of Montgomery form
    Words result(x.begin(), x.end());
    while (!result.empty() && result.back() == 0) result.pop_back();
    return result;
}

// One-word even modulus: plain 128-bit remainders.
Words WordPower(u64 base, std::string_view bits, u64 m) {
    u64 x = 1 % m;
    for (char bit : bits) {
        x = static_cast<u64>(static_cast<u128>(x) * x % m);
        if (bit == '1') x = static_cast<u64>(static_cast<u128>(x) * base % m);
    }
    return x == 0 ? Words{} : Words{x};
}

// Any modulus, in decimal limbs: a product and a division per step.
Natural DecimalPower(const Natural& base, std::string_view bits, const Natural& m) {
    Natural x = DivRem(Natural::FromWord(1), m).remainder;
    for (char bit : bits) {
        x = DivRem(Multiply(x, x), m).remainder;
        if (bit == '1') x = DivRem(Multiply(x, base), m).remainder;
    }
    return x;
}

}  // namespace

Natural PowerModNatural(const Natural& base, std::string_view bits, const Natural& modulus) {
    assert(!modulus.IsZero());
    const Natural reduced = DivRem(base, modulus).remainder;
    const Words m = ToWords(modulus);
    if ((m[0] & 1) == 0) {
        if (m.size() == 1) {
            const Words b = ToWords(reduced);
            return FromWords(WordPower(b.empty() ? 0 : b[0], bits, m[0]));
        }
        return DecimalPower(reduced, bits, modulus);
    }
    const Words b = ToWords(reduced);
    switch (m.size()) {
        case 1:
            return FromWords(MontgomeryPower<1>(b, bits, m));
        case 2:
            return FromWords(MontgomeryPower<2>(b, bits, m));
        default:
            return FromWords(MontgomeryPower<0>(b, bits, m));
    }
}

}  // namespace veltrim::arith
