#include "factor/key_recovery.h"

#include <gtest/gtest.h>

#include <string>

#include "keys/key_clock.h"
#include "keys/key_pair.h"

namespace veltrim::factor {
namespace {

// Keys made by key creation, at several sizes and starting seconds, are
// recovered from e and n alone: the same primes and the same d.
TEST(KeyRecoveryTest, RecoversTheKeysThatKeyCreationMakes) {
    struct Size {
        int digits1, digits2;
        int keys;
    };
    for (const Size size : {Size{3, 3, 20}, Size{8, 9, 10}, Size{16, 16, 3}}) {
        for (int i = 0; i < size.keys; ++i) {
            SteppingClock clock(1700000000 + 7919 * i);
            const KeyCreation created = CreateKeyPair(size.digits1, size.digits2, clock);
            ASSERT_EQ(created.status, KeyStatus::kCreated);
            const KeyPair& key = created.key;
            SCOPED_TRACE("n = " + ReverseText(key.n));
            const KeyRecovery recovery = RecoverKey(key.e, key.n);
            ASSERT_EQ(recovery.status, RecoveryStatus::kRecovered) << recovery.message;
            const bool p_first = IsLess(key.p, key.q) == 1;
            EXPECT_EQ(recovery.p, p_first ? key.p : key.q);
            EXPECT_EQ(recovery.q, p_first ? key.q : key.p);
            EXPECT_EQ(recovery.d, key.d);
            EXPECT_EQ(recovery.d_bits, key.d_bits);
        }
    }
}

TEST(KeyRecoveryTest, ExplainsKeysThatCannotBeRecovered) {
    struct Row {
        std::string e, n;
        RecoveryStatus status;
        std::string message;
    };
    const Row rows[] = {
        {"13", "1", RecoveryStatus::kNotTwoPrimes,
         "n = 1 is not the product of two distinct primes (it has no prime factors)"},
        {"13", "101", RecoveryStatus::kNotTwoPrimes, "n = 101 is not the product of two distinct primes (n = 101)"},
        {"13", "10201", RecoveryStatus::kNotTwoPrimes,
         "n = 10201 is not the product of two distinct primes (n = 101 x 101)"},
        {"13", "30", RecoveryStatus::kNotTwoPrimes,
         "n = 30 is not the product of two distinct primes (n = 2 x 3 x 5)"},
        // 131 = 10 * 13 + 1: 13 divides phi, key creation would have
        // abandoned this pair.
        {"13", "13231", RecoveryStatus::kNotInvertible,
         "e = 13 has no inverse modulo phi = (p - 1)(q - 1) = 13000: both are divisible by 13"},
        {"0", "13231", RecoveryStatus::kNotInvertible,
         "e = 0 has no inverse modulo phi = (p - 1)(q - 1) = 13000: both are divisible by 13000"},
        {"13", "12x", RecoveryStatus::kNotNumber, "the public key must be two whole numbers"},
        {"", "15", RecoveryStatus::kNotNumber, "the public key must be two whole numbers"},
        {"13", "1" + std::string(120, '0'), RecoveryStatus::kTooLarge, "e and n may have at most 120 digits"},
    };
    for (const Row& row : rows) {
        const KeyRecovery recovery = RecoverKey(ReverseText(row.e), ReverseText(row.n));
        EXPECT_EQ(recovery.status, row.status) << row.n;
        EXPECT_EQ(recovery.message, row.message) << row.n;
        EXPECT_TRUE(recovery.d.empty()) << row.n;
    }
}

TEST(KeyRecoveryTest, ExponentsOtherThanThirteen) {
    // n = 101 * 103, phi = 10200.
    struct Row {
        std::string e, d;
    };
    const Row rows[] = {
        {"7", "8743"},      // 7 * 8743 = 61201 = 6 * 10200 + 1
        {"10201", "1"},     // e = phi + 1: k = 1, d = 1
        {"1", "10201"},     // e = 1: the smallest k from 1 gives d = phi + 1
    };
    for (const Row& row : rows) {
        const KeyRecovery recovery = RecoverKey(ReverseText(row.e), ReverseText("10403"));
        ASSERT_EQ(recovery.status, RecoveryStatus::kRecovered) << row.e;
        EXPECT_EQ(ReverseText(recovery.d), row.d) << row.e;
        EXPECT_EQ(ReverseText(recovery.phi), "10200");
    }
}

}  // namespace
}  // namespace veltrim::factor
