// The stages of the quadratic sieve, each driven on its own: the factor
// base of every size the parameter table knows, and the polynomials of an
// A with their roots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "factor/factor_base.h"
#include "factor/polynomials.h"
#include "factor/sieve_scan.h"
#include "factor/trial_division.h"
#include "factor/wide.h"

namespace veltrim::factor {
namespace {

// A random odd number of exactly `bits` bits.
Wide OddNumberOfBits(std::mt19937_64& random, int bits) {
    Wide n;
    const int words = (bits + 63) / 64;
    for (int i = 0; i < words; ++i) n.w[i] = random();
    n = ShiftRight(n, 64 * words - bits);
    n.w[(bits - 1) / 64] |= u64{1} << ((bits - 1) % 64);
    n.w[0] |= 1;
    return n;
}

// At every row of the table, and up to the largest k n of 120 digits, the
// interval and the base primes that the float root test reads stay within
// its bound (all primes of a one-block interval, the medium ones of a
// longer one), and A's window holds the usable primes its draws need, so
// that every A drawn is s distinct usable primes.
TEST(FactorBaseTest, EverySizeKeepsTheRootTestAndTheDrawOfAWithinBounds) {
    std::mt19937_64 random(26);
    std::vector<int> sizes = ParameterRowBits();
    for (int bits : {219, 280, 300, 332, 360, 399, 406}) sizes.push_back(bits);
    const std::vector<std::uint32_t> small_primes = OddPrimesBelow(2000);
    for (int bits : sizes) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const Wide n = OddNumberOfBits(random, bits);
        const std::uint32_t k = ChooseMultiplier(n, small_primes);
        const Wide kn = MultiplySmall(n, k);
        const Parameters params = ChooseParameters(kn.Bits());
        EXPECT_LE(params.blocks * kBlockBytes, kMaxInterval);
        const FactorBase base = BuildFactorBase(kn, k, params.base_size);
        ASSERT_EQ(base.primes.size(), params.base_size);
        const std::size_t tested = params.blocks == 1 ? base.primes.size() : base.large_begin;
        EXPECT_LE(tested, base.root_test_end);
        EXPECT_LE(base.primes[tested - 1], kRootTestBound);

        const int m = params.blocks * kBlockBytes / 2;
        const AChoice choice = ChooseAWindow(base, kn.Bits(), m);
        ASSERT_GE(choice.s, 1);
        int usable = 0;
        for (std::uint32_t i = choice.low; i < choice.high; ++i) usable += base.sieved[i] ? 1 : 0;
        EXPECT_GT(usable, choice.s);
        Polynomials poly(kn, base, choice, m);
        for (std::uint64_t index : {0, 1, 2}) {
            ASSERT_TRUE(poly.ChooseA(index, [](const Wide&) { return true; }));
            std::vector<std::uint32_t> q = poly.q();
            ASSERT_EQ(q.size(), static_cast<std::size_t>(choice.s));
            EXPECT_TRUE(std::adjacent_find(q.begin(), q.end()) == q.end());
            for (std::uint32_t i : q) EXPECT_TRUE(base.sieved[i]) << "base index " << i;
        }
    }
}

// Every polynomial of an A, reached by the Gray-code steps, has its roots
// where they should be: y = A x + B with x = root - M has y^2 = k n modulo
// the prime, for every prime with roots.
TEST(PolynomialsTest, TheRootsOfEveryPolynomialAreRoots) {
    const Wide n = FromDigits(ReverseText("21523593782818002377742837206195681502203"));
    const std::uint32_t k = ChooseMultiplier(n, OddPrimesBelow(2000));
    const Wide kn = MultiplySmall(n, k);
    const Parameters params = ChooseParameters(kn.Bits());
    FactorBase base = BuildFactorBase(kn, k, params.base_size);
    SetLogs(base, 1.0);
    const int m = params.blocks * kBlockBytes / 2;
    const AChoice choice = ChooseAWindow(base, kn.Bits(), m);
    ASSERT_GE(choice.s, 2);
    Polynomials poly(kn, base, choice, m);
    ASSERT_TRUE(poly.ChooseA(7, [](const Wide&) { return true; }));
    ASSERT_EQ(poly.q().size(), static_cast<std::size_t>(choice.s));
    for (std::uint32_t i = 0; i < poly.PolynomialsPerA(); ++i) {
        if (i > 0) poly.NextB(i);
        poly.SetC();
        for (std::size_t j = 2; j < base.primes.size(); ++j) {
            if (poly.skip()[j]) continue;
            const u64 p = base.primes[j];
            const u64 a = Remainder(poly.a(), p);
            u64 b = Remainder(poly.b().magnitude, p);
            if (poly.b().negative) b = (p - b) % p;
            const u64 kn_mod = Remainder(kn, p);
            for (const std::uint32_t root : {poly.roots1()[j], poly.roots2()[j]}) {
                ASSERT_LT(root, p);
                const u64 x = (root + p - static_cast<u64>(m) % p) % p;
                const u64 y = (a * x + b) % p;
                ASSERT_EQ(y * y % p, kn_mod) << "polynomial " << i << ", p = " << p;
            }
        }
    }
}

// What a cofactor left by the base gives: one large prime below the bound,
// two whose product it is (when two are allowed), or nothing.
TEST(TrialDivisionTest, SplitsCofactorsIntoLargePrimes) {
    const Wide n = FromDigits(ReverseText("21523593782818002377742837206195681502203"));
    const std::uint32_t k = ChooseMultiplier(n, OddPrimesBelow(2000));
    const Wide kn = MultiplySmall(n, k);
    const FactorBase base = BuildFactorBase(kn, k, ChooseParameters(kn.Bits()).base_size);
    constexpr u64 kBound = 1000000;  // two large primes up to about kBound^1.8
    const TrialDivider single(base, 1, kBound, false), twice(base, 1, kBound, true);
    struct Row {
        Wide cofactor;
        bool double_large;
        bool splits;
        u64 large1, large2;
    };
    const Row rows[] = {
        {Wide(999983), false, true, 999983, 1},                   // a prime below the bound
        {Wide(1000003), true, false, 0, 0},                       // a prime above it
        {Wide(100003ull * 100019), true, true, 100019, 100003},  // two primes below it
        {Wide(100003ull * 100019), false, false, 0, 0},          // two, where one is allowed
        {Wide(100003ull * 100003), true, true, 100003, 100003},  // a square
        {Wide(1009ull * 1000003), true, false, 0, 0},            // one of the two above the bound
        {Wide(999983ull * 999979), true, false, 0, 0},           // too large to try
        {ShiftLeft(Wide(999983), 64), true, false, 0, 0},        // two words
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ReverseText(ToDigits(row.cofactor)));
        u64 large1 = 1, large2 = 1;
        const bool splits = (row.double_large ? twice : single).SplitCofactor(row.cofactor, &large1, &large2);
        EXPECT_EQ(splits, row.splits);
        if (row.splits) {
            EXPECT_EQ(large1, row.large1);
            EXPECT_EQ(large2, row.large2);
        }
    }
}

}  // namespace
}  // namespace veltrim::factor
