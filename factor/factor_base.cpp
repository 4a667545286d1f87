#include "factor/factor_base.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "factor/prime_test.h"
#include "factor/root_setup.h"
#include "factor/small_primes.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;

// The rows, by the bits of k n: a larger factor base finds more relations
// per polynomial but needs more of them and a larger matrix; a longer
// interval makes the values larger, a shorter one spends more on changing
// polynomials.  Up to about 65 digits (218 bits) the interval is one
// block, whose large primes are found by their roots; from 220 bits, where
// two large primes are kept, several blocks with a list of the large
// primes' hits.  The measurements that chose each row are in
// bench/factor/NOTES.md.
constexpr Parameters kTable[] = {
    {64, 60, 1, 50, 4},        {82, 80, 1, 50, 4},        {94, 190, 1, 50, 4},       {115, 300, 1, 40, 4},
    {128, 440, 1, 80, 4},      {150, 900, 1, 80, 6},
    {170, 2200, 1, 180, 11.5}, {190, 4800, 1, 250, 11.5}, {205, 6800, 1, 300, 11.5}, {218, 8700, 1, 300, 11.5},
    {220, 12000, 4, 100, 11},  {235, 14000, 6, 100, 11},  {250, 22000, 8, 100, 11},  {270, 35000, 10, 100, 11},
    {290, 50000, 12, 100, 11}, {340, 90000, 16, 100, 11},
    {380, 130000, 20, 100, 11}, {420, 180000, 24, 100, 11},
};

constexpr bool IntervalsFitTheRootTest() {
    for (const Parameters& row : kTable) {
        if (row.blocks < 1 || row.blocks * kBlockBytes > kMaxInterval) return false;
    }
    return true;
}
static_assert(IntervalsFitTheRootTest());


// x mod p for the p of `mod`, word by word from the top in its
// division-free arithmetic.
u64 RemainderOf(const Wide& x, const WordModulus& mod) {
    const u64 p = mod.p;
    const u64 word_mod = mod.Reduce(~u64{0}) + 1;  // 2^64 mod p, or p
    u64 r = 0;
    for (int i = x.Size(); i-- > 0;) {
        r = mod.Mul(r, word_mod == p ? 0 : word_mod) + mod.Reduce(x.w[i]);
        if (r >= p) r -= p;
    }
    return r;
}

// A square root of a quadratic residue a modulo an odd prime p
// (Tonelli-Shanks), in the division-free arithmetic of `mod`.
u64 SqrtModPrime(u64 a, const WordModulus& mod) {
    const u64 p = mod.p;
    a = mod.Reduce(a);
    if (a == 0) return 0;
    if (p % 4 == 3) return mod.Pow(a, (p + 1) / 4);
    if (p % 8 == 5) {
        // Atkin: with v = (2 a)^((p - 5) / 8) and i = 2 a v^2 (a square
        // root of -1), a v (i - 1) squares to a.
        const u64 two_a = mod.Reduce(2 * a);
        const u64 v = mod.Pow(two_a, (p - 5) / 8);
        const u64 i = mod.Mul(two_a, mod.Mul(v, v));
        return mod.Mul(mod.Mul(a, v), i - 1);  // i is not 0
    }
    u64 q = p - 1;
    int s = 0;
    while (q % 2 == 0) {
        q /= 2;
        ++s;
    }
    u64 z = 2;
    while (JacobiWord(z, p) != -1) ++z;
    // r = a^((q + 1) / 2) and t = a^q from one power.
    const u64 half = mod.Pow(a, (q - 1) / 2);
    u64 c = mod.Pow(z, q), r = mod.Mul(half, a), t = mod.Mul(half, r);
    int m = s;
    while (t != 1) {
        int i = 0;
        u64 t2 = t;
        while (t2 != 1) {
            t2 = mod.Mul(t2, t2);
            ++i;
        }
        u64 b = c;
        for (int j = 0; j < m - i - 1; ++j) b = mod.Mul(b, b);
        r = mod.Mul(r, b);
        c = mod.Mul(b, b);
        t = mod.Mul(t, c);
        m = i;
    }
    return r;
}

// The primes below kTablePrimesBound, computed by the compiler: those of
// the multiplier and of the factor bases of up to about 280 primes (about
// half the primes have k n as a square).
constexpr u32 kTablePrimesBound = 4096;
constexpr std::array<u32, 564> kTablePrimes = PrimeTable<u32, kTablePrimesBound, 564>();
static_assert(kTablePrimes.back() == 4093);

// The odd primes of the multipliers, and which residues are nonzero squares
// modulo each (bit x of kSquaresModSmall[i] for x a square modulo
// kSmallPrimes[i]).
constexpr u32 kSmallPrimes[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73};
constexpr std::array<u128, std::size(kSmallPrimes)> SquaresModSmall() {
    std::array<u128, std::size(kSmallPrimes)> masks{};
    for (std::size_t i = 0; i < masks.size(); ++i) {
        for (u32 x = 1; x < kSmallPrimes[i]; ++x) masks[i] |= u128{1} << (x * x % kSmallPrimes[i]);
    }
    return masks;
}
constexpr std::array<u128, std::size(kSmallPrimes)> kSquaresModSmall = SquaresModSmall();

}  // namespace

Parameters ChooseParameters(int bits) {
    if (bits <= kTable[0].bits) return kTable[0];
    for (std::size_t i = 1; i < std::size(kTable); ++i) {
        if (bits <= kTable[i].bits) {
            const Parameters& a = kTable[i - 1];
            const Parameters& b = kTable[i];
            const double t = static_cast<double>(bits - a.bits) / (b.bits - a.bits);
            // In doubles: a column may fall from one row to the next.
            const auto between = [t](double from, double to) { return from + t * (to - from); };
            Parameters p = b;
            p.base_size = static_cast<u32>(between(a.base_size, b.base_size));
            p.large_prime_multiple = static_cast<u32>(between(a.large_prime_multiple, b.large_prime_multiple));
            p.slack = between(a.slack, b.slack);
            p.blocks = t < 0.5 ? a.blocks : b.blocks;
            return p;
        }
    }
    return kTable[std::size(kTable) - 1];
}

std::vector<int> ParameterRowBits() {
    std::vector<int> bits;
    for (const Parameters& row : kTable) bits.push_back(row.bits);
    return bits;
}

std::vector<u32> OddPrimesBelow(u32 bound) {
    if (bound <= kTablePrimesBound) {
        return {kTablePrimes.begin() + 1, std::lower_bound(kTablePrimes.begin() + 1, kTablePrimes.end(), bound)};
    }
    return PrimesBelow(bound, 3);
}

// The Knuth-Schroeppel multiplier: the odd squarefree k below 75 that
// maximises the expected contribution of the small primes to k n's values,
// less half of log k for the larger values.
//
// (k n / p) = (k / p) (n / p): the symbols of n and of the odd primes q up
// to 73 are found once per p, the latter by reciprocity from p mod q, and
// each k's from those of its prime factors.
u32 ChooseMultiplier(const Wide& n, const std::vector<u32>& primes) {
    static constexpr u32 kCandidates[] = {1,  3,  5,  7,  11, 13, 15, 17, 19, 21, 23, 29, 31,
                                          33, 35, 37, 39, 41, 43, 47, 51, 53, 55, 57, 59, 61,
                                          65, 67, 69, 71, 73};
    constexpr std::size_t kCounted = 100;
    const std::size_t counted = std::min(primes.size(), kCounted);
    // Per counted prime p: log p / p where p divides k n, 2 log p / (p - 1)
    // where k n is a nonzero square modulo p, and the symbols that decide it.
    struct PrimeTerms {
        u32 p;
        bool divides_n;
        int n_symbol;
        u32 divides_small;     // bit i: p is kSmallPrimes[i]
        u32 nonresidue_small;  // bit i: (kSmallPrimes[i] / p) = -1
        double divides_term, residue_term;
    };
    std::vector<PrimeTerms> terms(counted);
    for (std::size_t j = 0; j < counted; ++j) {
        PrimeTerms& t = terms[j];
        t.p = primes[j];
        const u64 r = Remainder(n, t.p);
        t.divides_n = r == 0;
        t.n_symbol = JacobiWord(r, t.p);
        t.divides_small = t.nonresidue_small = 0;
        for (std::size_t i = 0; i < std::size(kSmallPrimes); ++i) {
            if (kSmallPrimes[i] == t.p) {
                t.divides_small |= 1u << i;
            } else if ((((kSquaresModSmall[i] >> (t.p % kSmallPrimes[i])) & 1) != 0) ==
                       ((t.p & 3) == 3 && (kSmallPrimes[i] & 3) == 3)) {
                // (q / p) = (p / q), negated when p and q are both 3 mod 4:
                // -1 when p is a square modulo q exactly when it is negated.
                t.nonresidue_small |= 1u << i;
            }
        }
        const double log_p = std::log(static_cast<double>(t.p));
        t.divides_term = log_p / t.p;
        t.residue_term = 2.0 * log_p / (t.p - 1);
    }
    u32 best = 1;
    double best_score = -1e30;
    for (u32 k : kCandidates) {
        u32 factors = 0;  // bit i: kSmallPrimes[i] divides k
        for (std::size_t i = 0; i < std::size(kSmallPrimes); ++i) {
            if (k % kSmallPrimes[i] == 0) factors |= 1u << i;
        }
        const u64 r8 = (n.w[0] * k) & 7;
        double score = -0.5 * std::log(static_cast<double>(k));
        score += (r8 == 1 ? 2.0 : r8 == 5 ? 1.0 : 0.5) * std::log(2.0);
        for (const PrimeTerms& t : terms) {
            if (t.divides_n || (factors & t.divides_small) != 0) {
                score += t.divides_term;
            } else if (t.n_symbol * (std::popcount(factors & t.nonresidue_small) % 2 == 0 ? 1 : -1) == 1) {
                score += t.residue_term;
            }
        }
        if (score > best_score) {
            best_score = score;
            best = k;
        }
    }
    return best;
}

// The factor base without its logs, which depend on the threshold.
FactorBase BuildFactorBase(const Wide& kn, u32 k, u32 size) {
    FactorBase base;
    base.primes = {0, 2};
    base.roots = {0, 1};
    base.word_reciprocals = {0, 0};
    base.sieved = {false, false};
    // The primes below a bound that doubles until the base is full, each
    // round going on from the last one's bound.
    for (u32 from = 3, bound = kTablePrimesBound; base.primes.size() < size; from = bound, bound *= 2) {
        for (u32 p : OddPrimesBelow(bound)) {
            if (p < from) continue;
            if (base.primes.size() >= size) break;
            const bool divides_k = k % p == 0;
            const WordModulus mod{p, ~u64{0} / p};
            u64 root = 0;
            if (!divides_k) {
                // k n must be a nonzero square modulo p.  For p = 3 mod 4
                // the candidate root (k n)^((p + 1) / 4) tells it, squared;
                // otherwise Euler's criterion does, before Tonelli-Shanks.
                const u64 r = RemainderOf(kn, mod);
                if (r == 0) continue;
                if (p % 4 == 3) {
                    root = mod.Pow(r, (p + 1) / 4);
                    if (mod.Mul(root, root) != r) continue;
                } else {
                    if (JacobiWord(r, p) != 1) continue;
                    root = SqrtModPrime(r, mod);
                }
            }
            base.primes.push_back(p);
            base.roots.push_back(static_cast<u32>(root));
            base.word_reciprocals.push_back(mod.r);
            base.sieved.push_back(!divides_k && p >= kSieveFrom);
        }
    }
    const auto first_from = [&base](u32 bound) {
        const auto at = std::lower_bound(base.primes.begin() + 2, base.primes.end(), bound);
        return static_cast<u32>(at - base.primes.begin());
    };
    const std::size_t padded = (base.primes.size() + kRootTestLanes - 1) / kRootTestLanes * kRootTestLanes;
    base.float_primes.assign(padded, 1.0f);
    base.float_inverses.assign(padded, 1.0f);
    base.root_test_end = first_from(kRootTestBound + 1);
    for (std::size_t i = 1; i < base.root_test_end; ++i) {
        base.float_primes[i] = static_cast<float>(base.primes[i]);
        base.float_inverses[i] = FloatInverse(base.primes[i]);
    }
    // The primes above the bound as 0: the test then compares the position
    // itself with their roots, which is exact for them, as every position
    // is below the bound and so below p.
    for (std::size_t i = base.root_test_end; i < base.primes.size(); ++i) {
        base.float_primes[i] = base.float_inverses[i] = 0.0f;
    }
    base.float_primes[0] = base.float_inverses[0] = 0.0f;
    base.short_end = first_from(kShortRootBound);
    base.short_primes.assign(padded, 1);
    base.short_reciprocals.assign(padded, 0);
    base.short_primes[0] = 0;
    for (std::size_t i = 1; i < base.short_end; ++i) {
        base.short_primes[i] = static_cast<std::uint16_t>(base.primes[i]);
        base.short_reciprocals[i] = static_cast<std::uint16_t>((u32{1} << 16) / base.primes[i]);
    }
    if (kn.Bits() <= kWordTrialBits) {
        base.inverses.assign(base.primes.size(), 0);
        base.quotient_limits.assign(base.primes.size(), 0);
        for (std::size_t i = 2; i < base.primes.size(); ++i) {
            // Newton's iteration doubles the bits of an inverse modulo a
            // power of 2; p is its own inverse modulo 8.
            const u128 p = base.primes[i];
            u128 inverse = p;
            for (int bits = 3; bits < 128; bits *= 2) inverse *= 2 - p * inverse;
            base.inverses[i] = inverse;
            base.quotient_limits[i] = ~u128{0} / p;
        }
    }
    base.sieve_begin = first_from(kSieveFrom);
    base.large_begin = first_from(kLargeFrom);
    return base;
}

void SetLogs(FactorBase& base, double scale) {
    base.logs.assign(base.primes.size(), 0);
    for (std::size_t i = 1; i < base.primes.size(); ++i) {
        base.logs[i] = static_cast<std::uint8_t>(std::lround(scale * std::log2(static_cast<double>(base.primes[i]))));
    }
}

}  // namespace veltrim::factor
