// The set-up of the sieve for a new A = q_1 ... q_s, modulo every prime p
// of the factor base: A^-1, 2 B_l A^-1 for the Gray-code steps, and the two
// roots of the first polynomial.  Run once per A over the whole base, it is
// bound by its modular multiplications; the AVX2 version does them four
// primes at a time in doubles, and has a plain twin that the tests hold it
// to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "factor/wide.h"

namespace veltrim::factor {

// a^-1 mod p for p > 1 prime to a (0 for a multiple of p): the extended
// Euclidean algorithm, the coefficient of a kept in [0, p) by tracking it
// with its sign folded in.
u64 InverseModPrime(u64 a, u64 p);

// Arithmetic modulo an odd prime p < 2^32 without a division: x mod p for
// x < 2^64 from q = floor(x r / 2^64), r = floor(2^64 / p), which is
// floor(x / p) or one less.
struct WordModulus {
    u64 p;
    u64 r;
    u64 Reduce(u64 x) const {
        const u64 q = static_cast<u64>((static_cast<u128>(x) * r) >> 64);
        const u64 rest = x - q * p;
        return rest >= p ? rest - p : rest;
    }
    u64 Mul(u64 a, u64 b) const { return Reduce(a * b); }  // a, b < p
    u64 Pow(u64 a, u64 e) const {  // a < p
        u64 result = 1;
        for (; e != 0; e >>= 1, a = Mul(a, a)) {
            if (e & 1) result = Mul(result, a);
        }
        return result;
    }
};

// What the set-up reads: per base prime k its value, floor(2^64 / p_k), a
// root t_k of k n and whether it is skipped (no roots for this A: its
// ainv2b entries are 0 and its roots are left as they were); the primes q_l
// of A (below 2^26) with their gamma_l < q_l, B_l = gamma_l (A / q_l); and
// the offset M of the interval.
struct RootSetUpInput {
    const std::uint32_t* primes;
    const u64* reciprocals;
    const std::uint32_t* roots;
    const std::uint8_t* skip;
    std::span<const u64> q_values, gammas;
    u64 m;
};

// What it writes, for k in [from, to) not skipped: roots1[k] and roots2[k]
// = (+-t_k - B) A^-1 + M mod p_k, and ainv2b[l * stride + k] = 2 B_l A^-1
// mod p_k.
struct RootSetUpOutput {
    std::uint32_t* roots1;
    std::uint32_t* roots2;
    std::uint32_t* ainv2b;
    std::size_t stride;
};

// The primes [from, to) of the base, all above 2 and below 2^26.
void SetUpRoots(const RootSetUpInput& in, std::size_t from, std::size_t to, const RootSetUpOutput& out);

// The versions SetUpRoots chooses from that this processor runs, for the
// tests: one prime at a time in words, four at a time in doubles (AVX2).
using RootSetUp = void (*)(const RootSetUpInput& in, std::size_t from, std::size_t to,
                           const RootSetUpOutput& out);
std::vector<RootSetUp> RootSetUpVersions();

}  // namespace veltrim::factor
