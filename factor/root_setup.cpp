#include "factor/root_setup.h"

#include <algorithm>
#include <cassert>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace veltrim::factor {

using u32 = std::uint32_t;

u64 InverseModPrime(u64 a, u64 p) {
    assert((p >> 32) == 0);
    u32 r0 = static_cast<u32>(p), r1 = static_cast<u32>(a % p);  // 32-bit divisions: the quicker kind
    std::int64_t t0 = 0, t1 = 1;
    while (r1 != 0) {
        const u32 q = r0 / r1;
        u32 r2 = r0 - q * r1;
        r0 = r1;
        r1 = r2;
        std::int64_t t2 = t0 - q * t1;
        t0 = t1;
        t1 = t2;
    }
    return static_cast<u64>(t0 < 0 ? t0 + static_cast<std::int64_t>(p) : t0);
}

namespace {

// The most primes in an A that the vector version takes (more go to the
// plain one): far beyond the 12 or so of the largest numbers.
constexpr std::size_t kMaxQs = 24;

// In words, one prime at a time.  A / q_l comes from the products of the q
// before and after it, B_l = gamma_l (A / q_l), B (still the sum of the
// B_l, not negative).  None of the multiplications is spared where it can
// be: above the largest q_l (most of the base) the q_l and gamma_l (gamma_l
// < q_l) are their own remainders (kReduce false), and the additions are
// brought below p by a comparison, not a division.  A^-1 comes from the
// extended Euclidean algorithm, whose divisions run beside the products of
// other primes, where a^(p - 2) would add some 70.
template <bool kReduce>
void SetUpRootsWords(const RootSetUpInput& in, std::size_t from, std::size_t to, const RootSetUpOutput& out) {
    const std::size_t s = in.q_values.size();
    u64 before[kMaxQs + 1];  // product of the q before q_l
    u64 q_mod[kMaxQs + 1];   // q_l mod p
    std::vector<u64> spill;  // room for more qs than that
    u64* before_at = before;
    u64* q_mod_at = q_mod;
    if (s > kMaxQs) {
        spill.resize(2 * s);
        before_at = spill.data();
        q_mod_at = spill.data() + s;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (in.skip[i]) {
            for (std::size_t l = 0; l < s; ++l) out.ainv2b[l * out.stride + i] = 0;
            continue;
        }
        const WordModulus mod{in.primes[i], in.reciprocals[i]};
        const u64 p = mod.p;
        u64 product = 1;
        for (std::size_t l = 0; l < s; ++l) {
            before_at[l] = product;
            q_mod_at[l] = kReduce ? mod.Reduce(in.q_values[l]) : in.q_values[l];
            product = mod.Mul(product, q_mod_at[l]);
        }
        const u64 ainv = InverseModPrime(product, p);
        u64 after = 1, b_mod = 0;
        for (std::size_t l = s; l-- > 0;) {
            const u64 gamma = kReduce ? mod.Reduce(in.gammas[l]) : in.gammas[l];
            const u64 b_l = mod.Mul(gamma, mod.Mul(before_at[l], after));
            after = mod.Mul(after, q_mod_at[l]);
            // x - p wraps past x when x < p: the smaller is x mod p.
            b_mod = std::min(b_mod + b_l, b_mod + b_l - p);
            out.ainv2b[l * out.stride + i] = static_cast<u32>(mod.Mul(std::min(2 * b_l, 2 * b_l - p), ainv));
        }
        const u64 t = in.roots[i];
        out.roots1[i] = static_cast<u32>(mod.Reduce(mod.Mul(std::min(t - b_mod, t + p - b_mod), ainv) + in.m));
        out.roots2[i] = static_cast<u32>(mod.Reduce(mod.Mul(mod.Reduce(2 * p - t - b_mod), ainv) + in.m));
    }
}

void SetUpRootsPlain(const RootSetUpInput& in, std::size_t from, std::size_t to, const RootSetUpOutput& out) {
    const u64 largest_q = *std::max_element(in.q_values.begin(), in.q_values.end());
    std::size_t split = from;
    while (split < to && in.primes[split] <= largest_q) ++split;
    SetUpRootsWords<true>(in, from, split, out);
    SetUpRootsWords<false>(in, split, to, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRIM_ROOT_SETUP_AVX2 1

// Residues modulo four primes p < 2^26 in doubles: every product of two
// is below 2^52, exact, and so is the product of p and a quotient that
// the rounded inverse of p leaves at most one off.
struct DoubleModulus {
    __m256d p, inverse;

    // x mod p for whole x in [0, 2^52).  The quotient is x / p rounded to
    // the nearest whole number, not down: x / p is never a half (p is odd),
    // and the rounded inverse moves x times it by less than 1 / p, so x - q p
    // is in [-p / 2 - 1, p / 2 + 1], and a single addition of p where it is
    // negative brings it into [0, p).
    __attribute__((target("avx2"))) __m256d Reduce(__m256d x) const {
        const __m256d q =
            _mm256_round_pd(_mm256_mul_pd(x, inverse), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const __m256d r = _mm256_sub_pd(x, _mm256_mul_pd(q, p));
        return _mm256_add_pd(r, _mm256_and_pd(_mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_LT_OQ), p));
    }
    __attribute__((target("avx2"))) __m256d Mul(__m256d a, __m256d b) const { return Reduce(_mm256_mul_pd(a, b)); }
    // a + b mod p for a, b in [0, p].
    __attribute__((target("avx2"))) __m256d Add(__m256d a, __m256d b) const {
        const __m256d sum = _mm256_add_pd(a, b);
        return _mm256_sub_pd(sum, _mm256_and_pd(_mm256_cmp_pd(sum, p, _CMP_GE_OQ), p));
    }
};

__attribute__((target("avx2"))) void SetUpRootsAvx2(const RootSetUpInput& in, std::size_t from, std::size_t to,
                                                     const RootSetUpOutput& out) {
    const std::size_t s = in.q_values.size();
    if (s > kMaxQs) {
        SetUpRootsPlain(in, from, to, out);
        return;
    }
    __m256d q_values[kMaxQs], gammas[kMaxQs], before[kMaxQs], q_mod[kMaxQs];
    for (std::size_t l = 0; l < s; ++l) {
        q_values[l] = _mm256_set1_pd(static_cast<double>(in.q_values[l]));
        gammas[l] = _mm256_set1_pd(static_cast<double>(in.gammas[l]));
    }
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d m = _mm256_set1_pd(static_cast<double>(in.m));
    std::size_t i = from;
    for (; i + 4 <= to; i += 4) {
        u32 skip_bytes;
        __builtin_memcpy(&skip_bytes, in.skip + i, 4);
        if (skip_bytes == 0x01010101u) {
            for (std::size_t l = 0; l < s; ++l) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out.ainv2b + l * out.stride + i), _mm_setzero_si128());
            }
            continue;
        }
        // All ones in the lanes of skipped primes.
        const __m128i skipped = _mm_cmpgt_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(skip_bytes))),
                                                _mm_setzero_si128());
        const __m128i primes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.primes + i));
        const __m256d p = _mm256_cvtepi32_pd(primes);
        const DoubleModulus mod{p, _mm256_div_pd(one, p)};
        __m256d product = one;
        for (std::size_t l = 0; l < s; ++l) {
            before[l] = product;
            q_mod[l] = mod.Reduce(q_values[l]);
            product = mod.Mul(product, q_mod[l]);
        }
        // A^-1 one prime at a time, as the plain version finds it.
        alignas(32) double products[4];
        _mm256_store_pd(products, product);
        const __m256d ainv = _mm256_setr_pd(
            static_cast<double>(InverseModPrime(static_cast<u64>(products[0]), in.primes[i])),
            static_cast<double>(InverseModPrime(static_cast<u64>(products[1]), in.primes[i + 1])),
            static_cast<double>(InverseModPrime(static_cast<u64>(products[2]), in.primes[i + 2])),
            static_cast<double>(InverseModPrime(static_cast<u64>(products[3]), in.primes[i + 3])));
        __m256d after = one, b_mod = _mm256_setzero_pd();
        for (std::size_t l = s; l-- > 0;) {
            const __m256d b_l = mod.Mul(mod.Reduce(gammas[l]), mod.Mul(before[l], after));
            after = mod.Mul(after, q_mod[l]);
            b_mod = mod.Add(b_mod, b_l);
            const __m128i entry = _mm256_cvtpd_epi32(mod.Mul(mod.Add(b_l, b_l), ainv));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out.ainv2b + l * out.stride + i),
                             _mm_andnot_si128(skipped, entry));
        }
        // t - B and -t - B, brought into [0, p) (t, B < p).
        const __m256d t = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in.roots + i)));
        const __m256d minus_b = _mm256_sub_pd(p, b_mod);  // in (0, p]
        const __m256d plus_root = mod.Add(t, minus_b);
        const __m256d minus_root = mod.Add(_mm256_sub_pd(p, t), minus_b);
        const __m128i root1 = _mm256_cvtpd_epi32(mod.Reduce(_mm256_add_pd(mod.Mul(plus_root, ainv), m)));
        const __m128i root2 = _mm256_cvtpd_epi32(mod.Reduce(_mm256_add_pd(mod.Mul(minus_root, ainv), m)));
        auto* roots1 = reinterpret_cast<__m128i*>(out.roots1 + i);
        auto* roots2 = reinterpret_cast<__m128i*>(out.roots2 + i);
        _mm_storeu_si128(roots1, _mm_blendv_epi8(root1, _mm_loadu_si128(roots1), skipped));
        _mm_storeu_si128(roots2, _mm_blendv_epi8(root2, _mm_loadu_si128(roots2), skipped));
    }
    SetUpRootsPlain(in, i, to, out);
}
#endif

}  // namespace

void SetUpRoots(const RootSetUpInput& in, std::size_t from, std::size_t to, const RootSetUpOutput& out) {
    assert(from >= 2 || from == to);
    assert(from == to || in.primes[to - 1] < (u32{1} << 26));
#if defined(VELTRIM_ROOT_SETUP_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        SetUpRootsAvx2(in, from, to, out);
        return;
    }
#endif
    SetUpRootsPlain(in, from, to, out);
}

std::vector<RootSetUp> RootSetUpVersions() {
    std::vector<RootSetUp> versions = {SetUpRootsPlain};
#if defined(VELTRIM_ROOT_SETUP_AVX2)
    if (__builtin_cpu_supports("avx2")) versions.push_back(SetUpRootsAvx2);
#endif
    return versions;
}

}  // namespace veltrim::factor
