#include "keys/key_pair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/prime_search.h"
#include "keys/random_source.h"
#include "tests/keys/primality.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

using testing::BitLength;
using testing::FormatWide;
using testing::IsPrime;
using testing::ParseWide;
using testing::Wide;

// A SteppingClock that also records what key creation asked of it.
class RecordingClock final : public KeyClock {
public:
    explicit RecordingClock(std::int64_t start) : clock_(start) {}
    std::int64_t Now() override {
        ++readings;
        return clock_.Now();
    }
    bool WaitUntilAfter(std::int64_t second, Progress* progress) override {
        waits.push_back(second);
        return clock_.WaitUntilAfter(second, progress);
    }
    int readings = 0;
    std::vector<std::int64_t> waits;

private:
    SteppingClock clock_;
};

struct Primes {
    DigitString p, q;
};

// The primes of one attempt at `second`, before any correction of equal
// primes: the generator seeded with second, second + 1 and second + 2.
Primes AttemptPrimes(std::uint32_t second, int digits1, int digits2) {
    RandomSource random;
    random.SeedRandom(second);
    const DigitString c1 = random.RandomDigits(digits1);
    const DigitString c2 = random.RandomDigits(digits2);
    random.SeedRandom(second + 1);
    Primes primes;
    primes.p = NextProbablePrime(c1, random);
    random.SeedRandom(second + 2);
    primes.q = NextProbablePrime(c2, random);
    return primes;
}

// Checks a finished key against its definition in 128-bit arithmetic.
void ExpectSoundKey(const KeyPair& key, int digits1, int digits2) {
    const std::string p = ReverseText(key.p), q = ReverseText(key.q);
    SCOPED_TRACE("p = " + p + ", q = " + q);
    EXPECT_TRUE(IsPrime(p));
    EXPECT_TRUE(IsPrime(q));
    EXPECT_NE(p, q);
    for (auto [prime, digits] : {std::pair{p, digits1}, std::pair{q, digits2}}) {
        EXPECT_TRUE(prime.size() == static_cast<std::size_t>(digits) ||
                    prime.size() == static_cast<std::size_t>(digits) + 1);
    }
    const Wide wp = ParseWide(p), wq = ParseWide(q);
    const Wide n = wp * wq, phi = (wp - 1) * (wq - 1), d = ParseWide(ReverseText(key.d));
    EXPECT_EQ(ReverseText(key.e), "13");
    EXPECT_EQ(ReverseText(key.n), FormatWide(n));
    EXPECT_NE(phi % 13, 0u);
    EXPECT_LT(d, phi);
    EXPECT_EQ(d * 13 % phi, 1u);
    const Wide k = (d * 13 - 1) / phi;
    EXPECT_GE(k, 1u);
    EXPECT_LE(k, 12u);
    EXPECT_EQ(key.e_bits, 4);
    EXPECT_EQ(key.n_bits, BitLength(n));
    EXPECT_EQ(key.d_bits, BitLength(d));
    for (const DigitString* stored : {&key.p, &key.q, &key.e, &key.n, &key.d}) {
        EXPECT_NE(stored->back(), '0') << "not canonical";
    }
}

TEST(CreateKeyPairTest, KeysAreSoundForEveryShapeOfDigitCounts) {
    struct Row {
        int digits1, digits2;
    };
    const Row rows[] = {{3, 3}, {3, 16}, {8, 8}, {16, 3}, {16, 16}};
    for (const Row& row : rows) {
        for (std::int64_t start : {1700000000LL, 1700000001LL, 1700000002LL, 86400LL}) {
            SCOPED_TRACE(::testing::Message() << row.digits1 << "/" << row.digits2 << " digits at " << start);
            SteppingClock clock(start);
            const KeyCreation creation = CreateKeyPair(row.digits1, row.digits2, clock);
            ASSERT_EQ(creation.status, KeyStatus::kCreated);
            ExpectSoundKey(creation.key, row.digits1, row.digits2);
        }
    }
}

TEST(CreateKeyPairTest, SameClockGivesSameKey) {
    SteppingClock first(1234567890), second(1234567890);
    const KeyCreation a = CreateKeyPair(16, 16, first);
    const KeyCreation b = CreateKeyPair(16, 16, second);
    EXPECT_EQ(a.key.p, b.key.p);
    EXPECT_EQ(a.key.q, b.key.q);
    EXPECT_EQ(a.key.d, b.key.d);
}

// One attempt reads the clock three times and seeds with the readings, the
// second plus 1 and the third plus 2: its primes are those of AttemptPrimes.
TEST(CreateKeyPairTest, FirstAttemptUsesTheThreeSeeds) {
    RecordingClock clock(1700000002);
    const KeyCreation creation = CreateKeyPair(8, 8, clock);
    ASSERT_EQ(creation.attempts, 1);
    EXPECT_EQ(clock.readings, 3);
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(creation.final_start, 1700000002);
    const Primes expected = AttemptPrimes(1700000002u, 8, 8);
    EXPECT_EQ(creation.key.p, expected.p);
    EXPECT_EQ(creation.key.q, expected.q);
}

// At 1700000000 the second prime is 937 = 13 * 72 + 1, so 13 divides phi:
// the attempt is abandoned, key creation waits past that second and the key
// is the one the next second makes.
TEST(CreateKeyPairTest, AbandonedAttemptMovesToTheNextSecond) {
    const Primes abandoned = AttemptPrimes(1700000000u, 3, 3);
    ASSERT_EQ(ReverseText(abandoned.q), "937");

    RecordingClock clock(1700000000);
    const KeyCreation creation = CreateKeyPair(3, 3, clock);
    ASSERT_EQ(creation.status, KeyStatus::kCreated);
    EXPECT_EQ(creation.attempts, 2);
    EXPECT_EQ(clock.waits, (std::vector<std::int64_t>{1700000000}));
    EXPECT_EQ(creation.final_start, 1700000001);

    SteppingClock next_second(1700000001);
    const KeyCreation direct = CreateKeyPair(3, 3, next_second);
    EXPECT_EQ(direct.attempts, 1);
    EXPECT_EQ(creation.key.p, direct.key.p);
    EXPECT_EQ(creation.key.q, direct.key.q);
}

// At 1700000008 both candidates (689 and 691) lead to 691; the second search
// goes on from 693 and ends at the next prime of the sequence, 701.
TEST(CreateKeyPairTest, EqualPrimesSearchOnForTheSecond) {
    const Primes raw = AttemptPrimes(1700000008u, 3, 3);
    ASSERT_EQ(raw.p, raw.q);

    SteppingClock clock(1700000008);
    const KeyCreation creation = CreateKeyPair(3, 3, clock);
    ASSERT_EQ(creation.attempts, 1);
    EXPECT_EQ(ReverseText(creation.key.p), "691");
    EXPECT_EQ(ReverseText(creation.key.q), "701");
    ExpectSoundKey(creation.key, 3, 3);
}

// Readings beyond 32 bits seed with their value modulo 2^32.
TEST(CreateKeyPairTest, SeedsWrapModulo2To32) {
    SteppingClock low(0xFFFFFFFFLL), high(0x1FFFFFFFFLL), negative(-1);
    const KeyCreation a = CreateKeyPair(8, 8, low);
    const KeyCreation b = CreateKeyPair(8, 8, high);
    const KeyCreation c = CreateKeyPair(8, 8, negative);
    EXPECT_EQ(a.key.n, b.key.n);
    EXPECT_EQ(a.key.n, c.key.n);
}

TEST(CreateKeyPairTest, RefusesDigitCountsOutsideThreeToSixteen) {
    const std::pair<int, int> rows[] = {{2, 3}, {3, 2}, {3, 17}, {17, 16}, {0, 0}, {-3, 5}};
    for (auto [digits1, digits2] : rows) {
        RecordingClock clock(1700000000);
        const KeyCreation creation = CreateKeyPair(digits1, digits2, clock);
        EXPECT_EQ(creation.status, KeyStatus::kBadDigitCount) << digits1 << "/" << digits2;
        EXPECT_EQ(clock.readings, 0);
    }
    EXPECT_EQ(Describe(KeyStatus::kBadDigitCount), "digit counts must be from 3 to 16");
}

TEST(CreateKeyPairTest, CancelledDuringThePrimeSearch) {
    SteppingClock clock(1700000000);
    test::StopAfter progress(3);
    const KeyCreation creation = CreateKeyPair(16, 16, clock, &progress);
    EXPECT_EQ(creation.status, KeyStatus::kCancelled);
    EXPECT_EQ(progress.reports.size(), 3u);  // nothing more is done after the refusal
}

// A clock that never moves on: only the cancel can end the wait.
class StuckClock final : public KeyClock {
public:
    std::int64_t Now() override { return 1700000000; }
    bool WaitUntilAfter(std::int64_t, Progress* progress) override {
        while (KeepGoing(progress, 0, 0)) {
        }
        return false;
    }
};

TEST(CreateKeyPairTest, CancelledWhileWaitingForTheNextSecond) {
    StuckClock clock;  // 1700000000 abandons its first attempt with 3 and 3 digits
    test::StopAfter progress(1000);
    const KeyCreation creation = CreateKeyPair(3, 3, clock, &progress);
    EXPECT_EQ(creation.status, KeyStatus::kCancelled);
    EXPECT_EQ(creation.attempts, 1);
    EXPECT_EQ(progress.reports.size(), 1000u);
}

}  // namespace
}  // namespace veltrim
