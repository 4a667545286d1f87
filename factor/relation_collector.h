// The relations the sieve's threads find, gathered in one place: each
// thread's batch of full and partial relations handed in under a lock,
// repeated ones dropped, partials combined along the cycles of their large
// primes (relations.h), and the count that tells the threads to stop.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "factor/relations.h"
#include "factor/word_table.h"
#include "factor/wide.h"

namespace veltrim::factor {

// A partial relation and its large primes (large2 = 1 when it has one).
// The relations one thread found since it last handed them in, without an
// allocation for each: every relation's factors are a stretch of one
// vector.  A full relation has large1 = large2 = 1.
struct Found {
    u64 large1, large2;
    Wide y;
    std::uint32_t begin, end;  // its factors: factors[begin, end)
};
struct Batch {
    std::vector<Found> fulls, partials;
    std::vector<std::uint32_t> factors;

    void clear() {
        fulls.clear();
        partials.clear();
        factors.clear();
    }
    std::span<const std::uint32_t> FactorsOf(const Found& found) const {
        return std::span<const std::uint32_t>(factors).subspan(found.begin, found.end - found.begin);
    }
};

// What the threads share.
class Collector {
public:
    // The relations get room for those needed and a batch's overshoot; the
    // set of ys for about three times as many, as many as small numbers see
    // (most values leave a large prime; large numbers see more, and it
    // grows).
    explicit Collector(std::uint32_t needed) : needed_(needed), seen_ys_(3 * std::size_t{needed}) {
        relations_.Reserve(needed + needed / 4);
    }

    // Adds a batch of relations of one thread: the full ones, and the
    // partial ones to the graph of large primes, with the full ones their
    // cycles make; empties the batch.
    //
    // A relation whose y came before is dropped: the intervals of different
    // polynomials overlap, so the same y (and with it the same value) can be
    // found twice, and a repeated relation only makes dependencies that
    // split nothing (a repeated partial closes a cycle with itself).  Past
    // 75 digits, with hundreds of thousands of partials, enough repeats come
    // to fill every dependency the linear algebra returns.
    void Add(Batch& batch);
    bool ClaimA(const Wide& a) {
        std::lock_guard<std::mutex> lock(mutex_);
        return used_a_.insert(a).second;
    }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return relations_.size();
    }
    // The relations, moved out, with the partials and the sets of ys and
    // As freed: their memory serves the linear algebra.
    RelationList TakeRelations();
    std::atomic<bool>& done() { return done_; }

private:
    // True the first time the relation's y is seen (y is kept as |A x + B|,
    // so the y of the mirrored polynomial counts as the same).  A hash of y
    // stands for it: two ys with one hash would cost one relation, not a
    // wrong one.
    bool IsNew(const Wide& y);

    std::mutex mutex_;
    std::uint32_t needed_;
    RelationList relations_;
    WordTable seen_ys_;  // the hashes of the ys seen (no values)
    LargePrimeGraph graph_;
    std::set<Wide> used_a_;
    std::atomic<bool> done_{false};
};

}  // namespace veltrim::factor
