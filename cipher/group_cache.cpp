#include "cipher/group_cache.h"

#include <algorithm>
#include <cassert>

namespace veltrim {

GroupCache::GroupCache() : slots_(kSlots, 0), short_(group_detail::kShortSlots, group_detail::ShortWords{}),
      short_values_(group_detail::kShortSlots, group_detail::ShortValue{}) {
    entries_.reserve(kCapacity);
}

void GroupCache::Insert(std::string_view group, std::uint64_t hash, unsigned char value) {
    assert(group.size() <= kMaxRecordDigits);
    if (entries_.size() == kCapacity) {
        entries_.clear();
        std::fill(slots_.begin(), slots_.end(), 0);
        std::fill(short_.begin(), short_.end(), group_detail::ShortWords{});
        std::fill(short_values_.begin(), short_values_.end(), group_detail::ShortValue{});
    }
    Entry& e = entries_.emplace_back();
    e.hash = hash;
    e.size = static_cast<std::uint8_t>(group.size());
    e.value = value;
    std::memcpy(e.digits, group.data(), group.size());
    std::size_t s = SlotOf(hash);
    while (slots_[s % kSlots] != 0) ++s;
    slots_[s % kSlots] = static_cast<std::uint16_t>(entries_.size());

    if (!group.empty() && group.size() <= group_detail::kShortGroup) InsertShort(group, value);
}

void GroupCache::InsertShort(std::string_view group, unsigned char value) {
    constexpr int kMoves = 32;
    char padded[group_detail::kShortGroup] = {};
    std::memcpy(padded, group.data(), group.size());
    group_detail::ShortWords w = group_detail::ReadShort(padded, group.size());
    group_detail::ShortValue entry{static_cast<std::uint8_t>(group.size()), value};
    std::uint64_t hash = group_detail::HashShort(w);
    std::size_t slot = group_detail::FirstSlot(hash);
    if (short_values_[slot].size != 0) slot = group_detail::SecondSlot(hash);
    // A group put in a taken slot moves the one there to that one's other
    // slot, and so on, a few times at most; a group left over at the end is
    // found through the main table only.
    for (int move = 0; move < kMoves; ++move) {
        std::swap(short_[slot], w);
        std::swap(short_values_[slot], entry);
        if (entry.size == 0) return;  // the slot was free
        hash = group_detail::HashShort(w);
        slot = slot == group_detail::FirstSlot(hash) ? group_detail::SecondSlot(hash) : group_detail::FirstSlot(hash);
    }
}

}  // namespace veltrim
