#include "cipher/group_cache.h"

#include <algorithm>
#include <cassert>

namespace veltrim {

GroupCache::GroupCache() : slots_(kSlots, 0) { entries_.reserve(kCapacity); }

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
