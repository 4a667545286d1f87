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

// Short groups are read as whole words from a buffer that goes on past them:
// the bytes after a group must never count, and groups one digit apart, or
// one a prefix of the other, must stay apart.
TEST(GroupCacheTest, ShortGroupsAreToldApartByTheirLastDigitAndTheirLength) {
    GroupCache cache;
    const std::string digits = "3141592653589793238462643383279502884197";
    for (std::size_t size = 1; size <= group_detail::kShortGroup; ++size) {
        const std::string group = digits.substr(0, size);
        std::string other = group;
        other.back() = other.back() == '9' ? '0' : static_cast<char>(other.back() + 1);
        cache.Insert(group, HashGroup(group), static_cast<unsigned char>(size));
        cache.Insert(other, HashGroup(other), static_cast<unsigned char>(100 + size));
    }
    for (std::size_t size = 1; size <= group_detail::kShortGroup; ++size) {
        SCOPED_TRACE(size);
        // The group followed by the digits that come after it in `digits`.
        EXPECT_EQ(cache.FindShort(digits.data(), size), static_cast<unsigned char>(size));
        std::string other = digits;
        other[size - 1] = other[size - 1] == '9' ? '0' : static_cast<char>(other[size - 1] + 1);
        EXPECT_EQ(cache.FindShort(other.data(), size), static_cast<unsigned char>(100 + size));
        // Not digits: a letter, or a zero byte that would make the group
        // look like the one a digit shorter.
        for (const char wrong : {'x', '\0'}) {
            other[size - 1] = wrong;
            EXPECT_EQ(cache.FindShort(other.data(), size), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace veltrim
