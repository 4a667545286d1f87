// The decrypted bytes of digit groups already seen, so that each distinct
// group costs one modular power.  A cipher text made with one key holds at
// most 256 distinct groups; the cache holds up to kCapacity and starts afresh
// when full, so a file of ever new groups cannot make it grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "cipher/record.h"

namespace veltrim {

namespace group_detail {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Calls f with each 8-byte word of `group`: whole words from the start, then
// the last 8 bytes (overlapping the word before unless the size is a multiple
// of 8); a group shorter than 8 bytes is filled up with '0'.
template <class F>
inline void ForEachWord(std::string_view group, F f) {
    const std::size_t size = group.size();
    std::uint64_t w = 0x30 * kEveryByte;
    if (size < 8) {
        std::memcpy(&w, group.data(), size);
        f(w);
        return;
    }
    for (std::size_t at = 0; at + 8 < size; at += 8) {
        std::memcpy(&w, group.data() + at, 8);
        f(w);
    }
    std::memcpy(&w, group.data() + size - 8, 8);
    f(w);
}

// True when each of the 8 bytes of w is '0'-'9': the high nibble is 3, and
// the low nibble plus 6 does not carry into the high nibble.
inline bool EightDigits(std::uint64_t w) {
    return (w & (0xF0 * kEveryByte)) == 0x30 * kEveryByte &&
           (((w & (0x0F * kEveryByte)) + 0x06 * kEveryByte) & (0xF0 * kEveryByte)) == 0;
}

// True when the group holds only the digits '0'-'9', eight bytes at a time:
// the decryptor's check of each new group.
inline bool AllDigits(std::string_view group) {
    bool digits = true;
    ForEachWord(group, [&digits](std::uint64_t w) { digits &= EightDigits(w); });
    return digits;
}

}  // namespace group_detail

// A hash of the group's bytes, the same for equal groups.
inline std::uint64_t HashGroup(std::string_view group) {
    std::uint64_t h = group.size();
    group_detail::ForEachWord(group, [&h](std::uint64_t w) { h = group_detail::Mix(h, w); });
    return group_detail::Mix(h, 0);
}

class GroupCache {
public:
    static constexpr std::size_t kCapacity = 1024;

    GroupCache();

    // The byte cached for `group`, whose HashGroup is `hash`, if any.
    std::optional<unsigned char> Find(std::string_view group, std::uint64_t hash) const {
        for (std::size_t s = SlotOf(hash);; ++s) {
            const std::uint16_t index = slots_[s % kSlots];
            if (index == 0) return std::nullopt;
            const Entry& e = entries_[index - 1];
            if (e.hash == hash && e.size == group.size() && std::memcmp(e.digits, group.data(), group.size()) == 0) {
                return e.value;
            }
        }
    }

    // Caches `value` for `group`, which must not be cached yet.
    void Insert(std::string_view group, std::uint64_t hash, unsigned char value);

private:
    struct Entry {
        std::uint64_t hash;
        std::uint8_t size;
        unsigned char value;
        char digits[kMaxRecordDigits];
    };
    // Open addressing, at most half full; a slot holds entry index + 1, 0 when free.
    static constexpr std::size_t kSlots = 2 * kCapacity;
    static std::size_t SlotOf(std::uint64_t hash) { return static_cast<std::size_t>(hash >> 40); }

    std::vector<Entry> entries_;
    std::vector<std::uint16_t> slots_;
};

}  // namespace veltrim
