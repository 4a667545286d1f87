// Products of large decimal-limb numbers by the number-theoretic transform.
//
// Computes the convolution c_k = sum a_i * b_(k-i) of the limbs modulo three
// primes that fit in 32 bits, rebuilds each c_k by the Chinese remainder
// theorem (Garner's form) and propagates carries in base B.
// Preconditions: an + bn <= kNttMaxLength (2^23, the largest power of two
// that divides every p - 1).  Cost O(n log n) time; memory five words per
// transform point (three residue arrays, one work array, one root table).
// Tested against mul_basecase and Karatsuba on random operands of every
// transform size up to 2^13 points (tests/arith/limbs_test.cpp).
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

#include "arith/multiply.h"

namespace veltrim::arith {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr u64 PowMod(u64 b, u64 e, u64 m) {
    u64 r = 1;
    for (b %= m; e != 0; e >>= 1, b = b * b % m) {
        if (e & 1) r = r * b % m;
    }
    return r;
}

// Arithmetic modulo an odd prime P < 2^30 in Montgomery form with R = 2^32.
template <u32 P>
struct Field {
    static constexpr u32 NegInverse() {  // -P^-1 mod 2^32, by Newton's iteration
        u32 inv = P;
        for (int i = 0; i < 5; ++i) inv *= 2 - P * inv;
        return 0u - inv;
    }
    static constexpr u32 kNegInv = NegInverse();
    static constexpr u64 kR = (u64{1} << 32) % P;
    static_assert(P < (1u << 30) && P * (0u - kNegInv) == 1u, "kNegInv * P == -1 mod 2^32");

    // t * R^-1 mod P for t < P * 2^32.
    static u32 Reduce(u64 t) {
        const u32 m = static_cast<u32>(t) * kNegInv;
        const u32 u = static_cast<u32>((t + u64{m} * P) >> 32);
        return u >= P ? u - P : u;
    }
    static u32 Mul(u32 a, u32 b) { return Reduce(u64{a} * b); }
    static u32 Add(u32 a, u32 b) { return a + b >= P ? a + b - P : a + b; }
    static u32 Sub(u32 a, u32 b) { return a >= b ? a - b : a + P - b; }
    static u32 ToMontgomery(u64 x) { return static_cast<u32>(x % P * kR % P); }
};

// roots[len + j] = w^j in Montgomery form, w a primitive (2 len)-th root of
// unity, for every power of two len below n.  With inverse, w^-j instead,
// read off the same powers: w^-j = w^(2 len - j) = -w^(len - j).
template <u32 P>
void RootTable(u32* roots, std::size_t n, bool inverse) {
    using F = Field<P>;
    if (n < 2) return;
    // The top level, len = n / 2, by multiplication: 64 powers in a row,
    // then each from the one 64 places back, so that the products overlap.
    const std::size_t top = n / 2;
    u32* w = roots + top;
    const u32 wm = F::ToMontgomery(PowMod(3, (P - 1) / n, P));
    w[0] = F::ToMontgomery(1);
    const std::size_t lead = std::min<std::size_t>(top, 64);
    for (std::size_t j = 1; j < lead; ++j) w[j] = F::Mul(w[j - 1], wm);
    if (top > lead) {
        const u32 step = F::Mul(w[lead - 1], wm);  // w^64
        for (std::size_t j = lead; j < top; ++j) w[j] = F::Mul(w[j - lead], step);
    }
    // Lower levels: a primitive (2 len)-th root is the square of a (4 len)-th one.
    for (std::size_t len = top / 2; len >= 1; len /= 2) {
        for (std::size_t j = 0; j < len; ++j) roots[len + j] = roots[2 * len + 2 * j];
    }
    if (inverse) {
        for (std::size_t len = 1; len < n; len <<= 1) {
            u32* level = roots + len;
            for (std::size_t j = 1; j < len - j; ++j) std::swap(level[j], level[len - j]);
            for (std::size_t j = 1; j < len; ++j) level[j] = P - level[j];
        }
    }
}

// The transforms take the prime at run time so that one machine-code body
// serves all three, built twice: for AVX2 and for any x86-64 (chosen when
// the program starts).
struct Modulus {
    u32 p;
    u32 neg_inv;  // -p^-1 mod 2^32
};

[[gnu::always_inline]] inline u32 MulMod(u32 a, u32 b, Modulus m) {
    const u64 t = u64{a} * b;
    const u32 q = static_cast<u32>(t) * m.neg_inv;
    const u32 u = static_cast<u32>((t + u64{q} * m.p) >> 32);
    return u >= m.p ? u - m.p : u;
}
[[gnu::always_inline]] inline u32 AddMod(u32 a, u32 b, Modulus m) { return a + b >= m.p ? a + b - m.p : a + b; }
[[gnu::always_inline]] inline u32 SubMod(u32 a, u32 b, Modulus m) { return a >= b ? a - b : a + m.p - b; }

// Not under the sanitizers: the loader runs the clones' resolvers before
// their runtimes are ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define VELTRIM_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VELTRIM_CLONES
#endif

// Decimation in frequency: natural order in, bit-reversed order out.  The
// last three levels (len 4, 2, 1) run per group of eight, where the short
// inner loops would cost more than their butterflies; w^0 = 1 is not
// multiplied.
VELTRIM_CLONES void Forward(u32* a, std::size_t n, const u32* roots, Modulus m) {
    const std::size_t last = n >= 8 ? 8 : 1;
    for (std::size_t len = n >> 1; len >= last; len >>= 1) {
        const u32* w = roots + len;
        for (std::size_t i = 0; i < n; i += 2 * len) {
            u32* x = a + i;
            u32* y = a + i + len;
            for (std::size_t j = 0; j < len; ++j) {
                const u32 u = x[j], v = y[j];
                x[j] = AddMod(u, v, m);
                y[j] = MulMod(SubMod(u, v, m), w[j], m);
            }
        }
    }
    if (n < 8) return;
    const u32 w41 = roots[5], w42 = roots[6], w43 = roots[7], w21 = roots[3];
    for (std::size_t i = 0; i < n; i += 8) {
        u32* v = a + i;
        u32 t0 = AddMod(v[0], v[4], m), t4 = SubMod(v[0], v[4], m);
        u32 t1 = AddMod(v[1], v[5], m), t5 = MulMod(SubMod(v[1], v[5], m), w41, m);
        u32 t2 = AddMod(v[2], v[6], m), t6 = MulMod(SubMod(v[2], v[6], m), w42, m);
        u32 t3 = AddMod(v[3], v[7], m), t7 = MulMod(SubMod(v[3], v[7], m), w43, m);
        const u32 s0 = AddMod(t0, t2, m), s2 = SubMod(t0, t2, m);
        const u32 s1 = AddMod(t1, t3, m), s3 = MulMod(SubMod(t1, t3, m), w21, m);
        const u32 s4 = AddMod(t4, t6, m), s6 = SubMod(t4, t6, m);
        const u32 s5 = AddMod(t5, t7, m), s7 = MulMod(SubMod(t5, t7, m), w21, m);
        v[0] = AddMod(s0, s1, m);
        v[1] = SubMod(s0, s1, m);
        v[2] = AddMod(s2, s3, m);
        v[3] = SubMod(s2, s3, m);
        v[4] = AddMod(s4, s5, m);
        v[5] = SubMod(s4, s5, m);
        v[6] = AddMod(s6, s7, m);
        v[7] = SubMod(s6, s7, m);
    }
}

// Decimation in time with the inverse roots: bit-reversed in, natural out,
// the result n times the inverse transform.  The first three levels run
// per group of eight, as in Forward.
VELTRIM_CLONES void Inverse(u32* a, std::size_t n, const u32* roots, Modulus m) {
    std::size_t first = 1;
    if (n >= 8) {
        first = 8;
        const u32 w41 = roots[5], w42 = roots[6], w43 = roots[7], w21 = roots[3];
        for (std::size_t i = 0; i < n; i += 8) {
            u32* v = a + i;
            const u32 s0 = AddMod(v[0], v[1], m), s1 = SubMod(v[0], v[1], m);
            const u32 s2 = AddMod(v[2], v[3], m), s3 = SubMod(v[2], v[3], m);
            const u32 s4 = AddMod(v[4], v[5], m), s5 = SubMod(v[4], v[5], m);
            const u32 s6 = AddMod(v[6], v[7], m), s7 = SubMod(v[6], v[7], m);
            const u32 r3 = MulMod(s3, w21, m), r7 = MulMod(s7, w21, m);
            const u32 t0 = AddMod(s0, s2, m), t2 = SubMod(s0, s2, m);
            const u32 t1 = AddMod(s1, r3, m), t3 = SubMod(s1, r3, m);
            const u32 t4 = AddMod(s4, s6, m), t6 = SubMod(s4, s6, m);
            const u32 t5 = AddMod(s5, r7, m), t7 = SubMod(s5, r7, m);
            const u32 q5 = MulMod(t5, w41, m), q6 = MulMod(t6, w42, m), q7 = MulMod(t7, w43, m);
            v[0] = AddMod(t0, t4, m);
            v[4] = SubMod(t0, t4, m);
            v[1] = AddMod(t1, q5, m);
            v[5] = SubMod(t1, q5, m);
            v[2] = AddMod(t2, q6, m);
            v[6] = SubMod(t2, q6, m);
            v[3] = AddMod(t3, q7, m);
            v[7] = SubMod(t3, q7, m);
        }
    }
    for (std::size_t len = first; len < n; len <<= 1) {
        const u32* w = roots + len;
        for (std::size_t i = 0; i < n; i += 2 * len) {
            u32* x = a + i;
            u32* y = a + i + len;
            for (std::size_t j = 0; j < len; ++j) {
                const u32 u = x[j], v = MulMod(y[j], w[j], m);
                x[j] = AddMod(u, v, m);
                y[j] = SubMod(u, v, m);
            }
        }
    }
}

// a[i] = a[i] * b[i] * R^-1.
VELTRIM_CLONES void Pointwise(u32* a, const u32* b, std::size_t n, Modulus m) {
    for (std::size_t i = 0; i < n; ++i) a[i] = MulMod(a[i], b[i], m);
}

// The cyclic convolution of a and b modulo P into out (n points).  Inputs
// and twiddles: plain values times Montgomery roots stay plain; the pointwise
// product brings one R^-1, and the last scaling by n^-1 * R^2 undoes it.
template <u32 P>
void Convolve(u32* out, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, std::size_t n, u32* work,
              u32* roots) {
    using F = Field<P>;
    const bool square = ap == bp && an == bn;
    for (std::size_t i = 0; i < an; ++i) out[i] = ap[i] % P;
    std::fill(out + an, out + n, u32{0});
    constexpr Modulus m{P, F::kNegInv};
    RootTable<P>(roots, n, false);
    Forward(out, n, roots, m);
    if (square) {
        Pointwise(out, out, n, m);
    } else {
        for (std::size_t i = 0; i < bn; ++i) work[i] = bp[i] % P;
        std::fill(work + bn, work + n, u32{0});
        Forward(work, n, roots, m);
        Pointwise(out, work, n, m);
    }
    RootTable<P>(roots, n, true);
    Inverse(out, n, roots, m);
    const u64 r2 = (u64{1} << 32) % P * ((u64{1} << 32) % P) % P;
    const u32 scale = static_cast<u32>(PowMod(n % P, P - 2, P) * r2 % P);
    for (std::size_t i = 0; i < n; ++i) out[i] = F::Mul(out[i], scale);
}

constexpr u32 kP1 = 998'244'353;  // 119 * 2^23 + 1
constexpr u32 kP2 = 167'772'161;  // 5 * 2^25 + 1
constexpr u32 kP3 = 469'762'049;  // 7 * 2^26 + 1

// Why the residues determine c_k: c_k < min(an, bn) * (B - 1)^2 <= 2^22 * 10^18,
// below P1 * P2 * P3 (about 7.9 * 10^25).
__extension__ typedef unsigned __int128 u128;
static_assert(static_cast<u128>(kNttMaxLength / 2) * (u64{kBase - 1} * (kBase - 1)) < static_cast<u128>(kP1) * kP2 * kP3);
static_assert(kP1 < kBase, "the carry split below needs P1 * B below 2^64");

}  // namespace

namespace {

// The three residue arrays of the cyclic convolution of a and b over n points.
std::unique_ptr<u32[]> Residues(const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, std::size_t n) {
    // Five arrays of n words, left uninitialised until written: three
    // residues, one work array, one root table.
    std::unique_ptr<u32[]> memory(new u32[5 * n]);
    u32 *r1 = memory.get(), *r2 = r1 + n, *r3 = r2 + n, *work = r3 + n, *roots = work + n;
    Convolve<kP1>(r1, ap, an, bp, bn, n, work, roots);
    Convolve<kP2>(r2, ap, an, bp, bn, n, work, roots);
    Convolve<kP3>(r3, ap, an, bp, bn, n, work, roots);
    return memory;
}

// Rebuilds the first `coefficients` convolution values from their residues
// and writes them with carries in base B into r[0, count); returns the carry
// left above r[count - 1].
u64 Recombine(Limb* rp, std::size_t count, const u32* residues, std::size_t n, std::size_t coefficients) {
    const u32 *r1 = residues, *r2 = r1 + n, *r3 = r2 + n;
    // Garner: c = r1 + P1 * y with y = t2 + P2 * t3 < P2 * P3 < 2^64.
    constexpr u64 kInvP1ModP2 = PowMod(kP1, kP2 - 2, kP2);
    constexpr u64 kInvP1P2ModP3 = PowMod(u64{kP1} * kP2 % kP3, kP3 - 2, kP3);
    constexpr u64 kP1ModP3 = kP1 % kP3;
    // Carries in base B, all in 64 bits: with y = yq * B + yr,
    // c + carry = (r1 + P1 * yr + carry) + P1 * yq * B, and the first term
    // stays below 1.1 * 10^18.
    u64 carry = 0;
    for (std::size_t k = 0; k < count; ++k) {
        u64 y = 0, c1 = 0;
        if (k < coefficients) {
            c1 = r1[k];
            const u64 t2 = (r2[k] + kP2 - c1 % kP2) % kP2 * kInvP1ModP2 % kP2;
            const u64 sub = (c1 + kP1ModP3 * t2) % kP3;
            const u64 t3 = (r3[k] + kP3 - sub) % kP3 * kInvP1P2ModP3 % kP3;
            y = t2 + u64{kP2} * t3;
        }
        const u64 yq = y / kBase, yr = y % kBase;
        const u64 s = c1 + kP1 * yr + carry;
        rp[k] = static_cast<Limb>(s % kBase);
        carry = kP1 * yq + s / kBase;
    }
    return carry;
}

}  // namespace

void mul_ntt(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn) {
    assert(an >= 1 && bn >= 1 && an + bn <= kNttMaxLength);
    std::size_t n = 1;
    while (n < an + bn - 1) n <<= 1;
    // The cyclic convolution over n >= an + bn - 1 points is the plain one.
    const std::unique_ptr<u32[]> residues = Residues(ap, an, bp, bn, n);
    const u64 carry = Recombine(rp, an + bn, residues.get(), n, an + bn - 1);
    assert(carry == 0);
    (void)carry;
}

void mul_ntt_wrapped(Limb* rp, std::size_t points, const Limb* ap, std::size_t an, const Limb* bp,
                     std::size_t bn) {
    assert(points >= 4 && (points & (points - 1)) == 0 && points <= kNttMaxLength);
    assert(an >= 1 && bn >= 1 && an <= points && bn <= points && std::min(an, bn) <= kNttMaxLength / 2);
    // Over `points` points the convolution wraps around: coefficient k
    // gathers the products of every i + j == k mod points, which is the
    // product modulo B^points - 1 (B^points == 1) before its carries.
    const std::unique_ptr<u32[]> residues = Residues(ap, an, bp, bn, points);
    u64 carry = Recombine(rp, points, residues.get(), points, points);
    // The carry out of the top limb comes back in at the bottom.
    while (carry != 0) {
        Limb limbs[3] = {static_cast<Limb>(carry % kBase), static_cast<Limb>(carry / kBase % kBase),
                         static_cast<Limb>(carry / kBase / kBase)};
        carry = add(rp, rp, points, limbs, 3);
    }
}

}  // namespace veltrim::arith
