// The decrypted bytes of digit groups already seen, so that each distinct
// group costs one modular power.  A cipher text made with one key holds at
// most 256 distinct groups; the cache holds up to kCapacity and starts afresh
// when full, so a file of ever new groups cannot make it grow.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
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

// Groups of up to kShortGroup digits (every group of a key of up to 32
// digits) are read as four 8-byte words, the bytes past the group masked off:
// no loop and no branch on the group's size.
inline constexpr std::size_t kShortGroup = 32;

struct alignas(32) ShortWords {
    std::uint64_t word[4];
};

// kShortMasks[size] keeps the first `size` bytes of four consecutive words.
inline constexpr std::array<ShortWords, kShortGroup + 1> kShortMasks = [] {
    std::array<ShortWords, kShortGroup + 1> masks{};
    for (std::size_t size = 0; size <= kShortGroup; ++size) {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t kept = size > 8 * i ? std::min<std::size_t>(size - 8 * i, 8) : 0;
            std::uint64_t mask = 0;
            if (kept == 8) {
                mask = ~std::uint64_t{0};
            } else if (kept > 0) {
                mask = std::endian::native == std::endian::little ? (std::uint64_t{1} << (8 * kept)) - 1
                                                                   : ~(~std::uint64_t{0} >> (8 * kept));
            }
            masks[size].word[i] = mask;
        }
    }
    return masks;
}();

// The group of `size` <= kShortGroup digits at `digits`, whose first 32
// bytes may be read, as four words with the bytes past it zero.
inline ShortWords ReadShort(const char* digits, std::size_t size) {
    ShortWords w;
    std::memcpy(w.word, digits, sizeof w.word);
    for (std::size_t i = 0; i < 4; ++i) w.word[i] &= kShortMasks[size].word[i];
    return w;
}

// The four words are multiplied independently, so that their products
// overlap in time; one Mix joins them.  Digits are never zero bytes, so the
// zeros past a group of digits tell its size.
inline std::uint64_t HashShort(const ShortWords& w) {
    const std::uint64_t h = (w.word[0] * 0x9E3779B97F4A7C15ull) ^ (w.word[1] * 0xC2B2AE3D27D4EB4Full) ^
                            (w.word[2] * 0x165667B19E3779F9ull) ^ (w.word[3] * 0xD6E8FEB86659FD93ull);
    return Mix(h, 0);
}

// Zero when the words are equal.
inline std::uint64_t Differ(const ShortWords& a, const ShortWords& b) {
    return (a.word[0] ^ b.word[0]) | (a.word[1] ^ b.word[1]) | (a.word[2] ^ b.word[2]) | (a.word[3] ^ b.word[3]);
}

// The table of short groups has 2^kShortBits slots; each group has two
// possible ones (cuckoo hashing), taken from the hash's top bits.
inline constexpr int kShortBits = 10;
inline constexpr std::size_t kShortSlots = std::size_t{1} << kShortBits;
inline std::size_t FirstSlot(std::uint64_t hash) { return static_cast<std::size_t>(hash >> (64 - kShortBits)); }
inline std::size_t SecondSlot(std::uint64_t hash) {
    return static_cast<std::size_t>(hash >> (64 - 2 * kShortBits)) % kShortSlots;
}

struct ShortValue {
    std::uint8_t size;  // 0 for a free slot
    unsigned char value;
};

// The table as two plain arrays, so that a loop keeps them in registers
// instead of reloading them after each byte it stores.
struct ShortTable {
    const ShortWords* words;  // the digits, zero past the size
    const ShortValue* values;

    // The byte cached for the group of `size` (1 to kShortGroup) digits at
    // `digits`, whose first kShortGroup bytes may be read; -1 when absent.
    int Find(const char* digits, std::size_t size) const {
        const ShortWords w = ReadShort(digits, size);
        const std::uint64_t hash = HashShort(w);
        const std::size_t first = FirstSlot(hash), second = SecondSlot(hash);
        // The sizes are compared too: a group that is no cipher text may
        // hold zero bytes and so look like a shorter group of digits.
        const std::uint64_t miss_first = Differ(words[first], w) | (values[first].size ^ size);
        const std::uint64_t miss_second = Differ(words[second], w) | (values[second].size ^ size);
        // Which of its two slots holds a group is as good as random: the
        // slot is chosen by arithmetic, not by a branch.
        const std::size_t slot = second ^ ((first ^ second) & (std::size_t{0} - std::size_t{miss_first == 0}));
        const bool absent = (miss_first != 0) & (miss_second != 0);
        return absent ? -1 : values[slot].value;
    }
};

}  // namespace group_detail

// A hash of the group's bytes, the same for equal groups.
inline std::uint64_t HashGroup(std::string_view group) {
    if (group.size() <= group_detail::kShortGroup) {
        char padded[group_detail::kShortGroup] = {};
        std::memcpy(padded, group.data(), group.size());
        return group_detail::HashShort(group_detail::ReadShort(padded, group.size()));
    }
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

    // The byte cached for the group of `size` (1 to kShortGroup) digits at
    // `digits`, whose first kShortGroup bytes may be read (past the group:
    // the records after it), if it is in the short groups' table.  A miss
    // may still be cached: ask Find.
    std::optional<unsigned char> FindShort(const char* digits, std::size_t size) const {
        const int value = Short().Find(digits, size);
        if (value < 0) return std::nullopt;
        return static_cast<unsigned char>(value);
    }

    // The same table for a loop that looks up a group per record.
    group_detail::ShortTable Short() const { return {short_.data(), short_values_.data()}; }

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

    // The short groups again, whole in each slot, in a table small enough to
    // stay in the processor's nearest caches: what a cipher text of a key of
    // up to 32 digits looks up for nearly every record.  Each group has two
    // possible slots (cuckoo hashing), so a lookup reads two slots and never
    // walks a chain; a group that finds no place is left to the table above.
    // A free slot has size 0.
    void InsertShort(std::string_view group, unsigned char value);

    std::vector<group_detail::ShortWords> short_;  // the digits, zero past the size
    std::vector<group_detail::ShortValue> short_values_;
};

}  // namespace veltrim
