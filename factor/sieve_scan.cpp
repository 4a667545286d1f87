/*
 * Implements the block scans declared in sieve_scan.h. Each scan has a plain loop, an SSE2 version
 * and, on GCC for x86-64, AVX2 versions; the float root test also has an AVX-512 version. Each
 * public entry checks the processor with __builtin_cpu_supports on every call and runs the widest
 * version it can. Each *Versions function lists the same choices so the tests can compare their
 * outputs. TakeCandidates and FindMarkedPositions clear their output first, while the two root
 * tests only append to `found`, so the caller decides when to empty it. The root tests read whole
 * vectors from `from` rounded down to a multiple of 16, and AddLanes or AddShortLanes drop the
 * lanes outside [from, to).
 */
#include "factor/sieve_scan.h"

#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace veltrim::factor {

using u32 = std::uint32_t;

// Visits every byte, so it accepts any `size`, and pushes offsets in ascending order.
void FindCandidatesPlain(const std::uint8_t* sieve, u32 size, std::vector<u32>& candidates) {
    candidates.clear();
    for (u32 i = 0; i < size; ++i) {
        if (sieve[i] & 0x80) candidates.push_back(i);
    }
}

namespace {

// The offsets must be collected before the memset, because the refill overwrites the top bits that
// mark the candidates.
void TakeCandidatesPlain(std::uint8_t* sieve, u32 size, std::uint8_t refill, std::vector<u32>& candidates) {
    FindCandidatesPlain(sieve, size, candidates);
    std::memset(sieve, refill, size);
}

// The offsets of the set bits of `mask`, each plus `base`.
void AddSetBits(u32 mask, u32 base, std::vector<u32>& candidates) {
    // Each pass, `mask &= mask - 1` clears the lowest set bit, and ctz gives that bit's offset, so
    // offsets come out ascending. For example, mask 0b1010 with base 64 pushes 65 and then 67.
    for (; mask != 0; mask &= mask - 1) candidates.push_back(base + static_cast<u32>(__builtin_ctz(mask)));
}

void TakeCandidatesSse2(std::uint8_t* sieve, u32 size, std::uint8_t refill, std::vector<u32>& candidates) {
#if defined(__SSE2__)
    // There is no tail loop: each step reads and refills exactly 64 bytes.
    assert(size % 64 == 0);
    candidates.clear();
    const __m128i fill = _mm_set1_epi8(static_cast<char>(refill));
    for (u32 j = 0; j < size; j += 64) {
        // All four 16-byte loads are taken before any store, so the old values are still in
        // registers when the block is refilled in the same pass.
        auto* at = reinterpret_cast<__m128i*>(sieve + j);
        const __m128i v0 = _mm_loadu_si128(at), v1 = _mm_loadu_si128(at + 1);
        const __m128i v2 = _mm_loadu_si128(at + 2), v3 = _mm_loadu_si128(at + 3);
        _mm_storeu_si128(at, fill);
        _mm_storeu_si128(at + 1, fill);
        _mm_storeu_si128(at + 2, fill);
        _mm_storeu_si128(at + 3, fill);
        // movemask takes the top bit of each byte, so a zero OR over all four vectors means none
        // of the 64 bytes is a candidate, which is the common case.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3))) == 0) [[likely]] continue;
        // Each movemask gives 16 bits, bit i for byte i of its vector. Adding j, j + 16, j + 32
        // and j + 48 in that order keeps the offsets ascending.
        AddSetBits(static_cast<u32>(_mm_movemask_epi8(v0)), j, candidates);
        AddSetBits(static_cast<u32>(_mm_movemask_epi8(v1)), j + 16, candidates);
        AddSetBits(static_cast<u32>(_mm_movemask_epi8(v2)), j + 32, candidates);
        AddSetBits(static_cast<u32>(_mm_movemask_epi8(v3)), j + 48, candidates);
    }
#else
    // Without SSE2 the plain loop stands in, so a caller needs no separate check.
    TakeCandidatesPlain(sieve, size, refill, candidates);
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRIM_TAKE_CANDIDATES_AVX2 1
// The same, 128 positions at a time.
__attribute__((target("avx2"))) void TakeCandidatesAvx2(std::uint8_t* sieve, u32 size, std::uint8_t refill,
                                                        std::vector<u32>& candidates) {
    // Each step reads and refills 128 bytes with no tail, so any remainder would be neither
    // scanned nor refilled.
    assert(size % 128 == 0);
    candidates.clear();
    const __m256i fill = _mm256_set1_epi8(static_cast<char>(refill));
    for (u32 j = 0; j < size; j += 128) {
        auto* at = reinterpret_cast<__m256i*>(sieve + j);
        const __m256i v0 = _mm256_loadu_si256(at), v1 = _mm256_loadu_si256(at + 1);
        const __m256i v2 = _mm256_loadu_si256(at + 2), v3 = _mm256_loadu_si256(at + 3);
        _mm256_storeu_si256(at, fill);
        _mm256_storeu_si256(at + 1, fill);
        _mm256_storeu_si256(at + 2, fill);
        _mm256_storeu_si256(at + 3, fill);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(v0, v1), _mm256_or_si256(v2, v3));
        if (_mm256_movemask_epi8(any) == 0) [[likely]] continue;
        // The 256-bit movemask has 32 bits, one per byte. The cast to u32 keeps bit 31 when the
        // int value is negative.
        AddSetBits(static_cast<u32>(_mm256_movemask_epi8(v0)), j, candidates);
        AddSetBits(static_cast<u32>(_mm256_movemask_epi8(v1)), j + 32, candidates);
        AddSetBits(static_cast<u32>(_mm256_movemask_epi8(v2)), j + 64, candidates);
        AddSetBits(static_cast<u32>(_mm256_movemask_epi8(v3)), j + 96, candidates);
    }
}
#endif

}  // namespace

// The AVX2 path needs `size` to be a multiple of 128, while the SSE2 fallback needs only a
// multiple of 64.
void TakeCandidates(std::uint8_t* sieve, u32 size, std::uint8_t refill, std::vector<u32>& candidates) {
#if defined(VELTRIM_TAKE_CANDIDATES_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        TakeCandidatesAvx2(sieve, size, refill, candidates);
        return;
    }
#endif
    TakeCandidatesSse2(sieve, size, refill, candidates);
}

std::vector<CandidateTake> CandidateTakeVersions() {
    // The SSE2 entry is always listed; in a build without SSE2 it runs the plain loop.
    std::vector<CandidateTake> versions = {TakeCandidatesPlain, TakeCandidatesSse2};
#if defined(VELTRIM_TAKE_CANDIDATES_AVX2)
    if (__builtin_cpu_supports("avx2")) versions.push_back(TakeCandidatesAvx2);
#endif
    return versions;
}

namespace {

// For example, x = 70 reads word 2, bit 6.
bool IsMarked(const u32* marks, u32 x) { return (marks[x / 32] >> (x % 32)) & 1; }

}  // namespace

// `found` receives indices into `positions`, not the positions themselves.
void FindMarkedPositionsPlain(std::span<const u32> positions, const u32* marks, std::vector<u32>& found) {
    found.clear();
    for (u32 i = 0; i < positions.size(); ++i) {
        if (IsMarked(marks, positions[i])) [[unlikely]] found.push_back(i);
    }
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRIM_MARKED_POSITIONS_AVX2 1
// Eight positions at a time: their mark words gathered, each shifted so
// that its position's bit is the top one, read by a movemask.
__attribute__((target("avx2"))) void FindMarkedPositionsAvx2(std::span<const u32> positions, const u32* marks,
                                                             std::vector<u32>& found) {
    found.clear();
    // 31 serves both as the mask for x % 32 and as the target bit of the shift below.
    const __m256i low_bits = _mm256_set1_epi32(31);
    const u32* x = positions.data();
    const auto size = static_cast<u32>(positions.size());
    u32 i = 0;
    for (; i + 8 <= size; i += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
        // The gather loads marks[x >> 5] for each of the eight lanes, with scale 4 for 32-bit
        // words. After the shift by 5 every index is below 2^27, so it stays non-negative as a
        // signed lane.
        const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(marks), _mm256_srli_epi32(at, 5), 4);
        // Shifting left by 31 - (x & 31) moves bit x % 32 into bit 31. For example, x = 70 has bit
        // 6, which a shift of 25 moves into bit 31.
        const __m256i top = _mm256_sllv_epi32(words, _mm256_sub_epi32(low_bits, _mm256_and_si256(at, low_bits)));
        // movemask_ps reads bit 31 of each 32-bit lane, which gives an 8-bit mask of the marked
        // lanes; ctz adds each lane number to i.
        for (auto lanes = static_cast<u32>(_mm256_movemask_ps(_mm256_castsi256_ps(top))); lanes != 0;
             lanes &= lanes - 1) [[unlikely]] {
            found.push_back(i + static_cast<u32>(__builtin_ctz(lanes)));
        }
    }
    // This tail handles the fewer than eight positions left over, one at a time.
    for (; i < size; ++i) {
        if (IsMarked(marks, x[i])) found.push_back(i);
    }
}
#endif

}  // namespace

void FindMarkedPositions(std::span<const u32> positions, const u32* marks, std::vector<u32>& found) {
#if defined(VELTRIM_MARKED_POSITIONS_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        FindMarkedPositionsAvx2(positions, marks, found);
        return;
    }
#endif
    FindMarkedPositionsPlain(positions, marks, found);
}

std::vector<MarkedPositionScan> MarkedPositionScanVersions() {
    std::vector<MarkedPositionScan> versions = {FindMarkedPositionsPlain};
#if defined(VELTRIM_MARKED_POSITIONS_AVX2)
    if (__builtin_cpu_supports("avx2")) versions.push_back(FindMarkedPositionsAvx2);
#endif
    return versions;
}

// Appends without clearing, in ascending k. A prime stored as 0 stands for one above 2^20.
void FindPrimesAtRootsPlain(u32 position, const float* primes, const u32* roots1, const u32* roots2, u32 from,
                            u32 to, std::vector<u32>& found) {
    for (u32 k = from; k < to; ++k) {
        const auto p = static_cast<u32>(primes[k]);
        // For p = 0 this avoids the division. Since position < 2^20 is below every such prime, the
        // position is its own remainder.
        const u32 at = p == 0 ? position : position % p;
        if (at == roots1[k] || at == roots2[k]) found.push_back(k);
    }
}

float FloatInverse(u32 p) {
    assert(p >= 2 && p <= kRootTestBound);
    // (1 + 2^-21) / p rounded to a float is above 1/p by a factor of at
    // least 1 + 2^-22, and its product with x, rounded too, still above
    // x / p: the truncation is never below floor(x / p).  The product is
    // at most (x / p) (1 + 2^-20.6), less than x / p + 1 for x / p < 2^19,
    // so the truncation is at most one more.
    return static_cast<float>((1.0 + 0x1p-21) / p);
}

namespace {

// The lanes set in `lanes` (bit l for prime k + l) whose primes are in
// [from, to).
// Read by their set bits: a hit is one lane or two of the eight or sixteen.
void AddLanes(int lanes, u32 k, u32 from, u32 to, std::vector<u32>& found) {
    // Lanes outside [from, to) come from reading whole aligned vectors. For example, with from =
    // 21 the loop starts at k = 16, so hits at 16 to 20 are dropped here.
    for (auto bits = static_cast<u32>(lanes); bits != 0; bits &= bits - 1) {
        const u32 at = k + static_cast<u32>(__builtin_ctz(bits));
        if (at >= from && at < to) found.push_back(at);
    }
}

// Four primes at a time: x - p floor(x FloatInverse(p)) is exact in floats
// (every term an integer below 2^21) and in [-p, p), so one conditional
// addition of p leaves x mod p.
void FindPrimesAtRootsSse2(u32 position, const float* primes, const float* inverses, const u32* roots1,
                           const u32* roots2, u32 from, u32 to, std::vector<u32>& found) {
#if defined(__SSE2__)
    // position < 2^20 fits in a float's 24-bit mantissa, so the conversion is exact.
    const __m128 x = _mm_set1_ps(static_cast<float>(position));
    const __m128 zero = _mm_setzero_ps();
    for (u32 k = from & ~(kRootTestLanes - 1); k < to; k += 4) {
        const __m128 p = _mm_loadu_ps(primes + k);
        // The quotient is floor(x / p) or one more. For a lane with p and inverse both 0, q is 0,
        // so r stays x and the position itself is compared, as in the plain version.
        const __m128 q = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(x, _mm_loadu_ps(inverses + k))));
        __m128 r = _mm_sub_ps(x, _mm_mul_ps(q, p));
        // cmplt gives all-ones only where r < 0, so p is added only there. For example, x = 20, p
        // = 7, q = 3 gives r = -1, and adding 7 gives 6 = 20 mod 7.
        r = _mm_add_ps(r, _mm_and_ps(_mm_cmplt_ps(r, zero), p));
        const __m128i at = _mm_cvttps_epi32(r);
        // cmpeq fills a matching 32-bit lane with ones, so movemask_ps gives one bit per prime.
        const __m128i hit =
            _mm_or_si128(_mm_cmpeq_epi32(at, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roots1 + k))),
                         _mm_cmpeq_epi32(at, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roots2 + k))));
        const int lanes = _mm_movemask_ps(_mm_castsi128_ps(hit));
        if (lanes != 0) [[unlikely]] AddLanes(lanes, k, from, to, found);
    }
#else
    (void)inverses;
    // The plain loop divides directly and has no use for the inverses.
    FindPrimesAtRootsPlain(position, primes, roots1, roots2, from, to, found);
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRIM_ROOT_TEST_AVX2 1
// The same, eight primes at a time.
__attribute__((target("avx2"))) void FindPrimesAtRootsAvx2(u32 position, const float* primes,
                                                           const float* inverses, const u32* roots1,
                                                           const u32* roots2, u32 from, u32 to,
                                                           std::vector<u32>& found) {
    const __m256 x = _mm256_set1_ps(static_cast<float>(position));
    const __m256 zero = _mm256_setzero_ps();
    // Starting from a multiple of 16 and stepping by 8 keeps every load inside the padding that
    // the header describes.
    for (u32 k = from & ~(kRootTestLanes - 1); k < to; k += 8) {
        const __m256 p = _mm256_loadu_ps(primes + k);
        const __m256 q = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_mul_ps(x, _mm256_loadu_ps(inverses + k))));
        __m256 r = _mm256_sub_ps(x, _mm256_mul_ps(q, p));
        // Ordered, quiet less-than: a lane is added only where r is negative.
        r = _mm256_add_ps(r, _mm256_and_ps(_mm256_cmp_ps(r, zero, _CMP_LT_OQ), p));
        const __m256i at = _mm256_cvttps_epi32(r);
        const __m256i hit = _mm256_or_si256(
            _mm256_cmpeq_epi32(at, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(roots1 + k))),
            _mm256_cmpeq_epi32(at, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(roots2 + k))));
        const int lanes = _mm256_movemask_ps(_mm256_castsi256_ps(hit));
        if (lanes != 0) [[unlikely]] AddLanes(lanes, k, from, to, found);
    }
}
// The same, sixteen primes at a time.
__attribute__((target("avx512f"))) void FindPrimesAtRootsAvx512(u32 position, const float* primes,
                                                                const float* inverses, const u32* roots1,
                                                                const u32* roots2, u32 from, u32 to,
                                                                std::vector<u32>& found) {
    // The conversions in their zero-masked forms, all lanes kept: the plain
    // ones start from an undefined vector, which GCC 12 warns of.
    constexpr __mmask16 kAll = 0xFFFF;
    const __m512 x = _mm512_set1_ps(static_cast<float>(position));
    const __m512 zero = _mm512_setzero_ps();
    for (u32 k = from & ~(kRootTestLanes - 1); k < to; k += 16) {
        const __m512 p = _mm512_loadu_ps(primes + k);
        const __m512 q = _mm512_maskz_cvtepi32_ps(
            kAll, _mm512_maskz_cvttps_epi32(kAll, _mm512_mul_ps(x, _mm512_loadu_ps(inverses + k))));
        __m512 r = _mm512_sub_ps(x, _mm512_mul_ps(q, p));
        // The masked add gives r + p only in lanes where r < 0; the other lanes keep r.
        r = _mm512_mask_add_ps(r, _mm512_cmp_ps_mask(r, zero, _CMP_LT_OQ), r, p);
        const __m512i at = _mm512_maskz_cvttps_epi32(kAll, r);
        // The AVX-512 compares return a 16-bit lane mask directly, so no movemask is needed.
        const int lanes = _mm512_cmpeq_epi32_mask(at, _mm512_loadu_si512(roots1 + k)) |
                          _mm512_cmpeq_epi32_mask(at, _mm512_loadu_si512(roots2 + k));
        if (lanes != 0) [[unlikely]] AddLanes(lanes, k, from, to, found);
    }
}
#endif

using u16 = std::uint16_t;

// AddLanes for a byte mask of 16-bit lanes, two bits per lane: every other
// bit, one per lane.
void AddShortLanes(int byte_lanes, u32 k, u32 from, u32 to, std::vector<u32>& found) {
    // Each matching 16-bit lane sets both of its bytes' bits. Masking with 0x55555555 keeps the
    // lower bit of each pair, and halving ctz gives the lane. For example, lane 3 sets bits 6 and
    // 7; bit 6 is kept, and 6 / 2 = 3.
    for (auto bits = static_cast<u32>(byte_lanes) & 0x55555555u; bits != 0; bits &= bits - 1) {
        const u32 at = k + static_cast<u32>(__builtin_ctz(bits)) / 2;
        if (at >= from && at < to) found.push_back(at);
    }
}

// The reciprocals are unused here; each remainder comes from a hardware division.
void FindPrimesAtShortRootsPlain(u32 position, const u16* primes, const u16*, const u16* roots1,
                                 const u16* roots2, u32 from, u32 to, std::vector<u32>& found) {
    for (u32 k = from; k < to; ++k) {
        const u32 at = position % primes[k];
        if (at == roots1[k] || at == roots2[k]) found.push_back(k);
    }
}

// x - p floor(x r / 2^16), r = floor(2^16 / p), is x mod p or that plus p
// for x < 2^15 (the quotient is less than x / 2^16 < 1/2 short), and below
// 2^16; p is taken off where the saturated p - (x mod p) is 0.  The
// 16-bit comparisons give two mask bits per lane.
void FindPrimesAtShortRootsSse2(u32 position, const u16* primes, const u16* reciprocals, const u16* roots1,
                                const u16* roots2, u32 from, u32 to, std::vector<u32>& found) {
#if defined(__SSE2__)
    // position < 2^15 fits a signed 16-bit lane unchanged.
    assert(position < kShortRootBound);
    const __m128i x = _mm_set1_epi16(static_cast<short>(position));
    const __m128i zero = _mm_setzero_si128();
    for (u32 k = from & ~(kRootTestLanes - 1); k < to; k += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(primes + k));
        // The high half of the 16-bit product is floor(x r / 2^16). For x = 20, p = 7, r = 9362:
        // 187240 >> 16 = 2.
        const __m128i q = _mm_mulhi_epu16(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(reciprocals + k)));
        // The low half of q p is exact, since q p ≤ x < 2^16. For the example above this gives 20
        // - 14 = 6.
        __m128i r = _mm_sub_epi16(x, _mm_mullo_epi16(q, p));
        // The saturating subtraction p - r is 0 exactly where r ≥ p, and only there does the
        // compare select p to subtract. For r = 6, p = 7 it is 1, so r is kept.
        r = _mm_sub_epi16(r, _mm_and_si128(_mm_cmpeq_epi16(_mm_subs_epu16(p, r), zero), p));
        const __m128i hit =
            _mm_or_si128(_mm_cmpeq_epi16(r, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roots1 + k))),
                         _mm_cmpeq_epi16(r, _mm_loadu_si128(reinterpret_cast<const __m128i*>(roots2 + k))));
        // There are two mask bits per 16-bit lane, which AddShortLanes halves.
        const int lanes = _mm_movemask_epi8(hit);
        if (lanes != 0) [[unlikely]] AddShortLanes(lanes, k, from, to, found);
    }
#else
    FindPrimesAtShortRootsPlain(position, primes, reciprocals, roots1, roots2, from, to, found);
#endif
}

#if defined(VELTRIM_ROOT_TEST_AVX2)
// The same, sixteen primes at a time.
__attribute__((target("avx2"))) void FindPrimesAtShortRootsAvx2(u32 position, const u16* primes,
                                                                const u16* reciprocals, const u16* roots1,
                                                                const u16* roots2, u32 from, u32 to,
                                                                std::vector<u32>& found) {
    assert(position < kShortRootBound);
    const __m256i x = _mm256_set1_epi16(static_cast<short>(position));
    // The loop reads sixteen lanes per step from a start that is a multiple of 16.
    for (u32 k = from & ~(kRootTestLanes - 1); k < to; k += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(primes + k));
        const __m256i q =
            _mm256_mulhi_epu16(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reciprocals + k)));
        __m256i r = _mm256_sub_epi16(x, _mm256_mullo_epi16(q, p));
        // For r = 9, p = 7 the minimum is 2. For r = 6, 6 - 7 wraps to 65535, so 6 is kept.
        r = _mm256_min_epu16(r, _mm256_sub_epi16(r, p));  // r - p wraps above r where r < p
        const __m256i hit = _mm256_or_si256(
            _mm256_cmpeq_epi16(r, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(roots1 + k))),
            _mm256_cmpeq_epi16(r, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(roots2 + k))));
        const int lanes = _mm256_movemask_epi8(hit);
        if (lanes != 0) [[unlikely]] AddShortLanes(lanes, k, from, to, found);
    }
}
#endif

}  // namespace

// Runs the AVX2 version where the processor has it, otherwise the SSE2 one, which itself falls
// back to the plain loop.
void FindPrimesAtShortRoots(u32 position, const u16* primes, const u16* reciprocals, const u16* roots1,
                            const u16* roots2, u32 from, u32 to, std::vector<u32>& found) {
#if defined(VELTRIM_ROOT_TEST_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        FindPrimesAtShortRootsAvx2(position, primes, reciprocals, roots1, roots2, from, to, found);
        return;
    }
#endif
    FindPrimesAtShortRootsSse2(position, primes, reciprocals, roots1, roots2, from, to, found);
}

std::vector<ShortRootTest> ShortRootTestVersions() {
    std::vector<ShortRootTest> versions = {FindPrimesAtShortRootsPlain, FindPrimesAtShortRootsSse2};
#if defined(VELTRIM_ROOT_TEST_AVX2)
    if (__builtin_cpu_supports("avx2")) versions.push_back(FindPrimesAtShortRootsAvx2);
#endif
    return versions;
}

void FindPrimesAtRoots(u32 position, const float* primes, const float* inverses, const u32* roots1,
                       const u32* roots2, u32 from, u32 to, std::vector<u32>& found) {
    // The same bound as kRootTestBound, past which FloatInverse no longer keeps the quotient
    // within one.
    assert(position < (u32{1} << 20));
#if defined(VELTRIM_ROOT_TEST_AVX2)
    // AVX-512 is tried first, so it covers sixteen primes per step where it is available.
    if (__builtin_cpu_supports("avx512f")) {
        FindPrimesAtRootsAvx512(position, primes, inverses, roots1, roots2, from, to, found);
        return;
    }
    if (__builtin_cpu_supports("avx2")) {
        FindPrimesAtRootsAvx2(position, primes, inverses, roots1, roots2, from, to, found);
        return;
    }
#endif
    FindPrimesAtRootsSse2(position, primes, inverses, roots1, roots2, from, to, found);
}

std::vector<RootTest> RootTestVersions() {
    // FindPrimesAtRootsPlain takes no inverses, so it does not fit RootTest. The SSE2 version is
    // the baseline here instead.
    std::vector<RootTest> versions = {FindPrimesAtRootsSse2};
#if defined(VELTRIM_ROOT_TEST_AVX2)
    if (__builtin_cpu_supports("avx2")) versions.push_back(FindPrimesAtRootsAvx2);
    if (__builtin_cpu_supports("avx512f")) versions.push_back(FindPrimesAtRootsAvx512);
#endif
    return versions;
}

}  // namespace veltrim::factor
