#include "keys/random_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace veltrim {
namespace {

TEST(RandomSourceTest, DrawSequencesAfterSeeding) {
    struct Row {
        std::uint32_t seed;
        std::vector<int> draws;
    };
    const Row rows[] = {
        {0, {346, 130, 10982, 1090, 11656}},
        {1, {130, 10982, 1090, 11656, 7117}},  // seed 0 moved on by one draw
        {2026, {22170, 31465, 24298, 9908, 23352}},
    };
    for (const Row& row : rows) {
        RandomSource random;
        random.SeedRandom(row.seed);
        std::vector<int> draws;
        for (std::size_t i = 0; i < row.draws.size(); ++i) draws.push_back(random.NextRandom());
        EXPECT_EQ(draws, row.draws) << "seed " << row.seed;
        EXPECT_EQ(random.draw_count(), row.draws.size()) << "seed " << row.seed;
    }
}

TEST(RandomSourceTest, StateWrapsModulo2To32) {
    // Seeding s sets the state to s * 22695477 + 1 (mod 2^32), the seeding's
    // draw included; the next draw is bits 16-30 of one more step.
    for (std::uint32_t seed : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        RandomSource random;
        random.SeedRandom(seed);
        const std::uint32_t state = (seed * 22695477u + 1u) * 22695477u + 1u;
        EXPECT_EQ(random.NextRandom(), static_cast<int>((state >> 16) & 0x7FFF)) << seed;
    }
}

// Written results and draw counts of RandomDigits right after seeding, for
// every digit count of the key page and below.  Computed by a separate
// script written from the generator's rules, not by this code.
TEST(RandomSourceTest, RandomDigitsGoldenValues) {
    struct Row {
        std::uint32_t seed;
        int count;
        std::string written;
        std::uint64_t draws;
    };
    const Row rows[] = {
        {0u, 1, "1", 21376},
        {0u, 2, "91", 24840},
        {0u, 3, "691", 30050},
        {0u, 4, "9691", 32561},
        {0u, 5, "59691", 43037},
        {0u, 6, "559691", 48232},
        {0u, 7, "7559691", 52453},
        {0u, 8, "97559691", 53167},
        {0u, 9, "907559691", 53167},  // takes the 0 that the 8-digit top rejected
        {0u, 10, "9907559691", 67466},
        {0u, 11, "19907559691", 68942},
        {0u, 12, "419907559691", 69728},
        {0u, 13, "9419907559691", 69916},
        {0u, 14, "69419907559691", 71692},
        {0u, 15, "469419907559691", 75967},
        {0u, 16, "1469419907559691", 79326},
        {1700000000u, 1, "7", 7880},
        {1700000000u, 3, "977", 24557},
        {1700000000u, 8, "93341977", 42296},
        {1700000000u, 16, "2739818293341977", 67369},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "seed " << row.seed << ", count " << row.count);
        RandomSource random;
        random.SeedRandom(row.seed);
        EXPECT_EQ(ReverseText(random.RandomDigits(row.count)), row.written);
        EXPECT_EQ(random.draw_count(), row.draws);
    }
}

TEST(RandomSourceTest, RandomDigitsShapeForRandomSeeds) {
    std::mt19937 seeds(::testing::UnitTest::GetInstance()->random_seed());
    for (int trial = 0; trial < 50; ++trial) {
        const std::uint32_t seed = seeds();
        for (int count = 1; count <= 16; ++count) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", count " << count);
            RandomSource random;
            random.SeedRandom(seed);
            const DigitString c = random.RandomDigits(count);
            ASSERT_EQ(c.size(), static_cast<std::size_t>(count));
            EXPECT_NE(c.back(), '0');
            EXPECT_NE(std::string("1379").find(c.front()), std::string::npos);
            EXPECT_EQ(c.find_first_not_of("0123456789"), std::string::npos);
        }
    }
}

TEST(RandomSourceTest, NonPositiveCountGivesEmptyTextWithoutDrawing) {
    for (int count : {0, -1}) {
        RandomSource random;
        random.SeedRandom(0);
        EXPECT_EQ(random.RandomDigits(count), "");
        EXPECT_EQ(random.draw_count(), 0u);
    }
}

}  // namespace
}  // namespace veltrim
