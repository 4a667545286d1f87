// Relations of the quadratic sieve, and the combining of partial ones.
//
// A relation says y^2 = (product of base primes) * (product of large
// primes)^2 modulo n.  The sieve finds full relations, whose value splits
// over the factor base, and partial ones whose value leaves one or two
// primes above the base (the large primes).  Partials combine into full
// relations along cycles of a graph whose vertices are the large primes
// and 1, and whose edges are the partials (one joining its two large
// primes, or its large prime and 1): around a cycle every large prime is in
// two of the values, so their product is a square times base primes.
//
// The graph is kept as a spanning forest (each tree re-rooted when it is
// joined to a larger one); a partial whose ends are already in one tree
// closes the cycle made of it and the tree path between its ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "factor/wide.h"
#include "factor/word_table.h"

namespace veltrim::factor {

// Relations one after another in three shared vectors, with no allocation
// of their own: relation i's ys, factors and large primes are the stretches
// of those vectors from where relation i - 1's end up to its own ends.  A
// relation is added piece by piece, then closed.
class RelationList {
public:
    std::size_t size() const { return factor_ends_.size(); }
    std::span<const Wide> Ys(std::size_t i) const { return Stretch(ys_, y_ends_, i); }
    std::span<const std::uint32_t> Factors(std::size_t i) const { return Stretch(factors_, factor_ends_, i); }
    std::span<const u64> Larges(std::size_t i) const { return Stretch(larges_, large_ends_, i); }

    void AddY(const Wide& y) { ys_.push_back(y); }
    void AddFactors(std::span<const std::uint32_t> factors) {
        factors_.insert(factors_.end(), factors.begin(), factors.end());
    }
    void AddLarge(u64 large) { larges_.push_back(large); }
    // Ends the relation whose pieces were added since the last one ended.
    void Close() {
        y_ends_.push_back(static_cast<std::uint32_t>(ys_.size()));
        factor_ends_.push_back(static_cast<std::uint32_t>(factors_.size()));
        large_ends_.push_back(static_cast<std::uint32_t>(larges_.size()));
    }
    void Reserve(std::size_t relations) {
        y_ends_.reserve(relations);
        factor_ends_.reserve(relations);
        large_ends_.reserve(relations);
    }

private:
    template <typename T>
    static std::span<const T> Stretch(const std::vector<T>& all, const std::vector<std::uint32_t>& ends,
                                      std::size_t i) {
        const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
        return std::span<const T>(all).subspan(begin, ends[i] - begin);
    }

    std::vector<Wide> ys_;
    std::vector<std::uint32_t> factors_;
    std::vector<u64> larges_;
    std::vector<std::uint32_t> y_ends_, factor_ends_, large_ends_;
};

class LargePrimeGraph {
public:
    LargePrimeGraph();

    // Adds a partial relation with large primes `large1` and `large2`
    // (`large2` = 1 for a single one; both equal for a square), its y and
    // its factors.  If it closes a cycle, the full relation it completes,
    // with the ys and factors of every partial on the cycle and its large
    // primes, goes to the end of `fulls`, and the answer is true.
    bool Add(u64 large1, u64 large2, const Wide& y, std::span<const std::uint32_t> factors, RelationList& fulls);

    // Partials kept, waiting for a cycle.
    std::size_t size() const { return partials_.size(); }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    std::uint32_t Vertex(u64 large);
    std::uint32_t Root(std::uint32_t v) const;
    void Reroot(std::uint32_t v);

    // Large prime -> vertex (1 is vertex 0).
    WordTable vertices_{128};
    std::vector<u64> prime_;                        // of each vertex
    std::vector<std::uint32_t> parent_;             // kNone at a root
    std::vector<std::uint32_t> edge_;               // the partial joining a vertex to its parent
    std::vector<std::uint32_t> size_;               // at a root: vertices of its tree
    std::vector<std::uint32_t> mark_;               // for finding where two tree paths meet
    std::uint32_t stamp_ = 0;
    RelationList partials_;  // the partials kept, each its one y and its factors
};

}  // namespace veltrim::factor
