#include "factor/block_sieve.h"

#include <algorithm>
#include <cassert>

#include "factor/sieve_scan.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;

// Bytes past the interval that take the hits of the large primes beyond
// it, and the medium primes' past a block (a power of 2).
constexpr u32 kSpill = 64;

// Where a hit of a large prime at `position` lands: in the interval of
// `interval` bytes, or past it in one of kSpill bytes that nothing
// reads, so that no branch depends on the roots.  Bytes so near one
// another stay in the cache, where a stretch as long as the largest
// prime would not.
u32 InIntervalOrSpill(u32 position, u32 interval) {
    // Past the interval, position >= interval + (position mod kSpill).
    return std::min(position, interval + (position & (kSpill - 1)));
}

// Adds `log` at the `hits` hits of both roots r1 and r2 of p in a
// one-block interval: all but the last inside the block, the last
// perhaps past it, in the spill.  Inlined, so that a constant count
// unrolls.
[[gnu::always_inline]] inline void AddHits(std::uint8_t* sieve, u32 p, std::uint8_t log, u32 r1, u32 r2,
                                           u32 hits) {
    for (u32 i = hits; i > 1; --i) {
        sieve[r1] += log;
        sieve[r2] += log;
        r1 += p;
        r2 += p;
    }
    sieve[InIntervalOrSpill(r1, kBlockBytes)] += log;
    sieve[InIntervalOrSpill(r2, kBlockBytes)] += log;
}

// AddHits for a count known only at run time (the medium primes, most
// of whose hits are those of the smallest).  The hits inside the block
// are added first up to a multiple of eight, by a jump into a run of
// single steps, then eight of each root per step, at the offsets 0, p,
// ..., 7 p from a pointer, so that a step spends one instruction per hit
// and four on moving on.  The last hit of a root falls inside the block
// or past it, and then goes to `spill` (p < kLargeFrom: the pointer is
// at most p past the block).
void AddManyHits(std::uint8_t* sieve, u32 p, std::uint8_t log, u32 r1, u32 r2, u32 hits,
                        std::uint8_t* spill) {
    std::uint8_t* a = sieve + r1;
    std::uint8_t* b = sieve + r2;
    const std::size_t p1 = p;
    const u32 inside = hits - 1;
    switch (inside % 8) {
        case 7: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        case 6: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        case 5: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        case 4: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        case 3: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        case 2: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        case 1: *a += log, *b += log, a += p1, b += p1; [[fallthrough]];
        default: break;
    }
    const std::size_t p2 = 2 * p1, p3 = 3 * p1, p4 = 4 * p1, p5 = 5 * p1, p6 = 6 * p1, p7 = 7 * p1,
                      p8 = 8 * p1;
    for (u32 i = inside / 8; i > 0; --i) {
        a[0] += log;
        b[0] += log;
        a[p1] += log;
        b[p1] += log;
        a[p2] += log;
        b[p2] += log;
        a[p3] += log;
        b[p3] += log;
        a[p4] += log;
        b[p4] += log;
        a[p5] += log;
        b[p5] += log;
        a[p6] += log;
        b[p6] += log;
        a[p7] += log;
        b[p7] += log;
        a += p8;
        b += p8;
    }
    std::uint8_t* const past = sieve + kBlockBytes;
    *(a < past ? a : spill) += log;
    *(b < past ? b : spill) += log;
}

}  // namespace

BlockSieve::BlockSieve(const FactorBase& base, int blocks, std::uint8_t threshold, bool list_large_hits)
    : base_(base), blocks_(blocks), m_(blocks * kBlockBytes / 2), list_large_hits_(blocks > 1 && list_large_hits),
      large_begin_(base.large_begin),
      start_(static_cast<std::uint8_t>(128 - threshold)) {
    const std::size_t f = base.primes.size();
    assert(blocks_ >= 1 && 2 * m_ <= kMaxInterval);
    // The most hits of one root of each large prime in the interval.
    // With more than one block, a polynomial's hits go to a list in
    // which prime k has the 2 hits_[k] slots from slots_[k] (those past
    // the interval among them), so that the slot of a hit tells its
    // prime.
    hits_.resize(f - large_begin_);
    hits_from_.fill(static_cast<u32>(f));
    for (std::size_t k = f; k-- > large_begin_;) {
        const u32 hits = static_cast<u32>((2 * m_ + base.primes[k] - 1) / base.primes[k]);
        hits_[k - large_begin_] = hits;
        for (u32 h = hits; h < hits_from_.size(); ++h) hits_from_[h] = static_cast<u32>(k);
    }
    // A single block holds at most kBlockBytes / kLargeFrom hits of a root.
    assert(blocks_ > 1 || f == large_begin_ || hits_[0] < hits_from_.size());
    if (list_large_hits_) {
        slots_.assign(hits_.size() + 1, 0);
        for (std::size_t i = 0; i < hits_.size(); ++i) slots_[i + 1] = slots_[i] + 2 * hits_[i];
        large_positions_.resize(slots_.back());
        candidate_marks_.assign((2 * static_cast<std::size_t>(m_) + kSpill) / 32 + 1, 0);
    }
    // The interval is refilled block by block by the scan for
    // candidates; it starts full here.  Past it, the spill, and room for
    // the pointers of AddManyHits, which end less than a medium prime
    // past a block.
    sieve_.assign(2 * static_cast<std::size_t>(m_) + std::max(kSpill, kLargeFrom), start_);
    if (blocks_ > 1) {
        next1_.resize(large_begin_);
        next2_.resize(large_begin_);
    }
    medium_hits_.resize(large_begin_);
    for (u32 k = 2; k < large_begin_; ++k) medium_hits_[k] = (kBlockBytes + base.primes[k] - 1) / base.primes[k];
}

// Adds the logs of the large primes at their hits.  The interval, a few
// hundred kilobytes at most, stays in the level-2 cache, and each
// addition's place depends on nothing but its own root, so that many
// are under way at once.  With more than one block, the position of
// every hit also goes to its slot in large_positions_, where the
// candidates' large divisors are looked up.
void BlockSieve::SieveLarge(const u32* roots1, const u32* roots2) {
    if (blocks_ == 1) {
        SieveLargeInBlock(roots1, roots2);
        return;
    }
    std::uint8_t* sieve = sieve_.data();
    const std::size_t f = base_.primes.size();
    const u32* primes = base_.primes.data();
    const std::uint8_t* logs = base_.logs.data();
    const u32* hits = hits_.data() - large_begin_;
    u32* out = large_positions_.data();  // empty unless the hits are listed
    const auto interval = static_cast<u32>(2 * m_);
    // As many steps as the roots can hit, the hits past the interval
    // added in the spill.
    if (!list_large_hits_) {
        for (std::size_t k = large_begin_; k < f; ++k) {
            const u32 p = primes[k];
            const std::uint8_t log = logs[k];
            u32 r1 = roots1[k], r2 = roots2[k];
            for (u32 i = hits[k]; i > 0; --i) {
                sieve[InIntervalOrSpill(r1, interval)] += log;
                sieve[InIntervalOrSpill(r2, interval)] += log;
                r1 += p;
                r2 += p;
            }
        }
        return;
    }
    for (std::size_t k = large_begin_; k < f; ++k) {
        const u32 p = primes[k];
        const std::uint8_t log = logs[k];
        u32 r1 = roots1[k], r2 = roots2[k];
        for (u32 i = hits[k]; i > 0; --i) {
            const u32 a = InIntervalOrSpill(r1, interval), b = InIntervalOrSpill(r2, interval);
            sieve[a] += log;
            sieve[b] += log;
            out[0] = a;
            out[1] = b;
            out += 2;
            r1 += p;
            r2 += p;
        }
    }
}

// The large primes of an interval of one block: their logs go into the
// block (left at its start by the last polynomial's scan), and a
// candidate's large divisors are found by their roots, as the medium
// ones are: a list of the hits would be read once, right after it was
// written.
void BlockSieve::SieveLargeInBlock(const u32* roots1, const u32* roots2) {
    std::uint8_t* sieve = sieve_.data();
    const std::size_t f = base_.primes.size();
    const u32* primes = base_.primes.data();
    const std::uint8_t* logs = base_.logs.data();
    // The primes whose roots hit the block up to kHits times: all hits
    // but the last are inside it, since (kHits - 1) p < kBlockBytes.
    const auto sieve_range = [&]<u32 kHits>(std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            AddHits(sieve, primes[k], logs[k], roots1[k], roots2[k], kHits);
        }
    };
    const u32* from = hits_from_.data();
    sieve_range.template operator()<4>(large_begin_, from[3]);
    sieve_range.template operator()<3>(from[3], from[2]);
    sieve_range.template operator()<2>(from[2], from[1]);
    sieve_range.template operator()<1>(from[1], f);
}

// The medium primes of a one-block interval: each root hits the block
// a known number of times, all inside it but perhaps the last, so
// there is neither a next hit to keep nor a branch on the roots.
void BlockSieve::SieveMediumInBlock(const u32* roots1, const u32* roots2, const std::uint8_t* skip) {
    std::uint8_t* sieve = sieve_.data();
    const u32* primes = base_.primes.data();
    const std::uint8_t* logs = base_.logs.data();
    const u32* hits = medium_hits_.data();
    for (u32 k = base_.sieve_begin; k < large_begin_; ++k) {
        if (skip[k]) continue;
        AddManyHits(sieve, primes[k], logs[k], roots1[k], roots2[k], hits[k], sieve + kBlockBytes);
    }
}

void BlockSieve::SieveBlocks(const u32* roots1, const u32* roots2, const std::uint8_t* skip) {
    if (blocks_ == 1) {
        SieveMediumInBlock(roots1, roots2, skip);
        // Nothing reads the block after the scan, which leaves it at its
        // start for the next polynomial.
        TakeCandidates(sieve_.data(), kBlockBytes, start_, candidates_);
        return;
    }
    for (u32 k = 0; k < large_begin_; ++k) {
        next1_[k] = roots1[k];
        next2_[k] = roots2[k];
    }
    // The arrays through local pointers: the sieve's byte writes could
    // otherwise alias the vectors' own pointers, reloaded after each.
    const u32* primes = base_.primes.data();
    const std::uint8_t* logs = base_.logs.data();
    u32* next1 = next1_.data();
    u32* next2 = next2_.data();
    const u32* medium_hits = medium_hits_.data();
    std::uint8_t* const spill = sieve_.data() + 2 * m_;
    constexpr u32 kEnd = kBlockBytes;
    positions_.clear();
    for (int block = 0; block < blocks_; ++block) {
        std::uint8_t* sieve = sieve_.data() + static_cast<std::size_t>(block) * kBlockBytes;
        // Each root starts the block below p and hits it `hits` times,
        // the last perhaps past it, in the spill then; the first hit in
        // the next block is that last one or the one after it, less the
        // block, the smaller of the two where one of them wraps.
        for (u32 k = base_.sieve_begin; k < large_begin_; ++k) {
            if (skip[k]) continue;
            const u32 p = primes[k], hits = medium_hits[k];
            AddManyHits(sieve, p, logs[k], next1[k], next2[k], hits, spill);
            const u32 last1 = next1[k] + (hits - 1) * p, last2 = next2[k] + (hits - 1) * p;
            next1[k] = std::min(last1 - kEnd, last1 + p - kEnd);
            next2[k] = std::min(last2 - kEnd, last2 + p - kEnd);
        }
        // The block is read no further: the scan leaves it at its start
        // for the next polynomial's large primes.
        TakeCandidates(sieve, kBlockBytes, start_, candidates_);
        for (u32 offset : candidates_) positions_.push_back(static_cast<u32>(block) * kBlockBytes + offset);
    }
    if (positions_.empty() || !list_large_hits_) return;
    // The large primes at the candidates: the slots of the hits at a
    // marked position, the marks a bit per position (and spill byte),
    // which stay in the level-1 cache.
    u32* marks = candidate_marks_.data();
    for (u32 x : positions_) marks[x / 32] |= u32{1} << (x % 32);
    const u32* positions = large_positions_.data();
    FindMarkedPositions({positions, slots_.back()}, marks, kept_slots_);
    for (u32 x : positions_) marks[x / 32] = 0;
    large_hits_.clear();
    for (u32 slot : kept_slots_) {
        const auto prime = static_cast<u32>(std::upper_bound(slots_.begin(), slots_.end(), slot) - slots_.begin() - 1);
        large_hits_.push_back({positions[slot], large_begin_ + prime});
    }
}

}  // namespace veltrim::factor
