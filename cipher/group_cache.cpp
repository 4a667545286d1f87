#include "cipher/group_cache.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace veltrim {
namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// True when each of the 8 bytes of w is '0'-'9': the high nibble is 3, and
// the low nibble plus 6 does not carry into the high nibble.
bool EightDigits(std::uint64_t w) {
    return (w & (0xF0 * kEveryByte)) == 0x30 * kEveryByte &&
           (((w & (0x0F * kEveryByte)) + 0x06 * kEveryByte) & (0xF0 * kEveryByte)) == 0;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

std::size_t SlotOf(std::uint64_t hash) { return static_cast<std::size_t>(hash >> 40); }

}  // namespace

GroupScan ScanGroup(std::string_view group) {
    bool digits = true;
    std::uint64_t h = group.size();
    std::size_t i = 0;
    for (; i + 8 <= group.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, group.data() + i, 8);
        digits &= EightDigits(w);
        h = Mix(h, w);
    }
    if (i < group.size()) {
        // The tail, filled up with '0' so that the padding passes the check.
        std::uint64_t w = 0x30 * kEveryByte;
        std::memcpy(&w, group.data() + i, group.size() - i);
        digits &= EightDigits(w);
        h = Mix(h, w);
    }
    return {digits, Mix(h, 0)};
}

GroupCache::GroupCache() : slots_(kSlots, 0) { entries_.reserve(kCapacity); }

std::optional<unsigned char> GroupCache::Find(std::string_view group, std::uint64_t hash) const {
    for (std::size_t s = SlotOf(hash);; ++s) {
        const std::uint16_t index = slots_[s % kSlots];
        if (index == 0) return std::nullopt;
        const Entry& e = entries_[index - 1];
        if (e.hash == hash && e.size == group.size() && std::memcmp(e.digits, group.data(), group.size()) == 0) {
            return e.value;
        }
    }
}

void GroupCache::Insert(std::string_view group, std::uint64_t hash, unsigned char value) {
    assert(group.size() <= kMaxRecordDigits);
    if (entries_.size() == kCapacity) {
        entries_.clear();
        std::fill(slots_.begin(), slots_.end(), 0);
    }
    Entry& e = entries_.emplace_back();
    e.hash = hash;
    e.size = static_cast<std::uint8_t>(group.size());
    e.value = value;
    std::memcpy(e.digits, group.data(), group.size());
    std::size_t s = SlotOf(hash);
    while (slots_[s % kSlots] != 0) ++s;
    slots_[s % kSlots] = static_cast<std::uint16_t>(entries_.size());
}

}  // namespace veltrim
