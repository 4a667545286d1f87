// The decrypted bytes of digit groups already seen, so that each distinct
// group costs one modular power.  A cipher text made with one key holds at
// most 256 distinct groups; the cache holds up to kCapacity and starts afresh
// when full, so a file of ever new groups cannot make it grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cipher/record.h"

namespace veltrim {

// Digit check and hash of one digit group, computed in one pass.
struct GroupScan {
    bool all_digits;
    std::uint64_t hash;
};
GroupScan ScanGroup(std::string_view group);

class GroupCache {
public:
    static constexpr std::size_t kCapacity = 1024;

    GroupCache();

    // The byte cached for `group` (whose ScanGroup hash is `hash`), if any.
    std::optional<unsigned char> Find(std::string_view group, std::uint64_t hash) const;

    // Caches `value` for `group`, which must not be cached yet.
    void Insert(std::string_view group, std::uint64_t hash, unsigned char value);

private:
    struct Entry {
        std::uint64_t hash;
        std::uint8_t size;
        unsigned char value;
        char digits[kMaxRecordDigits];
    };
    // Open addressing at most half full; slot holds entry index + 1, 0 when free.
    static constexpr std::size_t kSlots = 2 * kCapacity;

    std::vector<Entry> entries_;
    std::vector<std::uint16_t> slots_;
};

}  // namespace veltrim
