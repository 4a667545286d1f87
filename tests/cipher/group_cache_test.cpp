#include "cipher/group_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrim {
namespace {

TEST(GroupCheckTest, AnyNonDigitAtAnyPlaceIsSeen) {
    // Every byte value at every place of groups of 1 to 17 characters, so
    // that whole 8-byte words and the padded tail are both covered.
    for (std::size_t size = 1; size <= 17; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string group(size, '5');
                group[at] = static_cast<char>(b);
                ASSERT_EQ(group_detail::AllDigits(group), b >= '0' && b <= '9') << size << " " << at << " " << b;
            }
        }
    }
    EXPECT_TRUE(group_detail::AllDigits(""));
}

TEST(GroupCacheTest, GivesWhatWasCachedAndForgetsWhenFull) {
    GroupCache cache;
    auto group = [](int i) { return std::to_string(i) + "0"; };
    for (int i = 0; i < 3000; ++i) {
        const std::string g = group(i);
        ASSERT_FALSE(cache.Find(g, HashGroup(g))) << i;
        cache.Insert(g, HashGroup(g), static_cast<unsigned char>(i));
        // Whatever is still held must carry its own value.
        for (int j : {i, i / 2, i - 1}) {
            if (j < 0) continue;
            const std::string h = group(j);
            const auto found = cache.Find(h, HashGroup(h));
            if (found) {
                ASSERT_EQ(*found, static_cast<unsigned char>(j));
            } else {
                ASSERT_NE(j, i);
            }
        }
    }
}

}  // namespace
}  // namespace veltrim
