#include "keys/prime_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/keys/primality.h"
#include "tests/support/test_support.h"

namespace veltrim {
namespace {

using testing::IsPrime;
using testing::ParseWide;

std::string Written(const DigitString& s) { return ReverseText(s); }
DigitString Stored(const std::string& written) { return ReverseText(written); }

// The independent twin of the search: the first prime of the search
// sequence from `start` (start, then + 2, numbers after start ending in 5
// left out).
std::uint64_t FirstPrimeOfSequence(std::uint64_t start) {
    for (std::uint64_t n = start;; n += 2) {
        if (n != start && n % 10 == 5) continue;
        if (IsPrime(n)) return n;
    }
}

// Draws made by a generator seeded with `seed` until `bases` values from 3
// to 100 have been accepted.
std::uint64_t DrawsForBases(std::uint32_t seed, int bases) {
    RandomSource random;
    random.SeedRandom(seed);
    for (int accepted = 0; accepted < bases;) {
        const int b = random.NextRandom();
        if (b >= 3 && b <= 100) ++accepted;
    }
    return random.draw_count();
}

TEST(SplitMinusOneTest, PowerOfTwoAndOddPart) {
    struct Row {
        std::string n;  // written
        int s;
        std::string d;  // written
    };
    const Row rows[] = {
        {"3", 1, "1"},
        {"101", 2, "25"},
        {"113", 4, "7"},
        {"7777", 5, "243"},
        {"1125899906842625", 50, "1"},  // 2^50 + 1
        {"9999999999999999", 1, "4999999999999999"},
    };
    for (const Row& row : rows) {
        const TwoPowerSplit split = SplitMinusOne(Stored(row.n));
        EXPECT_EQ(split.s, row.s) << row.n;
        EXPECT_EQ(split.d_bits, ToBinary(Stored(row.d))) << row.n;
    }
}

TEST(NextProbablePrimeTest, KnownStarts) {
    struct Row {
        std::string start;
        std::string prime;
    };
    const Row rows[] = {
        {"101", "101"},    // a prime comes back unchanged
        {"113", "113"},
        {"7777", "7789"},  // 7785 is skipped
        {"999", "1009"},   // one digit more than the candidate
        {"9999999999999999", "10000000000000061"},
    };
    for (std::uint32_t seed : {0u, 1u, 1700000001u}) {
        for (const Row& row : rows) {
            RandomSource random;
            random.SeedRandom(seed);
            EXPECT_EQ(Written(NextProbablePrime(Stored(row.start), random)), row.prime)
                << row.start << ", seed " << seed;
        }
    }
}

// 7777, 7779, 7781, 7783 and 7787 fail their first round whatever the base,
// 7785 is never tested, and 7789 takes ten bases: 15 bases in all, drawn
// from the generator exactly as the caller seeded it.
TEST(NextProbablePrimeTest, DrawsOneBasePerRejectedCandidateAndTenForThePrime) {
    for (std::uint32_t seed : {0u, 42u, 0xFFFFFFFFu}) {
        RandomSource random;
        random.SeedRandom(seed);
        NextProbablePrime(Stored("7777"), random);
        EXPECT_EQ(random.draw_count(), DrawsForBases(seed, 15)) << "seed " << seed;
    }
}

TEST(NextProbablePrimeTest, CandidatesOfEveryDigitCountGiveTheFirstPrimeOfTheirSequence) {
    for (std::uint32_t seed : {0u, 1700000000u, 3141592653u}) {
        for (int count = 3; count <= 16; ++count) {
            RandomSource random;
            random.SeedRandom(seed);
            const DigitString candidate = random.RandomDigits(count);
            const std::string found = Written(NextProbablePrime(candidate, random));
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", candidate " << Written(candidate));
            const std::uint64_t expected = FirstPrimeOfSequence(ParseWide(Written(candidate)));
            EXPECT_EQ(found, std::to_string(expected));
        }
    }
}

// Outside the key page's candidates the search still ends, on the first
// prime at or above its starting point.
TEST(NextProbablePrimeTest, EvenAndSmallArguments) {
    struct Row {
        std::string n;
        std::uint64_t start;  // where the search begins
    };
    const Row rows[] = {
        {"0", 3}, {"1", 3}, {"2", 3},  // below 3
        {"3", 3}, {"5", 5}, {"7", 7},  // primes every base can be a multiple of
        {"4", 5}, {"24", 25},          // even: n + 1, tested though it ends in 5
        {"8", 9}, {"91", 91},          // small composites
        {"200", 201},
    };
    for (std::uint32_t seed : {0u, 7u}) {
        for (const Row& row : rows) {
            RandomSource random;
            random.SeedRandom(seed);
            EXPECT_EQ(Written(NextProbablePrime(Stored(row.n), random)),
                      std::to_string(FirstPrimeOfSequence(row.start)))
                << row.n << ", seed " << seed;
        }
    }
}

TEST(NextProbablePrimeTest, ReportsEachRejectedCandidateAndStopsWhenTold) {
    RandomSource random;
    random.SeedRandom(0);
    test::StopAfter patient(100);
    EXPECT_EQ(NextProbablePrime(Stored("7777"), random, &patient), Stored("7789"));
    EXPECT_EQ(patient.Dones(), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));

    random.SeedRandom(0);
    test::StopAfter stopping(2);
    EXPECT_EQ(NextProbablePrime(Stored("7777"), random, &stopping), std::nullopt);
    EXPECT_EQ(stopping.reports.size(), 2u);
}

TEST(NextSearchCandidateTest, StepsByTwoSkippingFives) {
    struct Row {
        std::string n, next;
    };
    const Row rows[] = {{"101", "103"}, {"103", "107"}, {"993", "997"}, {"999", "1001"}, {"7783", "7787"}};
    for (const Row& row : rows) EXPECT_EQ(Written(NextSearchCandidate(Stored(row.n))), row.next) << row.n;
}

}  // namespace
}  // namespace veltrim
