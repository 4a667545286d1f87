#include "factor/relations.h"

#include <bit>
#include <utility>

namespace veltrim::factor {

LargePrimeGraph::LargePrimeGraph() { Vertex(1); }

std::uint32_t LargePrimeGraph::Vertex(u64 large) {
    const auto [v, added] = vertices_.FindOrInsert(large, static_cast<std::uint32_t>(prime_.size()));
    if (added) {
        prime_.push_back(large);
        parent_.push_back(kNone);
        edge_.push_back(kNone);
        size_.push_back(1);
        mark_.push_back(0);
    }
    return v;
}

std::uint32_t LargePrimeGraph::Root(std::uint32_t v) const {
    while (parent_[v] != kNone) v = parent_[v];
    return v;
}

// Makes v the root of its tree by turning round the parent links on the
// path from v to the old root.
void LargePrimeGraph::Reroot(std::uint32_t v) {
    std::uint32_t child = kNone, child_edge = kNone;
    while (v != kNone) {
        const std::uint32_t next = parent_[v], next_edge = edge_[v];
        parent_[v] = child;
        edge_[v] = child_edge;
        child = v;
        child_edge = next_edge;
        v = next;
    }
}

bool LargePrimeGraph::Add(u64 large1, u64 large2, const Wide& y, std::span<const std::uint32_t> factors,
                          RelationList& fulls) {
    std::uint32_t u = Vertex(large1), v = Vertex(large2);
    if (u == v) {  // the value holds the square of one large prime
        fulls.AddY(y);
        fulls.AddFactors(factors);
        fulls.AddLarge(large1);
        fulls.Close();
        return true;
    }
    std::uint32_t root_u = Root(u), root_v = Root(v);
    if (root_u != root_v) {
        // Hang the smaller tree, re-rooted at its end, below the other end.
        if (size_[root_u] < size_[root_v]) {
            std::swap(u, v);
            std::swap(root_u, root_v);
        }
        const std::uint32_t joined = size_[root_u] + size_[root_v];
        Reroot(v);
        parent_[v] = u;
        edge_[v] = static_cast<std::uint32_t>(partials_.size());
        partials_.AddY(y);
        partials_.AddFactors(factors);
        partials_.Close();
        size_[root_u] = joined;
        return false;
    }
    // A cycle: this partial, the path from u up to where u's and v's paths
    // to the root meet, and the path from v up to there.
    ++stamp_;
    for (std::uint32_t x = u; x != kNone; x = parent_[x]) mark_[x] = stamp_;
    std::uint32_t meet = v;
    while (mark_[meet] != stamp_) meet = parent_[meet];
    fulls.AddY(y);
    fulls.AddFactors(factors);
    const auto take = [&](std::uint32_t x) {
        if (x != 0) fulls.AddLarge(prime_[x]);
        if (x == meet) return;
        fulls.AddY(partials_.Ys(edge_[x])[0]);
        fulls.AddFactors(partials_.Factors(edge_[x]));
    };
    for (std::uint32_t x = u; x != meet; x = parent_[x]) take(x);
    for (std::uint32_t x = v; x != meet; x = parent_[x]) take(x);
    take(meet);
    fulls.Close();
    return true;
}

}  // namespace veltrim::factor
