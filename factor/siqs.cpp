#include "factor/siqs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <mutex>
#include <set>
#include <span>
#include <type_traits>
#include <vector>

#include "factor/gf2.h"
#include "factor/montgomery.h"
#include "factor/prime_test.h"
#include "factor/relations.h"
#include "factor/rho.h"
#include "factor/root_setup.h"
#include "factor/sieve_scan.h"
#include "factor/threads.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;
__extension__ typedef __int128 i128;

// One block of the sieve: the size of the L1 data cache of the machines we
// measure on, so that the additions of the many small primes stay in it.
constexpr int kBlockBits = 15;
constexpr int kBlockBytes = 1 << kBlockBits;

// Base primes from this size on (the large ones) are sieved across the
// whole interval at once: their roots hit a block at most four times, too
// few to pay for walking each of them in every block.
constexpr u32 kLargeFrom = kBlockBytes / 4;

// Bytes past the interval that take the hits of the large primes beyond
// it, and the medium primes' past a block (a power of 2).
constexpr u32 kSpill = 64;

// The longest sieve interval: positions must stay below the bound of the
// float test of the roots in the trial division.
constexpr int kMaxInterval = kRootTestBound;

// Primes below this are not sieved: they hit almost every position, cost
// the most and tell the least.  The threshold allows for their missing logs.
constexpr u32 kSieveFrom = 32;

// From this size of k n on, values that leave two large primes are kept
// too (the double large-prime variation): they are many more, and their
// cycles grow faster than the single partials' pairs once the factor
// base is large.
constexpr int kDoubleLargeFromBits = 220;

// With two large primes allowed, the threshold leaves room for this many
// times the bits of the large-prime bound, and cofactors up to that size
// are split: less than two, since cofactors near the square of the bound
// rarely split into two primes below it, and every try costs.
constexpr double kDoubleLargeLogs = 1.8;

// Values g(x) of k n up to this size can fit 128 bits (they are about
// M (k n)^(1/2), M at least 2^14): only these get the tables for dividing
// in 128 bits.
constexpr int kWordTrialBits = 2 * (128 - 14);

// Rho steps spent on splitting a cofactor into two large primes: the
// smaller is below 2^27 or so, and about its square root of steps find it.
constexpr std::uint64_t kCofactorRhoSteps = 1 << 14;

// A thread hands its relations in after this many polynomials, not only at
// the end of an A (1,024 polynomials, a second or more, for the largest
// numbers), so that the count seen by the others and the progress is
// current and little is sieved past the last relation needed.  A thread
// that sieves alone hands them in after every polynomial: it takes no lock
// from anyone, and a key modulus then stops as soon as it has enough
// relations, not up to an A's last polynomial later (2 to 6% of its
// instructions).
constexpr u32 kPolynomialsPerHandIn = 64;

// Extra relations beyond the factor base: each brings one more dependency,
// and each dependency splits n with probability at least 1/2.  A small
// base takes one per kBasePerExtra primes, at least kMinExtraRelations
// (still a chance below 10^-4 that every dependency fails): there the
// linear algebra grows with every relation as much as the sieve saves (at
// 32 digits, 16 extra relations instead of 25 take 4% fewer instructions).
constexpr u32 kExtraRelations = 48;
constexpr u32 kMinExtraRelations = 16;
constexpr u32 kBasePerExtra = 15;

// Bases of up to this many primes are reduced by dense elimination, not
// block Lanczos: as fast at this size, and it needs a few pages where
// Lanczos's tables need some hundred kilobytes, every page of which a
// short run pays for on first touch.
constexpr std::size_t kDenseBaseSize = 350;

struct Parameters {
    int bits;       // for numbers of this many bits (k n); interpolated between rows
    u32 base_size;  // primes in the factor base
    int blocks;     // blocks of the sieve interval [-M, M)
    u32 large_prime_multiple;  // large primes below this many times the largest base prime
    // Bits of the threshold given up for the primes below kSieveFrom, which
    // divide the values but are not sieved, and for the rounding of the
    // logs: more for larger numbers, whose sieving costs more per
    // candidate, so that a candidate that fails costs little against it.
    double slack;
};

// Tuned by timing semiprimes of 30 to 80 digits (the key moduli of 17 to
// 34 digits among them); the rows above follow the usual growth.  A larger
// factor base finds more relations per polynomial but needs more of them
// and a larger matrix; a longer interval makes the values larger, a shorter
// one spends more on changing polynomials.  With block Lanczos the linear
// algebra stays a few per cent of the time, so from 50 digits the bases are
// the sieve's own best, counted in instructions over fixed numbers (about
// 1,800 primes at 50 digits, 6,000 at 60), and so is the large-prime bound
// (150 to 300 times the largest base prime there: the partials it adds
// close cycles faster than their cofactors cost).  Up to about 65 digits
// (218 bits of k n) the interval is one block: sieved without a list of
// the large primes' hits, their divisors found by their roots instead, it
// beats two or four blocks with the larger base they would want (at 60
// digits, 6,300 primes in one block took 8% less processor time than 8,300
// in two blocks and 17% less than in four; at 64 and 65 digits, 8,000 and
// 8,500 in one block 15 to 23% less than the 9,600 and 11,000 in four
// blocks of the rows around).  From 220 bits, where two large primes are
// kept, the interval of four blocks is the faster by a quarter (66 digits:
// 9,500 and 10,500 primes in one block took 27 to 33% more than 12,400 in
// four).  The slack grows from 4
// bits for the key moduli, where a candidate costs about as much as sieving
// a few hundred positions, to 11.5 from 50 digits.
//
// The rows up to 115 bits (the key moduli, of up to 34 digits) were set by
// counting the instructions of whole factorisations of key moduli, since
// timings of a millisecond are too noisy to choose by, and checked against
// the medians of many timed runs: bases of 60 to 300 primes (the row at
// 115 bits took 300 once the linear algebra had become cheap: 7% fewer
// instructions at 33 and 34 digits than 250, and fewer than 350), and large
// primes below 40 to 50 times the largest base prime, which keeps fewer of
// the partials that make most of the memory a short run touches.
constexpr Parameters kTable[] = {
    {64, 60, 1, 50, 4},        {82, 80, 1, 50, 4},        {94, 190, 1, 50, 4},       {115, 300, 1, 40, 4},
    {128, 440, 1, 80, 4},      {150, 900, 1, 80, 6},
    {170, 2200, 1, 180, 11.5}, {190, 4800, 1, 250, 11.5}, {205, 6800, 1, 300, 11.5}, {218, 8700, 1, 300, 11.5},
    {220, 12000, 4, 100, 11},  {235, 14000, 6, 100, 11},  {250, 22000, 8, 100, 11},  {270, 35000, 10, 100, 11},
    {290, 50000, 12, 100, 11}, {340, 90000, 16, 100, 11},
};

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

constexpr bool IntervalsFitTheRootTest() {
    for (const Parameters& row : kTable) {
        if (row.blocks < 1 || row.blocks * kBlockBytes > kMaxInterval) return false;
    }
    return true;
}
static_assert(IntervalsFitTheRootTest());

// a * b mod m for a, b < m < 2^32: the product fits one word.
u64 MulMod(u64 a, u64 b, u64 m) {
    assert((m >> 32) == 0 && a < m && b < m);
    return a * b % m;
}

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

// Whether the odd n > 1 passes the Fermat test to base 2: every prime does,
// and few composites, so it tells the cofactors worth splitting.
bool PassesFermatTwo(u64 n) {
    const Mont64 m(n);
    return m.Out(PowerMont(m, m.FromWord(2), Wide(n - 1))) == 1;
}

// The odd primes below kTablePrimesBound, computed by the compiler: those
// of the multiplier and of the factor bases of up to about 280 primes
// (about half the primes have k n as a square).
constexpr u32 kTablePrimesBound = 4096;
constexpr std::size_t kTablePrimeCount = 563;
constexpr std::array<u32, kTablePrimeCount> TablePrimes() {
    std::array<bool, kTablePrimesBound> composite{};
    std::array<u32, kTablePrimeCount> primes{};
    std::size_t count = 0;
    for (u32 i = 3; i < kTablePrimesBound; i += 2) {
        if (composite[i]) continue;
        primes[count++] = i;
        for (u32 j = i * i; j < kTablePrimesBound; j += 2 * i) composite[j] = true;
    }
    return primes;
}
constexpr std::array<u32, kTablePrimeCount> kTablePrimes = TablePrimes();
static_assert(kTablePrimes.back() == 4093);

std::vector<u32> OddPrimesBelow(u32 bound) {
    if (bound <= kTablePrimesBound) {
        return {kTablePrimes.begin(), std::lower_bound(kTablePrimes.begin(), kTablePrimes.end(), bound)};
    }
    std::vector<bool> composite(bound, false);
    std::vector<u32> primes;
    for (u32 i = 3; i < bound; i += 2) {
        if (composite[i]) continue;
        primes.push_back(i);
        for (u64 j = static_cast<u64>(i) * i; j < bound; j += 2 * i) composite[j] = true;
    }
    return primes;
}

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

// A whole number with a sign.
struct Signed {
    Wide magnitude;
    bool negative = false;
};

Signed AddSigned(const Signed& a, const Signed& b) {
    if (a.negative == b.negative) return {Add(a.magnitude, b.magnitude), a.negative};
    if (Compare(a.magnitude, b.magnitude) >= 0) return {Subtract(a.magnitude, b.magnitude), a.negative};
    return {Subtract(b.magnitude, a.magnitude), b.negative};
}

// A partial relation and its large primes (large2 = 1 when it has one).
// The relations one thread found since it last handed them in, without an
// allocation for each: every relation's factors are a stretch of one
// vector.  A full relation has large1 = large2 = 1.
struct Found {
    u64 large1, large2;
    Wide y;
    u32 begin, end;  // its factors: factors[begin, end)
};
struct Batch {
    std::vector<Found> fulls, partials;
    std::vector<u32> factors;

    void clear() {
        fulls.clear();
        partials.clear();
        factors.clear();
    }
    std::span<const u32> FactorsOf(const Found& found) const {
        return std::span<const u32>(factors).subspan(found.begin, found.end - found.begin);
    }
};

struct FactorBase {
    std::vector<u32> primes;  // [0] = 0 stands for -1, [1] = 2
    std::vector<u32> roots;   // a square root of k n modulo each prime (0 where it divides k)
    // Each prime up to kRootTestBound as a float and FloatInverse(p) (both 0
    // for -1), for FindPrimesAtRoots, up to root_test_end, the first prime
    // above that bound (or the size of the base); ones past it and as
    // padding to a multiple of kRootTestLanes entries of the whole base.
    // Only an interval of one block tests the large primes by their roots,
    // and its bases stay far below the bound.
    std::vector<float> float_primes, float_inverses;
    u32 root_test_end = 0;
    std::vector<u64> word_reciprocals;  // floor(2^64 / p), for WordModulus
    // Of each odd prime, p^-1 mod 2^128 and floor((2^128 - 1) / p), for the
    // trial division of values below 2^128 (0 for -1 and 2; empty when k n
    // is too large for any value to be so small).
    std::vector<u128> inverses, quotient_limits;
    std::vector<std::uint8_t> logs;  // log2 p times the sieve's scale, rounded
    std::vector<bool> sieved;  // false for -1, 2, the small primes and those dividing k
    u32 sieve_begin = 0;  // the first prime from kSieveFrom
    u32 large_begin = 0;  // the first prime from kLargeFrom (or the size of the base)
    // The primes below kShortRootBound (0 for -1) and floor(2^16 / p) (0
    // for -1), padded like float_primes, up to short_end, the first prime
    // from that bound (or the size of the base).
    std::vector<std::uint16_t> short_primes, short_reciprocals;
    u32 short_end = 0;
};

// A set of 64-bit hashes in one array: open addressing with linear
// probing, at most half full, the table doubled when it would be more; 0
// marks a free slot, so a hash of 0 is kept as 1.  One word per hash and no
// allocation per insertion, where a node set takes some 40 bytes and a
// call to the allocator for each.
class HashSet {
public:
    explicit HashSet(std::size_t expected) : slots_(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)), 0) {}

    // True when `hash` was not in the set (it is now).
    bool Insert(u64 hash) {
        if (hash == 0) hash = 1;
        if (2 * (size_ + 1) > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
            if (slots_[i] == hash) return false;
            if (slots_[i] == 0) {
                slots_[i] = hash;
                ++size_;
                return true;
            }
        }
    }

private:
    // The top bits of a multiplicative hash pick the first slot.
    std::size_t Home(u64 hash) const {
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
    }
    void Grow() {
        std::vector<u64> old(2 * slots_.size(), 0);
        old.swap(slots_);
        size_ = 0;
        for (u64 hash : old) {
            if (hash != 0) Insert(hash);
        }
    }

    std::vector<u64> slots_;
    std::size_t size_ = 0;
};

// What the threads share.
class Collector {
public:
    // The relations get room for those needed and a batch's overshoot; the
    // set of ys for about three times as many, as many as small numbers see
    // (most values leave a large prime; large numbers see more, and it
    // grows).
    explicit Collector(u32 needed) : needed_(needed), seen_ys_(3 * std::size_t{needed}) {
        relations_.Reserve(needed + needed / 4);
    }

    // Adds a batch of relations of one thread: the full ones, and the
    // partial ones to the graph of large primes, with the full ones their
    // cycles make; empties the batch.
    //
    // A relation whose y came before is dropped: the intervals of different
    // polynomials overlap, so the same y (and with it the same value) can be
    // found twice, and a repeated relation only makes dependencies that
    // split nothing (a repeated partial closes a cycle with itself).  Past
    // 75 digits, with hundreds of thousands of partials, enough repeats come
    // to fill every dependency the linear algebra returns.
    void Add(Batch& batch) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Found& full : batch.fulls) {
            if (!IsNew(full.y)) continue;
            relations_.AddY(full.y);
            relations_.AddFactors(batch.FactorsOf(full));
            relations_.Close();
        }
        for (const Found& partial : batch.partials) {
            if (IsNew(partial.y)) graph_.Add(partial.large1, partial.large2, partial.y, batch.FactorsOf(partial), relations_);
        }
        batch.clear();
        if (relations_.size() >= needed_) done_.store(true);
    }
    bool ClaimA(const Wide& a) {
        std::lock_guard<std::mutex> lock(mutex_);
        return used_a_.insert(a).second;
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return relations_.size();
    }
    // The relations, moved out, with the partials and the sets of ys and
    // As freed: their memory serves the linear algebra.
    RelationList TakeRelations() {
        std::lock_guard<std::mutex> lock(mutex_);
        RelationList taken = std::move(relations_);
        graph_ = LargePrimeGraph();
        seen_ys_ = HashSet(0);
        used_a_ = {};
        return taken;
    }
    std::atomic<bool>& done() { return done_; }

private:
    // True the first time the relation's y is seen (y is kept as |A x + B|,
    // so the y of the mirrored polynomial counts as the same).  A hash of y
    // stands for it: two ys with one hash would cost one relation, not a
    // wrong one.
    bool IsNew(const Wide& y) {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (u64 word : y.w) hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull + (hash >> 29);
        return seen_ys_.Insert(hash);
    }

    std::mutex mutex_;
    u32 needed_;
    RelationList relations_;
    HashSet seen_ys_;
    LargePrimeGraph graph_;
    std::set<Wide> used_a_;
    std::atomic<bool> done_{false};
};

// The sieving of one thread: polynomials, sieve and trial division.
//
// The base primes below kLargeFrom (the medium ones) are walked block by
// block, in the level-1 cache.  The larger ones reach a block only a few
// times per root, so walking all of them in every block would mostly find
// nothing: instead each polynomial first walks their roots across the
// whole interval once, adding their logs where they hit (the interval, a
// few hundred kilobytes at most, stays in the level-2 cache).  With more
// than one block, the position of every hit also goes to a list, by prime;
// a candidate's large divisors are the hits at its position.
class Sieve {
public:
    Sieve(const Wide& kn, const FactorBase& base, const Parameters& params, int s, double target_a_log2,
          u32 q_low, u32 q_high, u64 large_bound, bool double_large, std::uint8_t threshold)
        : kn_(kn), base_(base), s_(s), target_a_log2_(target_a_log2), q_low_(q_low), q_high_(q_high),
          large_bound_(large_bound), double_large_(double_large),
          double_bound_(static_cast<u64>(std::pow(static_cast<double>(large_bound), kDoubleLargeLogs))),
          start_(static_cast<std::uint8_t>(128 - threshold)) {
        const std::size_t f = base.primes.size();
        blocks_ = params.blocks;
        m_ = blocks_ * kBlockBytes / 2;
        assert(2 * m_ <= kMaxInterval);
        large_begin_ = base.large_begin;
        // The most hits of one root of each large prime in the interval.
        // With more than one block, a polynomial's hits go to a list in
        // which prime k has the 2 hits_[k] slots from slots_[k] (those past
        // the interval among them), so that the slot of a hit tells its
        // prime.
        hits_.resize(f - large_begin_);
        hits_from_.fill(static_cast<u32>(f));
        for (std::size_t k = f; k-- > large_begin_;) {
            const u32 hits = static_cast<u32>((2 * m_ + base.primes[k] - 1) / base.primes[k]);
            hits_[k - large_begin_] = hits;
            for (u32 h = hits; h < hits_from_.size(); ++h) hits_from_[h] = static_cast<u32>(k);
        }
        // A single block holds at most kBlockBytes / kLargeFrom hits of a root.
        assert(blocks_ > 1 || f == large_begin_ || hits_[0] < hits_from_.size());
        // The root test reads every prime of a one-block interval, and the
        // medium ones of a longer one.
        assert(RootTestEnd() <= base.root_test_end);
        if (blocks_ > 1) {
            slots_.assign(hits_.size() + 1, 0);
            for (std::size_t i = 0; i < hits_.size(); ++i) slots_[i + 1] = slots_[i] + 2 * hits_[i];
            large_positions_.resize(slots_.back());
            candidate_marks_.assign((2 * static_cast<std::size_t>(m_) + kSpill) / 32 + 1, 0);
        }
        // Read by FindPrimesAtRoots up to a multiple of kRootTestLanes.
        root1_.resize(base.float_primes.size());
        root2_.resize(base.float_primes.size());
        if (blocks_ == 1) {
            const std::size_t lanes = (base.short_end + kRootTestLanes - 1) / kRootTestLanes * kRootTestLanes;
            short_roots1_.resize(lanes);
            short_roots2_.resize(lanes);
        }
        ainv2b_.assign(static_cast<std::size_t>(s) * f, 0);
        // The primes without roots for any A (-1, 2 and those of k); those
        // of k are divided out by a remainder.
        skip_.assign(f, 1);
        for (std::size_t i = 2; i < f; ++i) skip_[i] = base.roots[i] == 0 ? 1 : 0;
        for (u32 i = 2; i < large_begin_; ++i) {
            if (base.roots[i] == 0) by_remainder_.push_back(i);
        }
        // The interval is refilled block by block by the scan for
        // candidates; it starts full here.  Past it, the spill, and room for
        // the pointers of AddManyHits, which end less than a medium prime
        // past a block.
        sieve_.assign(2 * static_cast<std::size_t>(m_) + std::max(kSpill, kLargeFrom), start_);
        if (blocks_ > 1) {
            next1_.resize(large_begin_);
            next2_.resize(large_begin_);
        }
        medium_hits_.resize(large_begin_);
        for (u32 k = 2; k < large_begin_; ++k) medium_hits_[k] = (kBlockBytes + base.primes[k] - 1) / base.primes[k];
    }

    // Sieves the polynomials of the A numbered `index`, all of them or the
    // first `limit`; relations go to `collector`.  Returns the number
    // sieved, 0 when A was a repeat.
    u32 RunA(std::uint64_t index, Collector& collector, u32 hand_in_every, u32 limit = ~u32{0}) {
        if (!ChooseA(index, collector)) return 0;
        const u32 polys = std::min(u32{1} << (s_ - 1), limit);
        u32 i = 0;
        for (; i < polys; ++i) {
            if (i > 0) NextB(i);
            SetC();
            SievePolynomial();
            if (collector.done().load()) break;
            if ((i + 1) % hand_in_every == 0) collector.Add(found_);
        }
        collector.Add(found_);
        return i;
    }

private:
    // A = q_1 ... q_s from primes of the factor base in [q_low, q_high),
    // the last picked to bring the product closest to the target.
    bool ChooseA(std::uint64_t index, Collector& collector) {
        std::uint64_t state = index * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        auto next = [&state] {
            state += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        for (int attempt = 0; attempt < 20; ++attempt) {
            q_.clear();
            double log2_a = 0;
            while (static_cast<int>(q_.size()) < s_ - 1) {
                const u32 i = q_low_ + static_cast<u32>(next() % (q_high_ - q_low_));
                if (!base_.sieved[i] || std::find(q_.begin(), q_.end(), i) != q_.end()) continue;
                q_.push_back(i);
                log2_a += std::log2(static_cast<double>(base_.primes[i]));
            }
            // The last: the usable base prime nearest to target / product
            // by their ratio, the larger over the smaller (no logarithms),
            // among the ascending primes up to the first above it that is
            // no nearer.
            const double want = std::exp2(target_a_log2_ - log2_a);
            u32 best = 0;
            double best_distance = 1e300;
            for (u32 i = 2; i < large_begin_; ++i) {
                if (!base_.sieved[i] || std::find(q_.begin(), q_.end(), i) != q_.end()) continue;
                const double p = base_.primes[i];
                const double distance = p < want ? want / p : p / want;
                if (distance < best_distance) {
                    best_distance = distance;
                    best = i;
                } else if (p > want) {
                    break;
                }
            }
            if (best == 0) continue;  // no usable prime left for the last
            q_.push_back(best);
            std::sort(q_.begin(), q_.end());
            a_ = Wide(1);
            for (u32 i : q_) a_ = MultiplySmall(a_, base_.primes[i]);
            if (collector.ClaimA(a_)) {
                InitialiseA();
                return true;
            }
        }
        return false;
    }

    // B_l = (A / q_l) * gamma_l with gamma_l = t_l (A / q_l)^-1 mod q_l, the
    // smaller of its two values; B = sum of the B_l satisfies B^2 = k n
    // mod A.  Then A^-1 and 2 B_l A^-1 modulo every sieved prime, and the
    // roots of the first polynomial.
    void InitialiseA() {
        const std::size_t f = base_.primes.size();
        // The primes of the last A have their roots again, those of this
        // one none.
        for (u32 i : skipped_q_) skip_[i] = base_.roots[i] == 0 ? 1 : 0;
        for (u32 i : q_) skip_[i] = 1;
        skipped_q_ = q_;
        b_parts_.clear();
        b_ = Signed{};
        q_values_.clear();
        gammas_.clear();
        for (u32 i : q_) {
            const u64 q = base_.primes[i];
            const Wide a_over_q = DivideSmall(a_, q);
            u64 gamma = MulMod(base_.roots[i], InverseModPrime(Remainder(a_over_q, q), q), q);
            if (gamma > q / 2) gamma = q - gamma;
            const Wide part = MultiplySmall(a_over_q, gamma);
            b_parts_.push_back(part);
            b_ = AddSigned(b_, Signed{part, false});
            q_values_.push_back(q);
            gammas_.push_back(gamma);
        }
        // Modulo each prime p: A^-1, the 2 B_l A^-1 and the roots.  -1 and 2
        // have none.
        for (std::size_t l = 0; l < q_.size(); ++l) ainv2b_[l * f] = ainv2b_[l * f + 1] = 0;
        const RootSetUpInput in{base_.primes.data(), base_.word_reciprocals.data(), base_.roots.data(),
                                skip_.data(), q_values_, gammas_, static_cast<u64>(m_)};
        SetUpRoots(in, 2, f, {root1_.data(), root2_.data(), ainv2b_.data(), f});
        SieveLarge();
    }

    // Gray-code step i: B += 2 e B_v with 2^v the highest power of 2
    // dividing 2i and e = (-1)^ceil(i / 2^v); every root moves by
    // -e 2 B_v A^-1.
    void NextB(u32 i) {
        const int v = std::countr_zero(i) + 1;  // 1-based index of B_v
        const u32 odd = i >> (v - 1);
        const bool plus = (odd & 3) == 3;       // e = +1
        const Wide twice = Add(b_parts_[v - 1], b_parts_[v - 1]);
        b_ = AddSigned(b_, Signed{twice, !plus});
        const u32* delta = &ainv2b_[static_cast<std::size_t>(v - 1) * base_.primes.size()];
        // Each root r < p moves to r + d or r - d modulo p (skipped primes
        // have d = 0): of the two candidates, one wraps past 2^32 where
        // the other is the result, so the smaller is taken, without a
        // branch, in loops simple enough to run four primes at a time.
        const u32* primes = base_.primes.data();
        u32* roots1 = root1_.data();
        u32* roots2 = root2_.data();
        const auto end = static_cast<u32>(base_.primes.size());
        if (plus) {
            for (u32 k = 0; k < end; ++k) {
                const u32 p = primes[k], d = delta[k];
                roots1[k] = std::min(roots1[k] - d, roots1[k] - d + p);
                roots2[k] = std::min(roots2[k] - d, roots2[k] - d + p);
            }
        } else {
            for (u32 k = 0; k < end; ++k) {
                const u32 p = primes[k], d = delta[k];
                roots1[k] = std::min(roots1[k] + d, roots1[k] + d - p);
                roots2[k] = std::min(roots2[k] + d, roots2[k] + d - p);
            }
        }
        SieveLarge();
    }

    // Adds the logs of the large primes at their hits.  The interval, a few
    // hundred kilobytes at most, stays in the level-2 cache, and each
    // addition's place depends on nothing but its own root, so that many
    // are under way at once.  With more than one block, the position of
    // every hit also goes to its slot in large_positions_, where the
    // candidates' large divisors are looked up.
    void SieveLarge() {
        if (blocks_ == 1) {
            SieveLargeInBlock();
            return;
        }
        std::uint8_t* sieve = sieve_.data();
        const std::size_t f = base_.primes.size();
        const u32* primes = base_.primes.data();
        const std::uint8_t* logs = base_.logs.data();
        const u32* roots1 = root1_.data();
        const u32* roots2 = root2_.data();
        const u32* hits = hits_.data() - large_begin_;
        u32* out = large_positions_.data();
        const auto interval = static_cast<u32>(2 * m_);
        // As many steps as the roots can hit, the hits past the interval
        // added in the spill.
        for (std::size_t k = large_begin_; k < f; ++k) {
            const u32 p = primes[k];
            const std::uint8_t log = logs[k];
            u32 r1 = roots1[k], r2 = roots2[k];
            for (u32 i = hits[k]; i > 0; --i) {
                const u32 a = InIntervalOrSpill(r1, interval), b = InIntervalOrSpill(r2, interval);
                sieve[a] += log;
                sieve[b] += log;
                out[0] = a;
                out[1] = b;
                out += 2;
                r1 += p;
                r2 += p;
            }
        }
    }

    // Where a hit of a large prime at `position` lands: in the interval of
    // `interval` bytes, or past it in one of kSpill bytes that nothing
    // reads, so that no branch depends on the roots.  Bytes so near one
    // another stay in the cache, where a stretch as long as the largest
    // prime would not.
    static u32 InIntervalOrSpill(u32 position, u32 interval) {
        // Past the interval, position >= interval + (position mod kSpill).
        return std::min(position, interval + (position & (kSpill - 1)));
    }

    // Adds `log` at the `hits` hits of both roots r1 and r2 of p in a
    // one-block interval: all but the last inside the block, the last
    // perhaps past it, in the spill.  Inlined, so that a constant count
    // unrolls.
    [[gnu::always_inline]] static void AddHits(std::uint8_t* sieve, u32 p, std::uint8_t log, u32 r1, u32 r2,
                                               u32 hits) {
        for (u32 i = hits; i > 1; --i) {
            sieve[r1] += log;
            sieve[r2] += log;
            r1 += p;
            r2 += p;
        }
        sieve[InIntervalOrSpill(r1, kBlockBytes)] += log;
        sieve[InIntervalOrSpill(r2, kBlockBytes)] += log;
    }

    // AddHits for a count known only at run time (the medium primes, most
    // of whose hits are those of the smallest).  The hits inside the block
    // are added first up to a multiple of eight, by a jump into a run of
    // single steps, then eight of each root per step, at the offsets 0, p,
    // ..., 7 p from a pointer, so that a step spends one instruction per hit
    // and four on moving on.  The last hit of a root falls inside the block
    // or past it, and then goes to `spill` (p < kLargeFrom: the pointer is
    // at most p past the block).
    static void AddManyHits(std::uint8_t* sieve, u32 p, std::uint8_t log, u32 r1, u32 r2, u32 hits,
                            std::uint8_t* spill) {
        std::uint8_t* a = sieve + r1;
        std::uint8_t* b = sieve + r2;
        const std::size_t p1 = p;
        const u32 inside = hits - 1;
        switch (inside % 8) {
            case 7: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            case 6: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            case 5: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            case 4: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            case 3: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            case 2: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            case 1: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
            default: break;
        }
        const std::size_t p2 = 2 * p1, p3 = 3 * p1, p4 = 4 * p1, p5 = 5 * p1, p6 = 6 * p1, p7 = 7 * p1,
                          p8 = 8 * p1;
        for (u32 i = inside / 8; i > 0; --i) {
            a[0] += log;
            b[0] += log;
            a[p1] += log;
            b[p1] += log;
            a[p2] += log;
            b[p2] += log;
            a[p3] += log;
            b[p3] += log;
            a[p4] += log;
            b[p4] += log;
            a[p5] += log;
            b[p5] += log;
            a[p6] += log;
            b[p6] += log;
            a[p7] += log;
            b[p7] += log;
            a += p8;
            b += p8;
        }
        std::uint8_t* const past = sieve + kBlockBytes;
        *(a < past ? a : spill) += log;
        *(b < past ? b : spill) += log;
    }

    // The large primes of an interval of one block: their logs go into the
    // block (left at its start by the last polynomial's scan), and a
    // candidate's large divisors are found by their roots, as the medium
    // ones are: a list of the hits would be read once, right after it was
    // written.
    void SieveLargeInBlock() {
        std::uint8_t* sieve = sieve_.data();
        const std::size_t f = base_.primes.size();
        const u32* primes = base_.primes.data();
        const std::uint8_t* logs = base_.logs.data();
        const u32* roots1 = root1_.data();
        const u32* roots2 = root2_.data();
        // The primes whose roots hit the block up to kHits times: all hits
        // but the last are inside it, since (kHits - 1) p < kBlockBytes.
        const auto sieve_range = [&]<u32 kHits>(std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) {
                AddHits(sieve, primes[k], logs[k], roots1[k], roots2[k], kHits);
            }
        };
        const u32* from = hits_from_.data();
        sieve_range.template operator()<4>(large_begin_, from[3]);
        sieve_range.template operator()<3>(from[3], from[2]);
        sieve_range.template operator()<2>(from[2], from[1]);
        sieve_range.template operator()<1>(from[1], f);
    }

    // C = (B^2 - k n) / A, exact since B^2 = k n mod A, and negative since
    // B < A and A^2 < k n; then g(x) = (A x + 2 B) x + C.
    void SetC() {
        const Wide b2 = Multiply(b_.magnitude, b_.magnitude);
        c_ = Signed{DivRem(Subtract(kn_, b2), a_).first, true};
        two_b_ = Signed{Add(b_.magnitude, b_.magnitude), b_.negative};
        // |x| <= M < 2^20: the values fit 128 bits, with their sign, when
        // A < 2^85, 2 B < 2^105 and C < 2^125, and the base has the tables
        // to divide them there.
        small_values_ = a_.Bits() <= 85 && two_b_.magnitude.Bits() <= 105 && c_.magnitude.Bits() <= 125 &&
                        !base_.inverses.empty();
        if (small_values_) {
            const auto as_signed = [](const Signed& value) {
                const auto magnitude = static_cast<i128>(value.magnitude.Low128());
                return value.negative ? -magnitude : magnitude;
            };
            a_small_ = static_cast<i128>(a_.Low128());
            two_b_small_ = as_signed(two_b_);
            c_small_ = as_signed(c_);
        }
        // Modulo a prime q of A, g(x) = 2 B x + C: for the division of
        // values in a Wide (in 128 bits the division is its own test).
        q_terms_.clear();
        if (small_values_) return;
        for (u32 i : q_) {
            const u64 q = base_.primes[i];
            const u64 b = Remainder(two_b_.magnitude, q), c = Remainder(c_.magnitude, q);
            q_terms_.push_back({b_.negative ? (q - b) % q : b, (q - c) % q});
        }
    }

    // The medium primes of a one-block interval: each root hits the block
    // a known number of times, all inside it but perhaps the last, so
    // there is neither a next hit to keep nor a branch on the roots.
    void SieveMediumInBlock() {
        std::uint8_t* sieve = sieve_.data();
        const u32* primes = base_.primes.data();
        const std::uint8_t* logs = base_.logs.data();
        const std::uint8_t* skip = skip_.data();
        const u32* hits = medium_hits_.data();
        for (u32 k = base_.sieve_begin; k < large_begin_; ++k) {
            if (skip[k]) continue;
            AddManyHits(sieve, primes[k], logs[k], root1_[k], root2_[k], hits[k], sieve + kBlockBytes);
        }
    }

    void SievePolynomial() {
        if (blocks_ == 1) {
            SieveMediumInBlock();
            // Nothing reads the block after the scan, which leaves it at its
            // start for the next polynomial.
            TakeCandidates(sieve_.data(), kBlockBytes, start_, candidates_);
            if (candidates_.empty()) return;
            // The roots the root test reads in 16 bits, up to a multiple of
            // its lanes.
            const auto narrow = [](const u32* __restrict from, std::uint16_t* __restrict to, std::size_t count) {
                for (std::size_t k = 0; k < count; ++k) to[k] = static_cast<std::uint16_t>(from[k]);
            };
            narrow(root1_.data(), short_roots1_.data(), short_roots1_.size());
            narrow(root2_.data(), short_roots2_.data(), short_roots2_.size());
            large_hits_.clear();
            for (u32 offset : candidates_) TrialDivide(offset);
            return;
        }
        for (u32 k = 0; k < large_begin_; ++k) {
            next1_[k] = root1_[k];
            next2_[k] = root2_[k];
        }
        // The arrays through local pointers: the sieve's byte writes could
        // otherwise alias the vectors' own pointers, reloaded after each.
        const u32* primes = base_.primes.data();
        const std::uint8_t* logs = base_.logs.data();
        const std::uint8_t* skip = skip_.data();
        u32* next1 = next1_.data();
        u32* next2 = next2_.data();
        const u32* medium_hits = medium_hits_.data();
        std::uint8_t* const spill = sieve_.data() + 2 * m_;
        constexpr u32 kEnd = kBlockBytes;
        positions_.clear();
        for (int block = 0; block < blocks_; ++block) {
            std::uint8_t* sieve = sieve_.data() + static_cast<std::size_t>(block) * kBlockBytes;
            // Each root starts the block below p and hits it `hits` times,
            // the last perhaps past it, in the spill then; the first hit in
            // the next block is that last one or the one after it, less the
            // block, the smaller of the two where one of them wraps.
            for (u32 k = base_.sieve_begin; k < large_begin_; ++k) {
                if (skip[k]) continue;
                const u32 p = primes[k], hits = medium_hits[k];
                AddManyHits(sieve, p, logs[k], next1[k], next2[k], hits, spill);
                const u32 last1 = next1[k] + (hits - 1) * p, last2 = next2[k] + (hits - 1) * p;
                next1[k] = std::min(last1 - kEnd, last1 + p - kEnd);
                next2[k] = std::min(last2 - kEnd, last2 + p - kEnd);
            }
            // The block is read no further: the scan leaves it at its start
            // for the next polynomial's large primes.
            TakeCandidates(sieve, kBlockBytes, start_, candidates_);
            for (u32 offset : candidates_) positions_.push_back(static_cast<u32>(block) * kBlockBytes + offset);
        }
        if (positions_.empty()) return;
        // The large primes at the candidates: the slots of the hits at a
        // marked position, the marks a bit per position (and spill byte),
        // which stay in the level-1 cache.
        u32* marks = candidate_marks_.data();
        for (u32 x : positions_) marks[x / 32] |= u32{1} << (x % 32);
        const u32* positions = large_positions_.data();
        FindMarkedPositions({positions, slots_.back()}, marks, kept_slots_);
        for (u32 x : positions_) marks[x / 32] = 0;
        large_hits_.clear();
        for (u32 slot : kept_slots_) {
            const auto prime = static_cast<u32>(std::upper_bound(slots_.begin(), slots_.end(), slot) - slots_.begin() - 1);
            large_hits_.push_back({positions[slot], large_begin_ + prime});
        }
        for (u32 position : positions_) TrialDivide(position);
    }

    // Divides v by the base prime of index k as often as it goes.
    // Below 2^128, by a multiplication with the prime's inverse modulo
    // 2^128: v p^-1 mod 2^128 is v / p, at most (2^128 - 1) / p, when p
    // divides v, and above that when it does not.
    void DivideOut(u128& v, u32 k) {
        const u128 inverse = base_.inverses[k], limit = base_.quotient_limits[k];
        for (u128 quotient = v * inverse; quotient <= limit; quotient = v * inverse) {
            v = quotient;
            found_.factors.push_back(k);
        }
    }
    void DivideOut(Wide& v, u32 k) {
        u64 rest = 0;
        for (;;) {
            const Wide quotient = DivideSmall(v, base_.primes[k], &rest);
            if (rest != 0) return;
            v = quotient;
            found_.factors.push_back(k);
        }
    }

    // The large primes of a cofactor left by the factor base: one below the
    // large-prime bound, or (when allowed) two below it whose product is the
    // cofactor.  All its prime factors are above the base, so one below the
    // square of the largest base prime is prime.
    bool SplitCofactor(const Wide& cofactor, u64* large1, u64* large2) const {
        if (cofactor.Size() != 1) return false;
        const u64 c = cofactor.w[0];
        if (c < large_bound_) {
            *large1 = c;
            return true;
        }
        if (!double_large_ || c > double_bound_ || PassesFermatTwo(c)) return false;
        const u64 root = static_cast<u64>(std::sqrt(static_cast<double>(c)));
        for (u64 r = root > 0 ? root - 1 : 0; r <= root + 1; ++r) {
            if (r * r == c) {
                *large1 = *large2 = r;
                return r < large_bound_;
            }
        }
        bool stopped = false;  // no progress is asked: the walk is never stopped
        const u64 p = RhoFactor(Wide(c), kCofactorRhoSteps, 0, nullptr, &stopped).w[0];
        if (p == 0) return false;
        const u64 q = c / p;
        if (p >= large_bound_ || q >= large_bound_) return false;
        *large1 = std::max(p, q);
        *large2 = std::min(p, q);
        return true;
    }

    // Factors g(x) for x = position - M over the factor base.
    void TrialDivide(u32 position) {
        const std::int64_t x = static_cast<std::int64_t>(position) - m_;
        const u64 x_abs = static_cast<u64>(x < 0 ? -x : x);
        Wide v;
        // The factors go straight to the batch, and are dropped again if
        // the value makes no relation.
        const auto begin = static_cast<u32>(found_.factors.size());
        if (small_values_) {
            // In 128 bits: |A x^2|, |2 B x| and |C| are below 2^125.
            const i128 x_wide = x;
            const i128 g = (a_small_ * x_wide + two_b_small_) * x_wide + c_small_;
            if (g == 0) return;
            if (g < 0) found_.factors.push_back(0);
            found_.factors.insert(found_.factors.end(), q_.begin(), q_.end());
            u128 word = static_cast<u128>(g < 0 ? -g : g);
            const int twos = static_cast<u64>(word) != 0 ? std::countr_zero(static_cast<u64>(word))
                                                         : 64 + std::countr_zero(static_cast<u64>(word >> 64));
            if (twos > 0) {
                word >>= twos;
                found_.factors.insert(found_.factors.end(), static_cast<std::size_t>(twos), 1u);
            }
            DivideOverBase(word, x, position);
            v = Wide(word);
        } else {
            const Signed ax{MultiplySmall(a_, x_abs), x < 0};
            const Signed ax2b = AddSigned(ax, two_b_);
            const Signed g = AddSigned(Signed{MultiplySmall(ax2b.magnitude, x_abs), ax2b.negative != (x < 0)}, c_);
            if (g.magnitude.IsZero()) return;
            v = g.magnitude;
            if (g.negative) found_.factors.push_back(0);
            found_.factors.insert(found_.factors.end(), q_.begin(), q_.end());
            int twos = 0;
            while (!v.Bit(twos)) ++twos;
            if (twos > 0) {
                v = ShiftRight(v, twos);
                found_.factors.insert(found_.factors.end(), static_cast<std::size_t>(twos), 1u);
            }
            if (v.FitsU128() && !base_.inverses.empty()) {
                u128 word = v.Low128();
                DivideOverBase(word, x, position);
                v = Wide(word);
            } else {
                DivideOverBase(v, x, position);
            }
        }
        const bool full = v == Wide(1);
        u64 large1 = 1, large2 = 1;
        if (!full && !SplitCofactor(v, &large1, &large2)) {
            found_.factors.resize(begin);
            return;
        }
        // y = A x + B, with y^2 - k n = A g(x).
        Wide y;
        if (small_values_) {
            const i128 y_small = a_small_ * x + two_b_small_ / 2;
            y = Wide(static_cast<u128>(y_small < 0 ? -y_small : y_small));
        } else {
            y = AddSigned(Signed{MultiplySmall(a_, x_abs), x < 0}, b_).magnitude;
        }
        (full ? found_.fulls : found_.partials)
            .push_back({large1, large2, y, begin, static_cast<u32>(found_.factors.size())});
    }

    // Divides the odd part v of g(x) by the base primes that divide it, in
    // 128 bits (Value u128) where it fits, in a Wide where not.
    template <typename Value>
    void DivideOverBase(Value& v, std::int64_t x, u32 position) {
        constexpr bool kWord = std::is_same_v<Value, u128>;
        // The primes without roots for this A: those of k by a remainder,
        // those of A by 2 B x + C; then the small and medium ones by their
        // roots.  A division only where one divides (a prime of the first
        // kinds, done already, divides no more).
        // In 128 bits the division is its own test.
        for (u32 k : by_remainder_) {
            if constexpr (kWord) {
                DivideOut(v, k);
            } else if (Remainder(v, base_.primes[k]) == 0) {
                DivideOut(v, k);
            }
        }
        for (std::size_t l = 0; l < q_.size(); ++l) {
            if constexpr (kWord) {
                DivideOut(v, q_[l]);
            } else {
                const u64 q = base_.primes[q_[l]];
                const u64 x_mod = static_cast<u64>(x % static_cast<std::int64_t>(q) + static_cast<std::int64_t>(q));
                if ((q_terms_[l].first * (x_mod % q) + q_terms_[l].second) % q == 0) DivideOut(v, q_[l]);
            }
        }
        // Those that do not divide but whose roots were left from an
        // earlier A (the primes of A and of k) cost a division, no more.
        at_roots_.clear();
        const u32 end = RootTestEnd();
        u32 from = 2;
        if (blocks_ == 1) {
            // Positions below 2^15: the primes below it in 16-bit lanes.
            from = std::min(end, base_.short_end);
            FindPrimesAtShortRoots(position, base_.short_primes.data(), base_.short_reciprocals.data(),
                                   short_roots1_.data(), short_roots2_.data(), 2, from, at_roots_);
        }
        if (from < end) {
            FindPrimesAtRoots(position, base_.float_primes.data(), base_.float_inverses.data(), root1_.data(),
                              root2_.data(), from, end, at_roots_);
        }
        for (u32 k : at_roots_) DivideOut(v, k);
        for (const auto& [at, k] : large_hits_) {
            if (at == position) DivideOut(v, k);
        }
    }

    // The end of the primes whose divisors the root test finds: with more
    // than one block, the large ones are found in the list of hits.
    u32 RootTestEnd() const { return blocks_ == 1 ? static_cast<u32>(base_.primes.size()) : large_begin_; }

    const Wide kn_;
    const FactorBase& base_;
    const int s_;
    const double target_a_log2_;
    const u32 q_low_, q_high_;
    int blocks_ = 0;
    int m_ = 0;
    u32 large_begin_ = 0;  // the first large base prime
    const u64 large_bound_;
    const bool double_large_;  // cofactors that split into two large primes kept
    const u64 double_bound_;   // the largest such cofactor tried
    // Every position starts at 128 - threshold, so that a position has
    // reached the threshold exactly when its top bit is set.
    const std::uint8_t start_;
    std::vector<u32> q_;
    Wide a_;
    Signed b_, two_b_, c_;
    bool small_values_ = false;             // g(x) is found and divided in 128 bits
    i128 a_small_ = 0, two_b_small_ = 0, c_small_ = 0;  // A, 2 B and C then
    std::vector<Wide> b_parts_;
    std::vector<u64> q_values_, gammas_;  // the primes of A and their gamma_l
    std::vector<u32> root1_, root2_;  // where p divides g: x + M modulo p
    std::vector<std::uint16_t> short_roots1_, short_roots2_;  // of a one-block interval, below base_.short_end
    std::vector<u32> next1_, next2_;  // of the medium primes: their next hits, from the current block
    std::vector<u32> medium_hits_;    // in one block: the hits of each root of a medium prime, at most
    std::vector<u32> ainv2b_;  // [l * f + k] = 2 B_l A^-1 mod p_k, 0 for the primes without roots
    std::vector<std::uint8_t> skip_;  // 1 for the base primes without roots for this A
    std::vector<u32> skipped_q_;      // the primes of A that skip_ holds
    std::vector<u32> by_remainder_;   // the base primes from 2 on that divide k
    std::vector<std::pair<u64, u64>> q_terms_;  // 2 B and C modulo each prime of A
    std::vector<std::uint8_t> sieve_;
    std::vector<u32> hits_;  // of each large prime: the most hits of one root in the interval
    std::array<u32, 5> hits_from_{};  // [h]: the first large prime whose roots hit it h times at most
    std::vector<u32> slots_;             // with more than one block: the first slot of each large prime
    std::vector<u32> large_positions_;  // the positions of a polynomial's large-prime hits, by slot
    std::vector<u32> kept_slots_;       // the slots at candidates
    std::vector<u32> candidate_marks_;  // a bit per position, set at candidates
    std::vector<u32> candidates_;  // offsets in the current block
    std::vector<u32> positions_;   // with more than one block: the candidates' positions in the interval
    Batch found_;  // the relations not yet handed in; the factors of the candidate being divided at its end
    std::vector<u32> at_roots_;    // the base primes whose roots it sits on
    std::vector<std::pair<u32, u32>> large_hits_;  // (position, base index) of the large primes at candidates
};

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

// Tries the dependencies: X = product of the ys, Y = square root of the
// product of the values, gcd(X - Y, n).
Wide SquareRoots(const Wide& n, const FactorBase& base, const RelationList& relations) {
    // The primes of odd exponent in each relation: a parity per base prime,
    // flipped by every factor, then read (and cleared) along the factors, so
    // they come in the factors' order (the linear algebra takes any).
    // They go one relation after another into one list.
    std::vector<u32> odd, ends(relations.size());
    std::vector<std::uint8_t> parity(base.primes.size(), 0);
    for (std::size_t i = 0; i < relations.size(); ++i) {
        for (u32 p : relations.Factors(i)) parity[p] ^= 1;
        for (u32 p : relations.Factors(i)) {
            if (parity[p] != 0) odd.push_back(p);
            parity[p] = 0;
        }
        ends[i] = static_cast<u32>(odd.size());
    }
    const Gf2Method method = base.primes.size() <= kDenseBaseSize ? Gf2Method::kDense : Gf2Method::kAuto;
    const auto dependencies = FindDependencies(odd, ends, static_cast<u32>(base.primes.size()), 64, method);
    std::vector<u32> exponent;
    return WithMontgomery(n, [&](const auto& m) {
        for (const auto& subset : dependencies) {
            auto x = m.One(), y = m.One();
            // The factors of Y are gathered in one word while their product
            // fits, and only each full word is multiplied in modulo n.
            u64 word = 1;
            const auto times = [&](u64 factor) {
                if (word > ~u64{0} / factor) {
                    y = m.Mul(y, m.FromWord(word));
                    word = 1;
                }
                word *= factor;
            };
            exponent.assign(base.primes.size(), 0);
            for (u32 i : subset) {
                for (const Wide& v : relations.Ys(i)) x = m.Mul(x, m.FromWide(v));
                for (u32 p : relations.Factors(i)) ++exponent[p];
                for (u64 large : relations.Larges(i)) times(large);
            }
            for (std::size_t p = 1; p < exponent.size(); ++p) {
                assert(exponent[p] % 2 == 0);
                for (u32 e = 0; e < exponent[p] / 2; ++e) times(base.primes[p]);
            }
            y = m.Mul(y, m.FromWord(word));
            const Wide g = Gcd(m.ToWide(m.Sub(x, y)), n);
            if (!(g == Wide(1)) && !(g == n) && !g.IsZero()) return g;
        }
        return Wide();
    });
}

}  // namespace

Wide SiqsFactor(const Wide& n, int threads, Progress* progress, bool* stopped, int attempt, SiqsShape shape) {
    *stopped = false;
    const std::vector<u32> small_primes = OddPrimesBelow(2000);
    const u32 k = ChooseMultiplier(n, small_primes);
    const Wide kn = MultiplySmall(n, k);
    Parameters params = ChooseParameters(kn.Bits());
    if (shape.blocks > 0) params.blocks = shape.blocks;
    // Values of g on the interval are at most M (k n / 2)^(1/2); a value is
    // a candidate when its sieved logs leave at most a large prime and some
    // slack for the small primes that are not sieved.  Logs are scaled so
    // that the threshold is at most 100 and every sum stays below 256.
    const int m = params.blocks * kBlockBytes / 2;
    FactorBase base = BuildFactorBase(kn, k, params.base_size);
    if (shape.wide_values) {
        base.inverses.clear();
        base.quotient_limits.clear();
    }
    const u64 large_bound = static_cast<u64>(base.primes.back()) * params.large_prime_multiple;
    const double g_log2 = std::log2(static_cast<double>(m)) + kn.Bits() / 2.0 - 0.5;
    const bool double_large = kn.Bits() >= kDoubleLargeFromBits;
    const double large_log2 =
        std::log2(static_cast<double>(large_bound)) * (double_large ? kDoubleLargeLogs : 1.0);
    const double threshold_log2 = std::max(8.0, g_log2 - large_log2 - params.slack);
    const double log_scale = std::min(1.0, 100.0 / threshold_log2);
    const auto threshold = static_cast<std::uint8_t>(std::lround(log_scale * threshold_log2));
    base.logs.assign(base.primes.size(), 0);
    for (std::size_t i = 1; i < base.primes.size(); ++i) {
        base.logs[i] = static_cast<std::uint8_t>(std::lround(log_scale * std::log2(static_cast<double>(base.primes[i]))));
    }
    const u32 f = static_cast<u32>(base.primes.size());

    // A near (2 k n)^(1/2) / M, from s primes of about 2^11 where the base
    // reaches that far, no larger than its upper primes otherwise; they are
    // drawn from a window of at least kQWindow base primes around that size,
    // enough for many distinct A.
    const double target_log2 = (kn.Bits() + 1) / 2.0 - std::log2(static_cast<double>(m));
    const double upper_log2 = std::log2(static_cast<double>(base.primes[f * 4 / 5]));
    const double q_log2 = std::min(11.0, upper_log2);
    const int s = std::max(1, static_cast<int>(std::ceil(target_log2 / q_log2 - 0.3)));
    const double q_size = std::exp2(target_log2 / s);
    u32 q_center = 2;
    while (q_center + 1 < f && base.primes[q_center] < q_size) ++q_center;
    constexpr u32 kQWindow = 40;
    u32 q_low = q_center > kQWindow / 2 + 2 ? q_center - kQWindow / 2 : 2;
    u32 q_high = std::min(f, q_low + kQWindow);
    q_low = q_high > kQWindow + 2 ? q_high - kQWindow : 2;
    // A draws s - 1 distinct usable primes from the window and the last
    // from the base: with fewer the draw could never end.  A window of
    // small base primes (few are usable below kSieveFrom) is widened until
    // it holds one more; a base that cannot make A at all gives no factor.
    const auto usable_in_window = [&base, &q_low, &q_high] {
        return static_cast<int>(std::count(base.sieved.begin() + q_low, base.sieved.begin() + q_high, true));
    };
    while (usable_in_window() <= s && (q_low > 2 || q_high < f)) {
        if (q_low > 2) --q_low;
        if (q_high < f) ++q_high;
    }
    if (usable_in_window() < s) return Wide();

    const u32 extra = std::clamp(f / kBasePerExtra, kMinExtraRelations, kExtraRelations);
    Collector collector(f + extra);
    std::atomic<std::uint64_t> next_index{static_cast<std::uint64_t>(attempt) << 40};
    std::atomic<bool> stop{false};
    const u32 hand_in_every = threads > 1 ? kPolynomialsPerHandIn : 1;
    if (shape.polynomials > 0) {
        Sieve sieve(kn, base, params, s, target_log2, q_low, q_high, large_bound, double_large, threshold);
        for (u32 left = shape.polynomials; left > 0;) left -= sieve.RunA(next_index.fetch_add(1), collector, 1, left);
        return Wide();
    }
    // Only the calling thread asks the progress.
    const auto work = [&](int thread) {
        Sieve sieve(kn, base, params, s, target_log2, q_low, q_high, large_bound, double_large, threshold);
        int repeats = 0;  // As in a row that were all taken: the window is exhausted
        while (!collector.done().load() && !stop.load() && repeats < 1000) {
            repeats = sieve.RunA(next_index.fetch_add(1), collector, hand_in_every) > 0 ? 0 : repeats + 1;
            if (thread == 0 && !KeepGoing(progress, collector.count(), f + extra)) {
                *stopped = true;
                stop.store(true);
            }
        }
    };
    RunOnThreads(threads, stop, work);
    if (*stopped) return Wide();
    if (!collector.done().load()) return Wide();
    return SquareRoots(n, base, collector.TakeRelations());
}

}  // namespace veltrim::factor
