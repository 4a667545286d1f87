#include "factor/prime_test.h"

#include <bit>
#include <cassert>
#include <cstdlib>

#include "factor/montgomery.h"

namespace veltrim::factor {
namespace {

constexpr u64 kSmallPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71};

// Strong probable-prime test to base a (a already reduced and in Montgomery
// form): with n - 1 = d 2^s, d odd, n passes when a^d = 1 or a^(d 2^r) = -1
// for some r < s.
template <class M>
bool StrongProbablePrime(const M& m, typename M::Value a) {
    const Wide n = m.modulus();
    const Wide n_minus_1 = Subtract(n, Wide(1));
    int s = 0;
    while (!n_minus_1.Bit(s)) ++s;
    const Wide d = ShiftRight(n_minus_1, s);
    const typename M::Value one = m.One(), minus_one = m.Sub(m.Zero(), one);
    typename M::Value x = PowerMont(m, a, d);
    if (x == one || x == minus_one) return true;
    for (int r = 1; r < s; ++r) {
        x = m.Square(x);
        if (x == minus_one) return true;
        if (x == one) return false;  // a nontrivial square root of 1: n is composite
    }
    return false;
}

// Strong Lucas probable-prime test with P = 1 and the given D, Q = (1 - D)/4.
// With n + 1 = d 2^s, d odd, n passes when U_d = 0 or V_(d 2^r) = 0 for some
// r < s.  The ladder uses the Q-free doubling and stepping formulas
//   U_2k = U_k V_k,             V_2k = (V_k^2 + D U_k^2) / 2,
//   U_(k+1) = (U_k + V_k) / 2,  V_(k+1) = (D U_k + V_k) / 2,
// and V_2k = V_k^2 - 2 Q^k for the squarings after d.
template <class M>
bool StrongLucasProbablePrime(const M& m, std::int64_t d_param) {
    using V = typename M::Value;
    const Wide n_plus_1 = Add(m.modulus(), Wide(1));
    int s = 0;
    while (!n_plus_1.Bit(s)) ++s;
    const Wide d = ShiftRight(n_plus_1, s);
    auto signed_value = [&](std::int64_t x) {
        const V magnitude = m.FromWord(static_cast<u64>(x < 0 ? -x : x));
        return x < 0 ? m.Sub(m.Zero(), magnitude) : magnitude;
    };
    const V big_d = signed_value(d_param);
    const V q = signed_value((1 - d_param) / 4);
    V u = m.One(), v = m.One();
    for (int i = d.Bits() - 2; i >= 0; --i) {
        const V u2 = m.Mul(u, v);
        const V v2 = m.Half(m.Add(m.Square(v), m.Mul(big_d, m.Square(u))));
        u = u2;
        v = v2;
        if (d.Bit(i)) {
            const V u1 = m.Half(m.Add(u, v));
            const V v1 = m.Half(m.Add(m.Mul(big_d, u), v));
            u = u1;
            v = v1;
        }
    }
    if (m.IsZero(u) || m.IsZero(v)) return true;
    V q_power = PowerMont(m, q, d);
    for (int r = 1; r < s; ++r) {
        v = m.Sub(m.Square(v), m.Add(q_power, q_power));
        if (m.IsZero(v)) return true;
        q_power = m.Square(q_power);
    }
    return false;
}

bool IsSquare(const Wide& n) {
    const Wide root = SquareRoot(n);
    return Multiply(root, root) == n;
}

bool BailliePsw(const Wide& n) {
    return WithMontgomery(n, [&](const auto& m) {
        if (!StrongProbablePrime(m, m.FromWord(2))) return false;
        if (IsSquare(n)) return false;  // no D with (D/n) = -1 exists
        std::int64_t d_param = 5;
        for (;;) {
            const int j = Jacobi(d_param, n);
            if (j == -1) break;
            // (D/n) = 0 with |D| < n means a common factor.
            if (j == 0 && Compare(Wide(static_cast<u128>(std::llabs(d_param))), n) < 0) return false;
            d_param = d_param > 0 ? -(d_param + 2) : -d_param + 2;
        }
        return StrongLucasProbablePrime(m, d_param);
    });
}

}  // namespace

int Jacobi(std::int64_t a, const Wide& n) {
    int result = 1;
    // (-1/n) = (-1)^((n-1)/2).
    if (a < 0) {
        a = -a;
        if ((n.w[0] & 3) == 3) result = -result;
    }
    // Reduce a modulo n only when n is a word; otherwise a < n already.
    u64 x = static_cast<u64>(a), y;
    if (n.Size() <= 1) {
        y = n.w[0];
        x %= y;
    } else {
        if (x == 0) return 0;
        // (a/n) with a odd: flip to (n mod a / a) by reciprocity.
        while ((x & 1) == 0) {
            x >>= 1;
            const u64 r8 = n.w[0] & 7;
            if (r8 == 3 || r8 == 5) result = -result;
        }
        if (x == 1) return result;
        if ((x & 3) == 3 && (n.w[0] & 3) == 3) result = -result;
        y = x;
        x = Remainder(n, y);
    }
    return result * JacobiWord(x, y);
}

int JacobiWord(u64 x, u64 y) {
    assert(y % 2 == 1);
    int result = 1;
    x %= y;
    while (x != 0) {
        while ((x & 1) == 0) {
            x >>= 1;
            const u64 r8 = y & 7;
            if (r8 == 3 || r8 == 5) result = -result;
        }
        std::swap(x, y);
        if ((x & 3) == 3 && (y & 3) == 3) result = -result;
        x %= y;
    }
    return y == 1 ? result : 0;
}

bool IsPrimeWord(u64 n) {
    if (n < 2) return false;
    for (u64 p : kSmallPrimes) {
        if (n % p == 0) return n == p;
    }
    if (n < 73 * 73) return true;
    const Mont64 m(n);
    for (u64 base : {2ull, 325ull, 9375ull, 28178ull, 450775ull, 9780504ull, 1795265022ull}) {
        const u64 a = base % n;
        if (a == 0) continue;
        if (!StrongProbablePrime(m, m.FromWord(a))) return false;
    }
    return true;
}

bool IsProbablePrime(const Wide& n) {
    if (n.Size() <= 1) return IsPrimeWord(n.w[0]);
    for (u64 p : kSmallPrimes) {
        if (Remainder(n, p) == 0) return false;
    }
    return BailliePsw(n);
}

}  // namespace veltrim::factor
