// The quadratic sieve on balanced semiprimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "factor/factorize.h"
#include "factor/ecm.h"
#include "factor/root_setup.h"
#include "factor/sieve_scan.h"
#include "factor/siqs.h"
#include "factor/wide.h"

namespace veltrim::factor {
namespace {

Wide Parse(const std::string& written) { return FromDigits(ReverseText(written)); }

// Random balanced semiprimes (primes drawn with a fixed seed), 30 to 54
// digits: the sieve splits each, with one and with two threads, from the
// polynomials of a first and of a later attempt.  Larger
// ones are left to bench/factor-compare.sh, to keep the tests quick.
TEST(SiqsTest, SplitsBalancedSemiprimes) {
    struct Row {
        std::string p, q;
    };
    const Row rows[] = {
        {"542713760346917", "735011271905857"},                            // 30 digits
        {"161617962730461119", "534155653661135419"},                      // 35 digits
        {"142840419600142538539", "150682795829567307377"},                // 41 digits
        {"707400959767797817572511", "710631320431242453018367"},          // 48 digits
        {"658127149329404330076972643", "986529144763005571802617183"},    // 54 digits
    };
    int threads = 1, attempt = 0;
    for (const Row& row : rows) {
        const Wide p = Parse(row.p), q = Parse(row.q), n = Multiply(p, q);
        SCOPED_TRACE(row.p + " * " + row.q);
        const Wide d = SiqsFactor(n, threads, nullptr, attempt);
        EXPECT_TRUE(d == p || d == q);
        threads = 3 - threads;
        attempt = 1 - attempt;
    }
}

// The ways the sieve takes only for large numbers, on smaller ones: the
// bucket sieve of intervals of several blocks, which the table takes only
// from about 64 digits (two and four blocks, one and two threads), with
// the large primes at the candidates listed or, as from about 75 digits,
// found by their roots, and values formed and divided in a Wide, from
// about 60 digits (in one block and in four).
TEST(SiqsTest, SplitsTheWaysOfLargeNumbers) {
    struct Row {
        std::string p, q;
        SiqsShape shape;
        int threads;
    };
    const Row rows[] = {
        {"142840419600142538539", "150682795829567307377", {2, false}, 1},              // 41 digits
        {"707400959767797817572511", "710631320431242453018367", {4, false}, 2},        // 48 digits
        {"658127149329404330076972643", "986529144763005571802617183", {2, false}, 2},  // 54 digits
        {"142840419600142538539", "150682795829567307377", {0, true}, 1},
        {"707400959767797817572511", "710631320431242453018367", {4, true}, 2},
        {"142840419600142538539", "150682795829567307377", {2, false, 0, SiqsShape::LargeHits::kByRoots}, 1},
        {"658127149329404330076972643", "986529144763005571802617183", {4, true, 0, SiqsShape::LargeHits::kByRoots}, 2},
    };
    for (const Row& row : rows) {
        const Wide p = Parse(row.p), q = Parse(row.q), n = Multiply(p, q);
        SCOPED_TRACE(row.p + " * " + row.q + ", blocks " + std::to_string(row.shape.blocks) +
                     (row.shape.wide_values ? ", values in a Wide" : "") +
                     (row.shape.large_hits == SiqsShape::LargeHits::kByRoots ? ", large primes by roots" : ""));
        const Wide d = SiqsFactor(n, row.threads, nullptr, 0, row.shape);
        EXPECT_TRUE(d == p || d == q);
    }
}

// The set-up and first polynomials of every size the parameter table
// knows, from its first row to the 120-digit limit: at each row, between
// rows where the interval changes and past the last one (random odd numbers
// of that many bits; the set-up needs no particular factors), and hard
// semiprimes of 87 and 120 digits.  The build with asserts on checks every precondition
// of the set-up, the sieve and the trial division on the way.
TEST(SiqsTest, SetsUpEverySizeOfTheTable) {
    std::mt19937_64 random(26);
    const auto odd_number_of_bits = [&random](int bits) {
        Wide n;
        for (int i = 0; i < (bits + 63) / 64; ++i) n.w[i] = random();
        n = ShiftRight(n, 64 * ((bits + 63) / 64) - bits);
        n.w[(bits - 1) / 64] |= u64{1} << ((bits - 1) % 64);
        n.w[0] |= 1;
        return n;
    };
    std::vector<std::pair<std::string, Wide>> numbers;
    for (int bits : {64,  82,  94,  115, 128, 150, 170, 190, 205, 216, 218, 222,
                     235, 250, 270, 280, 290, 310, 332, 340, 360, 380, 399}) {
        numbers.emplace_back(std::to_string(bits) + " bits", odd_number_of_bits(bits));
    }
    numbers.emplace_back("87 digits",
                         Parse("116187067330270833599879629036135516967779945859955993296169656100038148558457288606758391"));
    numbers.emplace_back("120 digits",
                         Parse("306891337890757210284364429498183087223265819126245868150006711531062435112597977630"
                               "742573961628159025775240145097235591"));
    for (const auto& [name, n] : numbers) {
        SCOPED_TRACE(name);
        const Wide d = SiqsFactor(n, 1, nullptr, 0, {.polynomials = 2});
        EXPECT_TRUE(d.IsZero());
    }
}

TEST(SiqsTest, FactorizeUsesTheSieveForLargeFactors) {
    // Two 21-digit primes: rho's short walk misses them, the sieve splits
    // the product; both are above 2^64, so strong probable primes.
    const Factorization f = Factorize(ReverseText("21523593782818002377742837206195681502203"));
    ASSERT_EQ(f.factors.size(), 2u);
    EXPECT_EQ(ReverseText(f.factors[0].prime), "142840419600142538539");
    EXPECT_EQ(f.factors[0].method, FactorMethod::kQuadraticSieve);
    EXPECT_EQ(f.factors[1].certainty, Certainty::kProbable);
}

TEST(EcmTest, FindsMediumFactorsOfLargeNumbers) {
    struct Row {
        std::string p, cofactor;
        std::uint64_t b1;
        int curves;
    };
    const Row rows[] = {
        {"100000000003", "100000000000000000000000000000000000000000000000151", 2000, 30},
        {"300000000000089", "7000000000000000000000000000000000000000000000000000000000057", 2000, 60},
    };
    for (const Row& row : rows) {
        for (int threads : {1, 3}) {
            const Wide d = EcmFactor(Multiply(Parse(row.p), Parse(row.cofactor)), row.b1, row.curves, threads, nullptr);
            EXPECT_EQ(ReverseText(ToDigits(d)), row.p) << threads << " threads";
        }
    }
}

// With two medium factors, curves find one or the other: shared among
// threads, they must still give the factor of the first curve that finds
// one, as a single thread does.
TEST(EcmTest, FindsTheSameFactorOnAnyNumberOfThreads) {
    const Wide n = Multiply(Multiply(Parse("100000000003"), Parse("100000000019")),
                            Parse("100000000000000000000000000000000000000000000000151"));
    const Wide alone = EcmFactor(n, 2000, 40, 1, nullptr);
    ASSERT_FALSE(alone.IsZero());
    for (int threads : {2, 3, 8}) {
        EXPECT_EQ(ToDigits(EcmFactor(n, 2000, 40, threads, nullptr)), ToDigits(alone)) << threads << " threads";
    }
}

TEST(FactorizeTest, TakesAMediumFactorByEllipticCurves) {
    // A 12-digit prime times a 51-digit one: too large a factor for rho's
    // first walk, too large a number for the sieve to be quick.
    const Factorization f =
        Factorize(ReverseText("10000000000300000000000000000000000000000000000015100000000453"));
    ASSERT_EQ(f.factors.size(), 2u);
    EXPECT_EQ(ReverseText(f.factors[0].prime), "100000000003");
    EXPECT_EQ(f.factors[0].method, FactorMethod::kEllipticCurve);
}

// The scans of a sieve block against their plain twin: blocks with no
// candidate, a few, many, and candidates at both ends and in the last 64
// bytes; they leave nothing else in the block.
TEST(SieveScanTest, VectorScansMatchThePlainOnes) {
    constexpr std::uint32_t kSize = 1 << 15, kMask = kSize - 1;
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    std::vector<std::uint8_t> sieve(kSize);
    for (const int count : {0, 1, 3, 4, 5, 8, 9, 40}) {
        SCOPED_TRACE(count);
        for (auto& byte : sieve) byte = static_cast<std::uint8_t>(random() % 128);
        std::vector<std::uint32_t> planted = {0, kMask, kSize - 40, 12345, 777};
        while (planted.size() < static_cast<std::size_t>(count)) planted.push_back(random() % kSize);
        planted.resize(static_cast<std::size_t>(count));
        for (std::uint32_t at : planted) sieve[at] |= 0x80;
        std::vector<std::uint32_t> plain;
        FindCandidatesPlain(sieve.data(), kSize, plain);
        std::sort(planted.begin(), planted.end());
        planted.erase(std::unique(planted.begin(), planted.end()), planted.end());
        EXPECT_EQ(plain, planted);
        for (const CandidateTake take : CandidateTakeVersions()) {
            std::vector<std::uint8_t> block = sieve;
            std::vector<std::uint32_t> taken = {99};
            take(block.data(), kSize, 0x3B, taken);
            EXPECT_EQ(taken, plain);
            EXPECT_EQ(block, std::vector<std::uint8_t>(kSize, 0x3B));
        }
    }
}

// The lookup of the large primes' hits at candidates against its plain
// twin: no mark, one, many; marks at both ends of their words and of the
// range; lists whose length is no multiple of the vector's eight.
TEST(SieveScanTest, MarkedPositionsMatchThePlainScan) {
    constexpr std::uint32_t kRange = 6 << 15;
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    std::vector<std::uint32_t> marks(kRange / 32);
    for (const int count : {0, 1, 3, 53, 400}) {
        SCOPED_TRACE(count);
        std::fill(marks.begin(), marks.end(), 0);
        std::vector<std::uint32_t> marked = {0, 31, 32, kRange - 1};
        while (marked.size() < static_cast<std::size_t>(count)) marked.push_back(random() % kRange);
        marked.resize(static_cast<std::size_t>(count));
        for (std::uint32_t x : marked) marks[x / 32] |= 1u << (x % 32);
        std::vector<std::uint32_t> positions(78243);
        for (auto& x : positions) x = count > 0 && random() % 50 == 0 ? marked[random() % marked.size()] : random() % kRange;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < positions.size(); ++i) {
            if (std::find(marked.begin(), marked.end(), positions[i]) != marked.end()) expected.push_back(i);
        }
        for (const MarkedPositionScan scan : MarkedPositionScanVersions()) {
            std::vector<std::uint32_t> found = {7};
            scan(positions, marks.data(), found);
            EXPECT_EQ(found, expected);
        }
    }
}

// The float test of the roots against remainders: primes from 2 to near
// 2^20, positions at both ends of their range and at multiples of each
// prime and one below (where a float quotient is most easily one off),
// ranges that start and end inside a group of lanes; primes above 2^20,
// given as 0 and compared with the position, among them.
TEST(SieveScanTest, RootTestMatchesRemainders) {
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    std::vector<std::uint32_t> primes = {2, 3, 5, 7, 32749, 65521, 1048573};
    while (primes.size() < 203) {
        // Primality does not matter; one in five is above the float bound.
        primes.push_back(random() % 5 == 0 ? (1u << 20) + 1 + random() % (1u << 22) : 2 + random() % ((1u << 20) - 2));
    }
    std::vector<float> as_floats, inverses;
    for (std::uint32_t p : primes) {
        const bool above = p > kRootTestBound;
        as_floats.push_back(above ? 0.0f : static_cast<float>(p));
        inverses.push_back(above ? 0.0f : FloatInverse(p));
    }
    std::vector<std::uint32_t> positions = {0, 1, (1u << 20) - 1, (1u << 15) - 1, 1u << 15};
    for (std::uint32_t p : primes) {
        for (int i = 0; i < 3 && p < kRootTestBound; ++i) {
            const std::uint32_t multiple = p * (1 + random() % ((1u << 20) / p));
            positions.push_back(multiple - 1);
            if (multiple < (1u << 20)) positions.push_back(multiple);
        }
    }
    const std::vector<RootTest> versions = RootTestVersions();
    const auto size = static_cast<std::uint32_t>(primes.size());
    const std::uint32_t rounded = (size + kRootTestLanes - 1) / kRootTestLanes * kRootTestLanes;
    std::vector<std::uint32_t> roots1(rounded), roots2(rounded);
    as_floats.resize(rounded, 1.0f);
    inverses.resize(rounded, 1.0f);
    for (std::uint32_t position : positions) {
        SCOPED_TRACE(position);
        // Every prime has position mod p as one of its roots, in turn the
        // first, the second and neither.
        for (std::uint32_t k = 0; k < size; ++k) {
            const std::uint32_t at = position % primes[k];
            roots1[k] = k % 3 == 0 ? at : (at + 1) % primes[k];
            roots2[k] = k % 3 == 1 ? at : (at + primes[k] - 1) % primes[k];
        }
        for (const auto& [from, to] : {std::pair<std::uint32_t, std::uint32_t>{0, size}, {2, size - 2}, {5, 6}, {7, 7}, {9, 17}}) {
            std::vector<std::uint32_t> expected;
            for (std::uint32_t k = from; k < to; ++k) {
                if (k % 3 != 2) expected.push_back(k);
            }
            std::vector<std::uint32_t> found;
            FindPrimesAtRootsPlain(position, as_floats.data(), roots1.data(), roots2.data(), from, to, found);
            EXPECT_EQ(found, expected);
            for (const RootTest version : versions) {
                found.clear();
                version(position, as_floats.data(), inverses.data(), roots1.data(), roots2.data(), from, to, found);
                EXPECT_EQ(found, expected);
            }
        }
    }
}

// The 16-bit root test of one block likewise: primes from 2 to just below
// 2^15, positions at both ends and at multiples of each prime and one
// below, ranges that start and end inside a group of lanes.
TEST(SieveScanTest, ShortRootTestMatchesRemainders) {
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    std::vector<std::uint32_t> primes = {0, 2, 3, 5, 7, 181, 32749, 32767};
    while (primes.size() < 203) primes.push_back(2 + random() % (kShortRootBound - 2));
    const auto size = static_cast<std::uint32_t>(primes.size());
    const std::uint32_t rounded = (size + kRootTestLanes - 1) / kRootTestLanes * kRootTestLanes;
    std::vector<std::uint16_t> narrow(rounded, 1), reciprocals(rounded, 0), roots1(rounded), roots2(rounded);
    for (std::uint32_t k = 1; k < size; ++k) {
        narrow[k] = static_cast<std::uint16_t>(primes[k]);
        reciprocals[k] = static_cast<std::uint16_t>((1u << 16) / primes[k]);
    }
    narrow[0] = 0;
    std::vector<std::uint32_t> positions = {0, 1, kShortRootBound - 1};
    for (std::uint32_t k = 1; k < size; ++k) {
        const std::uint32_t multiple = primes[k] * (1 + random() % ((kShortRootBound - 1) / primes[k]));
        positions.push_back(multiple - 1);
        positions.push_back(multiple);
    }
    for (std::uint32_t position : positions) {
        SCOPED_TRACE(position);
        for (std::uint32_t k = 1; k < size; ++k) {
            const std::uint32_t at = position % primes[k];
            roots1[k] = static_cast<std::uint16_t>(k % 3 == 0 ? at : (at + 1) % primes[k]);
            roots2[k] = static_cast<std::uint16_t>(k % 3 == 1 ? at : (at + primes[k] - 1) % primes[k]);
        }
        for (const auto& [from, to] : {std::pair<std::uint32_t, std::uint32_t>{1, size}, {2, size - 2}, {5, 6}, {17, 40}}) {
            std::vector<std::uint32_t> expected;
            for (std::uint32_t k = from; k < to; ++k) {
                if (k % 3 != 2) expected.push_back(k);
            }
            for (const ShortRootTest version : ShortRootTestVersions()) {
                std::vector<std::uint32_t> found;
                version(position, narrow.data(), reciprocals.data(), roots1.data(), roots2.data(), from, to, found);
                EXPECT_EQ(found, expected);
            }
        }
    }
}

// The set-up of a new A against the definitions, in every version this
// processor runs: primes from 3 to near 2^26 (the small ones also among
// the qs, where A and its q values need reducing), As of one to seven
// primes, skipped primes alone and in a run that fills a group of lanes
// (left as they were), and ranges that end inside a group.
TEST(RootSetUpTest, MatchesTheDefinitions) {
    const auto is_prime = [](std::uint64_t n) {
        for (std::uint64_t d = 2; d * d <= n; ++d) {
            if (n % d == 0) return false;
        }
        return n >= 2;
    };
    std::vector<std::uint32_t> primes;
    for (std::uint32_t n = 3; primes.size() < 150; n += 2) {
        if (is_prime(n)) primes.push_back(n);
    }
    for (std::uint32_t n = 1000001; primes.size() < 170; n += 2) {
        if (is_prime(n)) primes.push_back(n);
    }
    for (std::uint32_t n = (1u << 26) - 1; primes.size() < 177; n -= 2) {
        if (is_prime(n)) primes.insert(primes.begin() + 170, n);
    }
    const std::size_t f = primes.size();
    const auto mul = [](std::uint64_t a, std::uint64_t b, std::uint64_t p) { return a % p * (b % p) % p; };
    const auto power = [&](std::uint64_t a, std::uint64_t e, std::uint64_t p) {
        std::uint64_t r = 1;
        for (; e != 0; e >>= 1, a = mul(a, a, p)) {
            if (e & 1) r = mul(r, a, p);
        }
        return r;
    };
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    std::vector<std::uint64_t> reciprocals;
    for (std::uint32_t p : primes) reciprocals.push_back(~std::uint64_t{0} / p);
    for (const std::size_t s : {1u, 3u, 4u, 7u}) {
        SCOPED_TRACE(s);
        // The qs from the small primes and the larger ones.
        std::vector<std::size_t> q_at;
        while (q_at.size() < s) {
            const std::size_t at = q_at.size() % 2 == 0 ? 3 + random() % 100 : 120 + random() % 30;
            if (std::find(q_at.begin(), q_at.end(), at) == q_at.end()) q_at.push_back(at);
        }
        std::vector<std::uint64_t> qs, gammas;
        std::vector<std::uint8_t> skip(f, 0);
        for (std::size_t at : q_at) {
            qs.push_back(primes[at]);
            gammas.push_back(1 + random() % (primes[at] - 1));
            skip[at] = 1;
        }
        for (std::size_t k = 40; k < 44; ++k) skip[k] = 1;
        skip[61] = skip[171] = 1;
        std::vector<std::uint32_t> roots(f);
        for (std::size_t k = 0; k < f; ++k) roots[k] = 1 + static_cast<std::uint32_t>(random() % (primes[k] - 1));
        const std::uint64_t m = 1 + random() % (1u << 19);
        const RootSetUpInput in{primes.data(), reciprocals.data(), roots.data(), skip.data(), qs, gammas, m};
        for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, f}, {5, 171}, {9, 10}}) {
            for (const RootSetUp version : RootSetUpVersions()) {
                constexpr std::uint32_t kLeft = 0xDEADBEEF;
                std::vector<std::uint32_t> roots1(f, kLeft), roots2(f, kLeft), ainv2b(s * f, kLeft);
                version(in, from, to, {roots1.data(), roots2.data(), ainv2b.data(), f});
                for (std::size_t k = 0; k < f; ++k) {
                    SCOPED_TRACE(primes[k]);
                    const std::uint64_t p = primes[k];
                    if (k < from || k >= to || skip[k]) {
                        EXPECT_EQ(roots1[k], kLeft);
                        EXPECT_EQ(roots2[k], kLeft);
                        for (std::size_t l = 0; l < s; ++l) {
                            EXPECT_EQ(ainv2b[l * f + k], k < from || k >= to ? kLeft : 0u);
                        }
                        continue;
                    }
                    std::uint64_t a = 1, b = 0;
                    for (std::uint64_t q : qs) a = mul(a, q, p);
                    const std::uint64_t ainv = power(a, p - 2, p);
                    for (std::size_t l = 0; l < s; ++l) {
                        const std::uint64_t b_l = mul(gammas[l], mul(a, power(qs[l], p - 2, p), p), p);
                        b = (b + b_l) % p;
                        EXPECT_EQ(ainv2b[l * f + k], mul(2 * b_l, ainv, p));
                    }
                    EXPECT_EQ(roots1[k], (mul(roots[k] + p - b, ainv, p) + m) % p);
                    EXPECT_EQ(roots2[k], (mul(2 * p - roots[k] - b, ainv, p) + m) % p);
                }
            }
        }
    }
}

}  // namespace
}  // namespace veltrim::factor
