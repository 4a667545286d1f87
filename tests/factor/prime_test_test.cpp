#include "factor/prime_test.h"

#include <gtest/gtest.h>

#include <string>

#include "factor/montgomery.h"

namespace veltrim::factor {
namespace {

Wide Parse(const std::string& written) { return FromDigits(ReverseText(written)); }

bool IsPrimeByTrialDivision(u64 n) {
    if (n < 2) return false;
    for (u64 d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
    }
    return true;
}

TEST(PrimeTest, AgreesWithTrialDivisionBelowOneHundredThousand) {
    for (u64 n = 0; n < 100000; ++n) ASSERT_EQ(IsPrimeWord(n), IsPrimeByTrialDivision(n)) << n;
}

TEST(PrimeTest, KnownPrimesAndPseudoprimes) {
    struct Row {
        std::string n;
        bool prime;
    };
    const Row rows[] = {
        {"3215031751", false},            // strong pseudoprime to bases 2, 3, 5, 7
        {"3825123056546413051", false},   // strong pseudoprime to the nine primes 2..23
        {"318665857834031151167461", false},  // strong pseudoprime to the primes 2..37
        {"2152302898747", false},         // strong pseudoprime to bases 2..11
        {"18446744073709551557", true},   // the largest prime below 2^64
        {"18446744073709551615", false},  // 2^64 - 1
        {"18446744073709551617", false},  // 2^64 + 1 = 274177 * 67280421310721
        {"618970019642690137449562111", true},  // 2^89 - 1
        {"170141183460469231731687303715884105727", true},  // 2^127 - 1
        {"340282366920938463463374607431768211297", true},  // the largest prime below 2^128
        {"340282366920938463463374607431768211457", false},  // 2^128 + 1
        {"5316911983139663487003542222693990401", false},  // (2^61 - 1)^2
        // a Lucas pseudoprime (D = 5 family) that base 2 catches, and a
        // base-2 strong pseudoprime above 2^64 that the Lucas test catches
        {"5459", false},
        {"3317044064679887385961981", false},
        // a 100-digit prime: the next prime after 10^99
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000289", true},
    };
    for (const Row& row : rows) EXPECT_EQ(IsProbablePrime(Parse(row.n)), row.prime) << row.n;
}

TEST(PrimeTest, JacobiSymbolMatchesEulersCriterionForPrimes) {
    for (u64 p : {3ull, 5ull, 101ull, 1000003ull}) {
        const Mont64 m(p);
        for (std::int64_t a : {-11, -7, -1, 2, 5, 9, 10, 12345}) {
            // a^((p-1)/2) is 1, p - 1 or 0 mod p.
            const u64 reduced = static_cast<u64>(((a % static_cast<std::int64_t>(p)) + p) % p);
            const u64 euler = m.Out(PowerMont(m, m.FromWord(reduced), Wide((p - 1) / 2)));
            const int expected = euler == 0 ? 0 : euler == 1 ? 1 : -1;
            EXPECT_EQ(Jacobi(a, Wide(p)), expected) << a << " / " << p;
        }
    }
}

}  // namespace
}  // namespace veltrim::factor
