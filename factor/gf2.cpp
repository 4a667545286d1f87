#include "factor/gf2.h"

#include <bit>
#include <cstddef>

namespace veltrim::factor {
namespace {

using u64 = std::uint64_t;

// Indices of the relations that survive: every prime they hold is held by at
// least one other surviving relation.
std::vector<std::uint32_t> PruneSingletons(const std::vector<std::vector<std::uint32_t>>& relations,
                                           std::uint32_t primes) {
    std::vector<bool> alive(relations.size(), true);
    std::vector<std::uint32_t> count(primes, 0);
    for (const auto& r : relations) {
        for (std::uint32_t p : r) ++count[p];
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < relations.size(); ++i) {
            if (!alive[i]) continue;
            for (std::uint32_t p : relations[i]) {
                if (count[p] == 1) {
                    alive[i] = false;
                    for (std::uint32_t q : relations[i]) --count[q];
                    changed = true;
                    break;
                }
            }
        }
    }
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < relations.size(); ++i) {
        if (alive[i]) kept.push_back(static_cast<std::uint32_t>(i));
    }
    return kept;
}

}  // namespace

std::vector<std::vector<std::uint32_t>> FindDependencies(const std::vector<std::vector<std::uint32_t>>& relations,
                                                         std::uint32_t primes, int max_dependencies) {
    const std::vector<std::uint32_t> kept = PruneSingletons(relations, primes);
    // Renumber the primes still in use, so that the rows are only as wide as
    // they need to be.
    std::vector<std::int64_t> column(primes, -1);
    std::uint32_t used = 0;
    for (std::uint32_t i : kept) {
        for (std::uint32_t p : relations[i]) {
            if (column[p] < 0) column[p] = used++;
        }
    }
    const std::size_t rows = kept.size();
    const std::size_t prime_words = (used + 63) / 64, history_words = (rows + 63) / 64;
    const std::size_t width = prime_words + history_words;
    std::vector<u64> m(rows * width, 0);
    auto row = [&](std::size_t i) { return m.data() + i * width; };
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::uint32_t p : relations[kept[i]]) {
            const auto c = static_cast<std::size_t>(column[p]);
            row(i)[c / 64] ^= u64{1} << (c % 64);
        }
        row(i)[prime_words + i / 64] |= u64{1} << (i % 64);
    }
    // Gaussian elimination: for each prime column, one pivot row is added to
    // every later row holding the column, so that the column is cleared
    // below the pivot; rows without any pivot end up zero.
    std::vector<bool> pivoted(rows, false);
    for (std::size_t c = 0; c < used; ++c) {
        const std::size_t word = c / 64;
        const u64 bit = u64{1} << (c % 64);
        std::size_t pivot = rows;
        for (std::size_t i = 0; i < rows; ++i) {
            if (!pivoted[i] && (row(i)[word] & bit)) {
                pivot = i;
                break;
            }
        }
        if (pivot == rows) continue;
        pivoted[pivot] = true;
        const u64* source = row(pivot);
        for (std::size_t i = 0; i < rows; ++i) {
            if (i == pivot || pivoted[i] || !(row(i)[word] & bit)) continue;
            u64* target = row(i);
            for (std::size_t w = word; w < width; ++w) target[w] ^= source[w];
        }
    }
    std::vector<std::vector<std::uint32_t>> dependencies;
    for (std::size_t i = 0; i < rows && static_cast<int>(dependencies.size()) < max_dependencies; ++i) {
        if (pivoted[i]) continue;
        std::vector<std::uint32_t> subset;
        const u64* history = row(i) + prime_words;
        for (std::size_t w = 0; w < history_words; ++w) {
            for (u64 bits = history[w]; bits != 0; bits &= bits - 1) {
                subset.push_back(kept[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]);
            }
        }
        dependencies.push_back(std::move(subset));
    }
    return dependencies;
}

}  // namespace veltrim::factor
