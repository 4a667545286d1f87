// Small helpers on 64-bit words that the factoring methods share: the
// SplitMix64 generator, for draws that must repeat from run to run, and a
// table from nonzero words to 32-bit values by open addressing.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace veltrim::factor {

// SplitMix64: the state steps by the golden ratio and each step is mixed
// into an output word.  Tiny and fast, and the same sequence for a seed
// on every machine.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// Nonzero 64-bit keys to 32-bit values in one array: open addressing with
// linear probing, at most half full, the array doubled when it would be
// more; a key of 0 marks a free slot.  Two words per key and no allocation
// per insertion, where a node map takes some 40 bytes and a call to the
// allocator for each.
class WordTable {
public:
    explicit WordTable(std::size_t expected = 0)
        : keys_(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)), 0), values_(keys_.size(), 0) {}

    // The value of `key` (nonzero), and false; or, when the key is new,
    // `value`, now its value, and true.
    std::pair<std::uint32_t, bool> FindOrInsert(std::uint64_t key, std::uint32_t value) {
        if (2 * (size_ + 1) > keys_.size()) Grow();
        const std::size_t mask = keys_.size() - 1;
        std::size_t i = Home(key);
        for (; keys_[i] != 0; i = (i + 1) & mask) {
            if (keys_[i] == key) return {values_[i], false};
        }
        keys_[i] = key;
        values_[i] = value;
        ++size_;
        return {value, true};
    }

    std::size_t size() const { return size_; }

private:
    // The top bits of a multiplicative hash pick the first slot.
    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(keys_.size())));
    }
    void Grow() {
        std::vector<std::uint64_t> keys(2 * keys_.size(), 0);
        std::vector<std::uint32_t> values(keys.size(), 0);
        keys.swap(keys_);
        values.swap(values_);
        size_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != 0) FindOrInsert(keys[i], values[i]);
        }
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t size_ = 0;
};

}  // namespace veltrim::factor
