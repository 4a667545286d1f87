// Products of large decimal-limb numbers by the number-theoretic transform.
//
// Computes the convolution c_k = sum a_i * b_(k-i) of the limbs modulo three
// primes below 2^32, rebuilds each c_k by the Chinese remainder theorem
// (Garner's form) and propagates carries in base B.
// Preconditions: an + bn <= kNttMaxLength (2^27, the largest power of two
// that divides every p - 1).  Cost O(n log n) time; memory five words per
// transform point (three residue arrays, one work array, one root table).
//
// Layout: the transform's levels whose butterfly groups outgrow a block
// (kTransformBlock points) run as passes over the whole array, two levels
// per pass; then every block finishes on its own while it sits in the
// cache.  The butterflies are the same as level by level, only their order
// differs, so the result is the same to the bit.  Passes, blocks, the
// pointwise products and the carries are cut into contiguous parts, one per
// thread.
// Tested against schoolbook on every transform size up to 2^13 points, with
// small blocks and several threads so that every path runs on small
// operands (tests/arith/limbs_test.cpp).
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "arith/arith_internal.h"
#include "arith/multiply.h"

namespace veltrim::arith {
namespace {

using u32 = std::uint32_t;

constexpr u64 PowMod(u64 b, u64 e, u64 m) {
    u64 r = 1;
    for (b %= m; e != 0; e >>= 1, b = b * b % m) {
        if (e & 1) r = r * b % m;
    }
    return r;
}

// Arithmetic modulo an odd prime P < 2^32 in Montgomery form with R = 2^32.
// A product t = a * b (a, b < P) is reduced as (t - q P) / 2^32 with
// q = t * P^-1 mod 2^32: the low halves cancel, so the high halves'
// difference is exact and lies in (-P, P).
struct Modulus {
    u32 p;
    u32 inv;  // p^-1 mod 2^32
};

[[gnu::always_inline]] inline u32 MulMod(u32 a, u32 b, Modulus m) {
    const u64 t = u64{a} * b;
    const u32 q = static_cast<u32>(t) * m.inv;
    const u32 high = static_cast<u32>(t >> 32), sub = static_cast<u32>((u64{q} * m.p) >> 32);
    return high >= sub ? high - sub : high - sub + m.p;
}
// Sums and differences without leaving 32 bits: a + b >= P exactly when
// a >= P - b.
[[gnu::always_inline]] inline u32 AddMod(u32 a, u32 b, Modulus m) {
    const u32 rest = m.p - b;
    return a >= rest ? a - rest : a + b;
}
[[gnu::always_inline]] inline u32 SubMod(u32 a, u32 b, Modulus m) { return a >= b ? a - b : a - b + m.p; }

template <u32 P, u32 Generator>
struct Field {
    static constexpr u32 Inverse() {  // P^-1 mod 2^32, by Newton's iteration
        u32 inv = P;
        for (int i = 0; i < 5; ++i) inv *= 2 - P * inv;
        return inv;
    }
    static constexpr Modulus kModulus{P, Inverse()};
    static constexpr u64 kR = (u64{1} << 32) % P;
    static_assert(P * Inverse() == 1u, "the inverse modulo 2^32");
    static u32 ToMontgomery(u64 x) { return static_cast<u32>(x % P * kR % P); }
    // A primitive n-th root of unity, n a power of two dividing P - 1.
    static u64 Root(std::size_t n) { return PowMod(Generator, (P - 1) / n, P); }
};

// roots[len + j] = w^j in Montgomery form, w a primitive (2 len)-th root of
// unity, for every power of two len below n.  The inverse transform's
// blocks read the inverse roots from the same places once the table's first
// levels are turned around, w^-j = w^(2 len - j) = -w^(len - j); its passes
// over the whole array read w^(len - j) and subtract instead of adding.

// w[j] = w0 * step^j for j in [0, count): 64 powers in a row, then each from
// the one 64 places back, so that the products overlap.
VELTRIM_CLONES void PowerRun(u32* w, std::size_t count, u32 w0, u32 step, u32 step64, Modulus m) {
    const std::size_t lead = std::min<std::size_t>(count, 64);
    if (lead == 0) return;
    w[0] = w0;
    for (std::size_t j = 1; j < lead; ++j) w[j] = MulMod(w[j - 1], step, m);
    for (std::size_t j = lead; j < count; ++j) w[j] = MulMod(w[j - lead], step64, m);
}

// The lower levels' places that come from the top level's [first, last):
// a primitive (2 len)-th root is a (2 top)-th one to the power top / len, so
// roots[len + j] = roots[top + j top / len], each from the top place whose
// offset is a multiple of top / len.  Called right after those top places
// are written, while they are still in the cache, so that no second pass
// over the table reads them again; each part of the top level writes its
// own places, so the parts can go to different threads.
void LowerLevels(u32* roots, std::size_t top, std::size_t first, std::size_t last) {
    const u32* from = roots + top;
    for (int shift = 1; (top >> shift) >= 1; ++shift) {
        u32* level = roots + (top >> shift);
        const std::size_t mask = (std::size_t{1} << shift) - 1;
        const std::size_t end = (last + mask) >> shift;
        for (std::size_t k = (first + mask) >> shift; k < end; ++k) level[k] = from[k << shift];
    }
}

// The table turned into the inverse roots, for the places [first, last) of
// [1, n / 2), place g standing for j = g - half + 1 in [1, half] of the
// level len = 2 half, half = bit_floor(g): the pairs j and len - j of each
// level swap and negate.
void InvertLevels(u32* roots, std::size_t first, std::size_t last, u32 p) {
    for (std::size_t g = first; g < last;) {
        const std::size_t half = std::bit_floor(g), len = 2 * half, end = std::min(last, 2 * half);
        u32* level = roots + len;
        for (; g < end; ++g) {
            const std::size_t j = g - half + 1, k = len - j;
            const u32 a = level[j], b = level[k];
            level[j] = p - b;
            level[k] = p - a;  // j == k at len / 2: both writes agree
        }
    }
}

// Tables at least this long are shared out over threads.
constexpr std::size_t kParallelLevel = std::size_t{1} << 15;

template <class F>
void BuildRoots(u32* roots, std::size_t n, Threads threads) {
    if (n < 2) return;
    constexpr Modulus m = F::kModulus;
    const std::size_t top = n / 2;
    const Threads parts = top >= kParallelLevel ? threads : threads.Limit(1);
    const u32 step = F::ToMontgomery(F::Root(n));
    const u32 step64 = F::ToMontgomery(PowMod(F::Root(n), 64, m.p));
    // The top level in pieces that stay in the first-level cache, each
    // piece's lower places copied out of it at once.
    constexpr std::size_t kPiece = 4096;
    ParallelFor(parts, top, 64, [&](std::size_t first, std::size_t last) {
        u32 w0 = F::ToMontgomery(PowMod(F::Root(n), first, m.p));
        for (std::size_t from = first; from < last; from += kPiece) {
            const std::size_t to = std::min(last, from + kPiece);
            PowerRun(roots + top + from, to - from, w0, step, step64, m);
            LowerLevels(roots, top, from, to);
            w0 = MulMod(roots[top + to - 1], step, m);
        }
    });
}

// The levels of the forward table of BuildRoots below n turned into the
// inverse roots in place.
template <class F>
void InvertRoots(u32* roots, std::size_t n, Threads threads) {
    if (n < 4) return;
    const std::size_t places = n / 2 - 1;  // g from 1 to n / 2 - 1
    ParallelFor(n / 2 >= kParallelLevel ? threads : threads.Limit(1), places, 64, [&](std::size_t first, std::size_t last) {
        InvertLevels(roots, first + 1, last + 1, F::kModulus.p);
    });
}

// The block transforms: every level of a block of n points (a power of
// two), level after level, the last three (len 4, 2, 1) per group of eight,
// where the short inner loops would cost more than their butterflies; w^0 = 1
// is not multiplied.
//
// Decimation in frequency: natural order in, bit-reversed order out.
VELTRIM_CLONES void ForwardBlock(u32* a, std::size_t n, const u32* roots, Modulus m) {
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
    // The twiddles of the last three levels: w8_k = w8^k for a primitive
    // 8th root of unity w8 (roots[4 + k]), and w4_1 a primitive 4th root,
    // w8^2 (roots[2 + 1]).
    const u32 w8_1 = roots[5], w8_2 = roots[6], w8_3 = roots[7], w4_1 = roots[3];
    for (std::size_t i = 0; i < n; i += 8) {
        u32* v = a + i;
        u32 t0 = AddMod(v[0], v[4], m), t4 = SubMod(v[0], v[4], m);
        u32 t1 = AddMod(v[1], v[5], m), t5 = MulMod(SubMod(v[1], v[5], m), w8_1, m);
        u32 t2 = AddMod(v[2], v[6], m), t6 = MulMod(SubMod(v[2], v[6], m), w8_2, m);
        u32 t3 = AddMod(v[3], v[7], m), t7 = MulMod(SubMod(v[3], v[7], m), w8_3, m);
        const u32 s0 = AddMod(t0, t2, m), s2 = SubMod(t0, t2, m);
        const u32 s1 = AddMod(t1, t3, m), s3 = MulMod(SubMod(t1, t3, m), w4_1, m);
        const u32 s4 = AddMod(t4, t6, m), s6 = SubMod(t4, t6, m);
        const u32 s5 = AddMod(t5, t7, m), s7 = MulMod(SubMod(t5, t7, m), w4_1, m);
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
// the result n times the inverse transform.
VELTRIM_CLONES void InverseBlock(u32* a, std::size_t n, const u32* roots, Modulus m) {
    std::size_t first = 1;
    if (n >= 8) {
        first = 8;
        // The same places as in ForwardBlock, which here hold the inverse
        // roots: w8_k = w8^-k, w4_1 = w8^-2.
        const u32 w8_1 = roots[5], w8_2 = roots[6], w8_3 = roots[7], w4_1 = roots[3];
        for (std::size_t i = 0; i < n; i += 8) {
            u32* v = a + i;
            const u32 s0 = AddMod(v[0], v[1], m), s1 = SubMod(v[0], v[1], m);
            const u32 s2 = AddMod(v[2], v[3], m), s3 = SubMod(v[2], v[3], m);
            const u32 s4 = AddMod(v[4], v[5], m), s5 = SubMod(v[4], v[5], m);
            const u32 s6 = AddMod(v[6], v[7], m), s7 = SubMod(v[6], v[7], m);
            const u32 r3 = MulMod(s3, w4_1, m), r7 = MulMod(s7, w4_1, m);
            const u32 t0 = AddMod(s0, s2, m), t2 = SubMod(s0, s2, m);
            const u32 t1 = AddMod(s1, r3, m), t3 = SubMod(s1, r3, m);
            const u32 t4 = AddMod(s4, s6, m), t6 = SubMod(s4, s6, m);
            const u32 t5 = AddMod(s5, r7, m), t7 = SubMod(s5, r7, m);
            const u32 q5 = MulMod(t5, w8_1, m), q6 = MulMod(t6, w8_2, m), q7 = MulMod(t7, w8_3, m);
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

// The passes over the whole array.  Each works on the butterflies
// [first, last) of its level(s), counted group after group, so that any
// contiguous part of a pass can go to a thread.
//
// One level of decimation in frequency: groups of 2 len points.
VELTRIM_CLONES void ForwardPass2(u32* a, std::size_t len, std::size_t first, std::size_t last, const u32* roots,
                                 Modulus m) {
    const u32* w = roots + len;
    while (first < last) {
        const std::size_t j0 = first % len, j1 = std::min(len, j0 + (last - first));
        u32* x = a + 2 * len * (first / len);
        u32* y = x + len;
        // The rows of a group never overlap.
#pragma GCC ivdep
        for (std::size_t j = j0; j < j1; ++j) {
            const u32 u = x[j], v = y[j];
            x[j] = AddMod(u, v, m);
            y[j] = MulMod(SubMod(u, v, m), w[j], m);
        }
        first += j1 - j0;
    }
}

// Two levels of decimation in frequency, len = 2q and then q, on groups of
// 4q points: each element is read and written once for both.
VELTRIM_CLONES void ForwardPass4(u32* a, std::size_t q, std::size_t first, std::size_t last, const u32* roots,
                                 Modulus m) {
    const u32 *w1 = roots + 2 * q, *w2 = roots + q;
    while (first < last) {
        const std::size_t j0 = first % q, j1 = std::min(q, j0 + (last - first));
        u32* x = a + 4 * q * (first / q);
        // The rows of a group never overlap.
#pragma GCC ivdep
        for (std::size_t j = j0; j < j1; ++j) {
            const u32 a0 = x[j], a1 = x[j + q], a2 = x[j + 2 * q], a3 = x[j + 3 * q];
            const u32 b0 = AddMod(a0, a2, m), b2 = MulMod(SubMod(a0, a2, m), w1[j], m);
            const u32 b1 = AddMod(a1, a3, m), b3 = MulMod(SubMod(a1, a3, m), w1[j + q], m);
            x[j] = AddMod(b0, b1, m);
            x[j + q] = MulMod(SubMod(b0, b1, m), w2[j], m);
            x[j + 2 * q] = AddMod(b2, b3, m);
            x[j + 3 * q] = MulMod(SubMod(b2, b3, m), w2[j], m);
        }
        first += j1 - j0;
    }
}

// One level of decimation in time.  The passes over the whole array read
// the inverse roots from the forward table: w^-j = -w^(len - j) for a
// primitive (2 len)-th root w (w^len = -1), so the table is never turned
// around for them, and the minus swaps the butterfly's sum and difference.
VELTRIM_CLONES void InversePass2(u32* a, std::size_t len, std::size_t first, std::size_t last, const u32* roots,
                                 Modulus m) {
    const u32* w = roots + len;
    while (first < last) {
        const std::size_t j0 = first % len, j1 = std::min(len, j0 + (last - first));
        u32* x = a + 2 * len * (first / len);
        u32* y = x + len;
        std::size_t j = j0;
        if (j == 0) {  // w^0
            const u32 u = x[0], v = MulMod(y[0], w[0], m);
            x[0] = AddMod(u, v, m);
            y[0] = SubMod(u, v, m);
            j = 1;
        }
        // The rows of a group never overlap.
#pragma GCC ivdep
        for (; j < j1; ++j) {
            const u32 u = x[j], v = MulMod(y[j], w[len - j], m);  // minus y w^-j
            x[j] = SubMod(u, v, m);
            y[j] = AddMod(u, v, m);
        }
        first += j1 - j0;
    }
}

// Two levels of decimation in time, len = q and then 2q, with the forward
// table as in InversePass2: w2^-j = -w2^(q - j) for the level of q and
// w1^-j = -w1^(2q - j) for that of 2q.
VELTRIM_CLONES void InversePass4(u32* a, std::size_t q, std::size_t first, std::size_t last, const u32* roots,
                                 Modulus m) {
    const u32 *w1 = roots + 2 * q, *w2 = roots + q;
    while (first < last) {
        const std::size_t j0 = first % q, j1 = std::min(q, j0 + (last - first));
        u32* x = a + 4 * q * (first / q);
        std::size_t j = j0;
        if (j == 0) {  // w2^0 and w1^0; w1^-q = -w1^q
            const u32 a0 = x[0], a1 = MulMod(x[q], w2[0], m);
            const u32 a2 = x[2 * q], a3 = MulMod(x[3 * q], w2[0], m);
            const u32 b0 = AddMod(a0, a1, m), b1 = SubMod(a0, a1, m);
            const u32 b2 = MulMod(AddMod(a2, a3, m), w1[0], m), b3 = MulMod(SubMod(a2, a3, m), w1[q], m);  // minus
            x[0] = AddMod(b0, b2, m);
            x[2 * q] = SubMod(b0, b2, m);
            x[q] = SubMod(b1, b3, m);
            x[3 * q] = AddMod(b1, b3, m);
            j = 1;
        }
        // Each product below is minus the one with the inverse root; the
        // sums and differences are swapped to match.
        // The rows of a group never overlap.
#pragma GCC ivdep
        for (; j < j1; ++j) {
            const u32 a0 = x[j], a1 = MulMod(x[j + q], w2[q - j], m);
            const u32 a2 = x[j + 2 * q], a3 = MulMod(x[j + 3 * q], w2[q - j], m);
            const u32 b0 = SubMod(a0, a1, m), b1 = AddMod(a0, a1, m);
            const u32 b2 = MulMod(SubMod(a3, a2, m), w1[2 * q - j], m);
            const u32 b3 = MulMod(AddMod(a2, a3, m), w1[q - j], m);
            x[j] = AddMod(b0, b2, m);
            x[j + 2 * q] = SubMod(b0, b2, m);
            x[j + q] = SubMod(b1, b3, m);
            x[j + 3 * q] = AddMod(b1, b3, m);
        }
        first += j1 - j0;
    }
}

// a[i] = a[i] * b[i] * scale, each product in Montgomery form.
VELTRIM_CLONES void Pointwise(u32* a, const u32* b, std::size_t first, std::size_t last, u32 scale, Modulus m) {
    for (std::size_t i = first; i < last; ++i) a[i] = MulMod(MulMod(a[i], b[i], m), scale, m);
}

// How one transform product runs: the parts of each pass, the block, and
// whether the first two primes run at once on two threads (each in one
// part) before the third.
struct Plan {
    Threads threads;
    std::size_t block;
    bool primes_apart = false;
};

// Runs prime(0, plan), prime(1, plan), prime(2, plan); with primes apart,
// the first two at once on two threads, each in one part, and the third
// after them with the plan's parts.  prime must not throw.
template <class Prime>
void ThreePrimes(const Plan& plan, const Prime& prime) {
    if (!plan.primes_apart) {
        for (int k = 0; k < 3; ++k) prime(k, plan);
        return;
    }
    const Plan one{plan.threads.Limit(1), plan.block};
    ParallelFor(plan.threads.Limit(2), 2, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) prime(static_cast<int>(k), one);
    });
    prime(2, plan);
}

// Butterflies per part of a pass, at the least.
constexpr std::size_t kGrain = 1024;

void Forward(u32* a, std::size_t n, const u32* roots, Modulus m, const Plan& plan) {
    const std::size_t block = std::min(plan.block, n);
    std::size_t len = n / 2;
    std::size_t big_levels = static_cast<std::size_t>(std::countr_zero(n / block));
    if (big_levels % 2 == 1) {
        ParallelFor(plan.threads, n / 2, kGrain,
                    [&](std::size_t first, std::size_t last) { ForwardPass2(a, len, first, last, roots, m); });
        len /= 2;
    }
    for (; len >= block; len /= 4) {
        ParallelFor(plan.threads, n / 4, kGrain,
                    [&](std::size_t first, std::size_t last) { ForwardPass4(a, len / 2, first, last, roots, m); });
    }
    ParallelFor(plan.threads, n / block, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) ForwardBlock(a + k * block, block, roots, m);
    });
}

void Inverse(u32* a, std::size_t n, const u32* roots, Modulus m, const Plan& plan) {
    const std::size_t block = std::min(plan.block, n);
    ParallelFor(plan.threads, n / block, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) InverseBlock(a + k * block, block, roots, m);
    });
    std::size_t len = block;
    for (std::size_t big_levels = static_cast<std::size_t>(std::countr_zero(n / block)); big_levels > 0;) {
        if (big_levels >= 2) {
            ParallelFor(plan.threads, n / 4, kGrain,
                        [&](std::size_t first, std::size_t last) { InversePass4(a, len, first, last, roots, m); });
            len *= 4;
            big_levels -= 2;
        } else {
            ParallelFor(plan.threads, n / 2, kGrain,
                        [&](std::size_t first, std::size_t last) { InversePass2(a, len, first, last, roots, m); });
            len *= 2;
            big_levels -= 1;
        }
    }
}

// Copies the limbs into `out` (every limb is below each prime) and
// zero-fills it to n points.
void Load(u32* out, const Limb* ap, std::size_t an, std::size_t n, const Plan& plan) {
    ParallelFor(plan.threads, n, kGrain, [&](std::size_t first, std::size_t last) {
        const std::size_t copied = std::clamp(an, first, last);
        std::copy(ap + first, ap + copied, out + first);
        std::fill(out + copied, out + last, u32{0});
    });
}

// The forward transform of a modulo P into out (n points), the roots of the
// forward transform left in `roots`.
template <class F>
void ForwardOf(u32* out, const Limb* ap, std::size_t an, std::size_t n, u32* roots, const Plan& plan, bool build_roots) {
    Load(out, ap, an, n, plan);
    if (build_roots) BuildRoots<F>(roots, n, plan.threads);
    Forward(out, n, roots, F::kModulus, plan);
}

// out = the inverse transform of out times other, point by point (both
// transformed over n points): the cyclic convolution modulo P.  `roots`
// holds the forward roots of P on entry; on return its levels below the block
// hold the inverse ones (the passes above read the forward ones).  Inputs and
// twiddles: plain values times Montgomery roots stay plain; the pointwise
// product brings one R^-1, and its scaling by n^-1 * R^2 undoes that and the
// inverse transform's factor n ahead of time.
template <class F>
void ConvolveTransformed(u32* out, const u32* other, std::size_t n, u32* roots, const Plan& plan) {
    constexpr Modulus m = F::kModulus;
    const u64 r2 = F::kR * F::kR % m.p;
    const u32 scale = static_cast<u32>(PowMod(n % m.p, m.p - 2, m.p) * r2 % m.p);
    ParallelFor(plan.threads, n, kGrain,
                [&](std::size_t first, std::size_t last) { Pointwise(out, other, first, last, scale, m); });
    InvertRoots<F>(roots, std::min(n, plan.block), plan.threads);  // the levels of the blocks only
    Inverse(out, n, roots, m, plan);
}

// The cyclic convolution of a and b modulo P into out (n points).
template <class F>
void Convolve(u32* out, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, std::size_t n, u32* work,
              u32* roots, const Plan& plan) {
    const bool square = ap == bp && an == bn;
    ForwardOf<F>(out, ap, an, n, roots, plan, true);
    const u32* other = out;
    if (!square) {
        ForwardOf<F>(work, bp, bn, n, roots, plan, false);
        other = work;
    }
    ConvolveTransformed<F>(out, other, n, roots, plan);
}

constexpr u32 kP1 = 3'221'225'473;  // 3 * 2^30 + 1, generator 5
constexpr u32 kP2 = 3'489'660'929;  // 13 * 2^28 + 1, generator 3
constexpr u32 kP3 = 3'892'314'113;  // 29 * 2^27 + 1, generator 3
using F1 = Field<kP1, 5>;
using F2 = Field<kP2, 3>;
using F3 = Field<kP3, 3>;

// Why the residues determine c_k: c_k < min(an, bn) * (B - 1)^2 <= 2^27 * 10^18,
// below P1 * P2 * P3 (about 4.4 * 10^28).  Every limb is below each prime,
// so it is its own residue.
static_assert(static_cast<u128>(kNttMaxLength) * (u64{kBase - 1} * (kBase - 1)) < static_cast<u128>(kP1) * kP2 * kP3);
static_assert(kBase < kP1 && kP1 < kP2 && kP2 < kP3);
static_assert(static_cast<u128>(kP3) * kP3 < (static_cast<u128>(1) << 64), "Garner's steps stay in 64 bits");
static_assert(static_cast<u128>(kP1) * kBase < (static_cast<u128>(1) << 62), "the carry split below");

// The transform's working memory, left uninitialised until written.  Large
// ones are aligned to 2 MiB and asked for huge pages: every pass touches
// every page, and with 4 KiB pages the first touches and the address
// translations cost about a third of a large product.
class Scratch {
public:
    explicit Scratch(std::size_t words) : bytes_(words * sizeof(u32)) {
        if (bytes_ >= kHuge) {
            bytes_ = (bytes_ + kHuge - 1) / kHuge * kHuge;
            data_ = static_cast<u32*>(::operator new(bytes_, std::align_val_t{kHuge}));
            PreferHugePages(data_, bytes_);
        } else {
            data_ = static_cast<u32*>(::operator new(bytes_));
        }
    }
    ~Scratch() {
        if (bytes_ >= kHuge) {
            ::operator delete(data_, std::align_val_t{kHuge});
        } else {
            ::operator delete(data_);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    u32* get() const { return data_; }

private:
    static constexpr std::size_t kHuge = std::size_t{1} << 21;
    std::size_t bytes_;
    u32* data_;
};

// An array of a transform: from the arena when one is given and it fits,
// otherwise allocated.
class Memory {
public:
    Memory(std::size_t words, TransformArena* arena) : arena_(arena), words_(words) {
        if (arena_ != nullptr) data_ = arena_->Take(words);
        if (data_ == nullptr) {
            own_ = std::make_unique<Scratch>(words);
            data_ = own_->get();
        }
    }
    ~Memory() {
        if (own_ == nullptr) arena_->GiveBack(data_, words_);
    }
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    u32* get() const { return data_; }

private:
    TransformArena* arena_;
    std::size_t words_;
    u32* data_ = nullptr;
    std::unique_ptr<Scratch> own_;
};

// The three residue arrays of the cyclic convolution of a and b over n points.
// Words of memory for Residues: three residues, and a work array and a
// root table for each prime that runs at a time.
std::size_t ResidueWords(std::size_t n, const Plan& plan) { return (plan.primes_apart ? 7 : 5) * n; }

void Residues(const Memory& memory, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, std::size_t n,
              const Plan& plan, Progress* stop) {
    u32* r = memory.get();
    u32* spare = r + 3 * n;  // work and roots of the first prime; the others' after them when apart
    PollStop(stop);
    ThreePrimes(plan, [&](int k, const Plan& part) {
        u32* work = spare + (plan.primes_apart && k == 1 ? 2 * n : 0);
        if (k == 0) Convolve<F1>(r, ap, an, bp, bn, n, work, work + n, part);
        if (k == 1) Convolve<F2>(r + n, ap, an, bp, bn, n, work, work + n, part);
        if (k == 2) Convolve<F3>(r + 2 * n, ap, an, bp, bn, n, work, work + n, part);
    });
    PollStop(stop);
}

// Rebuilds the convolution values k in [first, last) (zero from
// `coefficients` on) from their residues and writes them with carries in
// base B into r[first, last), starting with no carry; returns the carry
// left above r[last - 1].
u64 RecombineRange(Limb* rp, std::size_t first, std::size_t last, const u32* residues, std::size_t n,
                   std::size_t coefficients) {
    const u32 *r1 = residues, *r2 = r1 + n, *r3 = r2 + n;
    // Garner: c = r1 + P1 * y with y = t2 + P2 * t3 < P2 * P3 < 2^64,
    // t2 = (r2 - r1) / P1 mod P2 and t3 = (r3 - r1 - P1 t2) / (P1 P2) mod P3.
    // Each constant is held times 2^32 (Montgomery form), so that MulMod
    // gives the plain product; r1 < P1 < P2 < P3 is its own residue.
    constexpr Modulus m2 = F2::kModulus, m3 = F3::kModulus;
    constexpr u32 kInvP1ModP2 = static_cast<u32>(PowMod(kP1, kP2 - 2, kP2) * F2::kR % kP2);
    constexpr u32 kInvP1P2ModP3 = static_cast<u32>(PowMod(u64{kP1} * kP2 % kP3, kP3 - 2, kP3) * F3::kR % kP3);
    constexpr u32 kP1ModP3 = static_cast<u32>(u64{kP1} % kP3 * F3::kR % kP3);
    // Carries in base B, all in 64 bits: with y = yq * B + yr,
    // c + carry = (r1 + P1 * yr + carry) + P1 * yq * B, and the first term
    // stays below 3.5 * 10^18.
    u64 carry = 0;
    for (std::size_t k = first; k < last; ++k) {
        u64 y = 0, c1 = 0;
        if (k < coefficients) {
            const u32 a1 = r1[k];
            c1 = a1;
            const u32 t2 = MulMod(SubMod(r2[k], a1, m2), kInvP1ModP2, m2);
            const u32 sub = AddMod(MulMod(t2, kP1ModP3, m3), a1, m3);
            const u32 t3 = MulMod(SubMod(r3[k], sub, m3), kInvP1P2ModP3, m3);
            y = t2 + u64{kP2} * t3;
        }
        const u64 yq = y / kBase, yr = y % kBase;
        const u64 s = c1 + kP1 * yr + carry;
        rp[k] = static_cast<Limb>(s % kBase);
        carry = kP1 * yq + s / kBase;
    }
    return carry;
}

// The limbs of a carry (below B^3).
void CarryLimbs(u64 carry, Limb* limbs) {
    limbs[0] = static_cast<Limb>(carry % kBase);
    limbs[1] = static_cast<Limb>(carry / kBase % kBase);
    limbs[2] = static_cast<Limb>(carry / kBase / kBase);
}

// RecombineRange over r[0, count) in up to kCarryPartsPerThread parts per
// thread; each part's carry is then added at the start of the next.
// Returns the carry left above r[count - 1].
u64 Recombine(Limb* rp, std::size_t count, const u32* residues, std::size_t n, std::size_t coefficients,
              const Plan& plan) {
    constexpr std::size_t kMinPart = 4096;
    // With primes apart, two threads are worth starting for the carries too.
    const Threads threads = plan.primes_apart ? plan.threads.Limit(std::max(plan.threads.count, 2u)) : plan.threads;
    const std::size_t most = threads.count <= 1 ? 1 : threads.count * kCarryPartsPerThread;
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(most, count / kMinPart));
    const std::size_t step = (count + parts - 1) / parts;
    std::vector<u64> carries(parts);
    ParallelFor(threads, parts, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t p = first; p < last; ++p) {
            carries[p] = RecombineRange(rp, p * step, std::min(count, (p + 1) * step), residues, n, coefficients);
        }
    });
    u64 carry = carries[parts - 1];
    for (std::size_t p = 1; p < parts; ++p) {
        Limb limbs[3];
        CarryLimbs(carries[p - 1], limbs);
        carry += add(rp + p * step, rp + p * step, count - p * step, limbs, 3);
    }
    return carry;
}

// The carried limbs of a cyclic convolution over n points from its residues:
// the carry out of the top limb comes back in at the bottom (B^n == 1).
void RecombineWrapped(Limb* rp, std::size_t n, const u32* residues, const Plan& plan) {
    u64 carry = Recombine(rp, n, residues, n, n, plan);
    while (carry != 0) {
        Limb limbs[3];
        CarryLimbs(carry, limbs);
        carry = add(rp, rp, n, limbs, 3);
    }
}

Plan PlanFor(const TransformShape& shape, std::size_t n) {
    assert(shape.block_points >= 8 && std::has_single_bit(shape.block_points));
    const unsigned threads = ResolveThreads(shape.threads.count);
    // Primes apart take two more arrays: only where they are small.
    const bool apart = threads >= 2 && n >= shape.apart_points && n < kApartBelow;
    return {shape.threads.Limit(n >= shape.parallel_points ? threads : 1), shape.block_points, apart};
}

}  // namespace

void mul_ntt(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, const TransformShape& shape) {
    assert(an >= 1 && bn >= 1 && an + bn <= kNttMaxLength);
    std::size_t n = 1;
    while (n < an + bn - 1) n <<= 1;
    const Plan plan = PlanFor(shape, n);
    // The cyclic convolution over n >= an + bn - 1 points is the plain one.
    Memory residues(ResidueWords(n, plan), shape.arena);
    Residues(residues, ap, an, bp, bn, n, plan, shape.stop);
    const u64 carry = Recombine(rp, an + bn, residues.get(), n, an + bn - 1, plan);
    AssertNoCarry(carry);
}

void mul_ntt_wrapped(Limb* rp, std::size_t points, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
                     const TransformShape& shape) {
    assert(points >= 4 && (points & (points - 1)) == 0 && points <= kNttMaxLength);
    assert(an >= 1 && bn >= 1 && an <= points && bn <= points);
    const Plan plan = PlanFor(shape, points);
    // Over `points` points the convolution wraps around: coefficient k
    // gathers the products of every i + j == k mod points, which is the
    // product modulo B^points - 1 (B^points == 1) before its carries.
    Memory residues(ResidueWords(points, plan), shape.arena);
    Residues(residues, ap, an, bp, bn, points, plan, shape.stop);
    RecombineWrapped(rp, points, residues.get(), plan);
}

TransformArena::TransformArena(std::size_t words) : capacity_(words) {}

TransformArena::~TransformArena() = default;

struct TransformArena::Storage {
    explicit Storage(std::size_t words) : memory(words) {}
    Scratch memory;
};

std::uint32_t* TransformArena::Take(std::size_t words) {
    if (words > capacity_ - used_) return nullptr;
    if (!storage_) storage_ = std::make_unique<Storage>(capacity_);  // on first use
    u32* p = storage_->memory.get() + used_;
    used_ += words;
    return p;
}

// An array given back before one taken after it stays taken until the arena goes.
void TransformArena::GiveBack(std::uint32_t* p, std::size_t words) {
    if (p + words == storage_->memory.get() + used_) used_ = static_cast<std::size_t>(p - storage_->memory.get());
}

struct TransformedFactor::Storage {
    Storage(std::size_t points, TransformArena* arena) : memory(3 * points, arena) {}
    Memory memory;  // the forward transforms modulo P1, P2, P3, one after the other
};

TransformedFactor::TransformedFactor(const Limb* bp, std::size_t bn, std::size_t points, const TransformShape& shape)
    : points_(points) {
    assert(points >= 4 && std::has_single_bit(points) && points <= kNttMaxLength);
    assert(bn >= 1 && bn <= points);
    const Plan plan = PlanFor(shape, points);
    storage_ = std::make_unique<Storage>(points, shape.arena);
    Memory roots((plan.primes_apart ? 2 : 1) * points, shape.arena);  // a table for each prime at a time
    u32* t = storage_->memory.get();
    PollStop(shape.stop);
    ThreePrimes(plan, [&](int k, const Plan& part) {
        u32* table = roots.get() + (plan.primes_apart && k == 1 ? points : 0);
        if (k == 0) ForwardOf<F1>(t, bp, bn, points, table, part, true);
        if (k == 1) ForwardOf<F2>(t + points, bp, bn, points, table, part, true);
        if (k == 2) ForwardOf<F3>(t + 2 * points, bp, bn, points, table, part, true);
    });
}

TransformedFactor::~TransformedFactor() = default;

void mul_ntt_wrapped(Limb* rp, const TransformedFactor& b, const Limb* ap, std::size_t an, const TransformShape& shape) {
    const std::size_t n = b.points();
    assert(an >= 1 && an <= n);
    const Plan plan = PlanFor(shape, n);
    // Three residues and a root table for each prime at a time.
    Memory memory((plan.primes_apart ? 5 : 4) * n, shape.arena);
    u32 *r = memory.get(), *roots = r + 3 * n;
    const u32* t = b.storage_->memory.get();
    PollStop(shape.stop);
    ThreePrimes(plan, [&](int k, const Plan& part) {
        u32* table = roots + (plan.primes_apart && k == 1 ? n : 0);
        u32* out = r + static_cast<std::size_t>(k) * n;
        if (k == 0) {
            ForwardOf<F1>(out, ap, an, n, table, part, true);
            ConvolveTransformed<F1>(out, t, n, table, part);
        } else if (k == 1) {
            ForwardOf<F2>(out, ap, an, n, table, part, true);
            ConvolveTransformed<F2>(out, t + n, n, table, part);
        } else {
            ForwardOf<F3>(out, ap, an, n, table, part, true);
            ConvolveTransformed<F3>(out, t + 2 * n, n, table, part);
        }
    });
    PollStop(shape.stop);
    RecombineWrapped(rp, n, memory.get(), plan);
}

}  // namespace veltrim::arith
