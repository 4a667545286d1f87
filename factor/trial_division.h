// The trial division of the sieve's candidates: each value g(x) divided by
// the base primes that divide it (the small ones by a remainder, the others
// only where x sits on one of their roots or, past one block, where a
// large prime's hit was listed), and the cofactor left split into at most
// two large primes.  A value that splits makes a full or partial relation.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "factor/factor_base.h"
#include "factor/polynomials.h"
#include "factor/relation_collector.h"
#include "factor/wide.h"

namespace veltrim::factor {

// From this size of k n on, values that leave two large primes are kept
// too (the double large-prime variation): they are many more, and their
// cycles grow faster than the single partials' pairs once the factor
// base is large.
inline constexpr int kDoubleLargeFromBits = 220;

// With two large primes allowed, the threshold leaves room for this many
// times the bits of the large-prime bound, and cofactors up to that size
// are split: less than two, since cofactors near the square of the bound
// rarely split into two primes below it, and every try costs.
inline constexpr double kDoubleLargeLogs = 1.8;

class TrialDivider {
public:
    // For an interval of `blocks` blocks, with large primes below
    // `large_bound`, two of them allowed when `double_large`.  The large
    // base primes that divide a value are found by their roots with one
    // block or when `large_by_roots`, else in the list of their hits.
    TrialDivider(const FactorBase& base, int blocks, u64 large_bound, bool double_large, bool large_by_roots = false);

    // Divides the values of `poly`'s current polynomial at `positions` (x +
    // M, ascending), with the large primes' hits at them (position, base
    // index; empty for one block), and adds those that make relations to
    // `batch`.
    void DivideCandidates(const Polynomials& poly, std::span<const std::uint32_t> positions,
                          std::span<const std::pair<std::uint32_t, std::uint32_t>> large_hits, Batch& batch);

    // The large primes of a cofactor left by the factor base: one below the
    // large-prime bound, or (when allowed) two below it whose product is the
    // cofactor.  All its prime factors are above the base, so one below the
    // square of the largest base prime is prime.
    bool SplitCofactor(const Wide& cofactor, u64* large1, u64* large2) const;

private:
    void TrialDivide(std::uint32_t position);
    template <typename Value>
    void DivideOverBase(Value& v, std::int64_t x, std::uint32_t position);
    void DivideOut(u128& v, std::uint32_t k);
    void DivideOut(Wide& v, std::uint32_t k);
    // The end of the primes whose divisors the root test finds: all, or
    // up to the large ones, found in the list of hits.
    std::uint32_t RootTestEnd() const {
        return blocks_ == 1 || large_by_roots_ ? static_cast<std::uint32_t>(base_.primes.size()) : base_.large_begin;
    }

    const FactorBase& base_;
    const int blocks_;
    const int m_;
    const bool large_by_roots_;
    const u64 large_bound_;
    const bool double_large_;  // cofactors that split into two large primes kept
    const u64 double_bound_;   // the largest such cofactor tried
    std::vector<std::uint32_t> by_remainder_;  // the base primes from 2 on that divide k
    std::vector<std::uint16_t> short_roots1_, short_roots2_;  // of a one-block interval, below base_.short_end
    std::vector<std::uint32_t> at_roots_;  // the base primes whose roots a candidate sits on
    // Of the current call: the polynomial, the large primes' hits, and the
    // batch, whose factors end with those of the candidate being divided.
    const Polynomials* poly_ = nullptr;
    std::span<const std::pair<std::uint32_t, std::uint32_t>> large_hits_;
    Batch* found_ = nullptr;
};

}  // namespace veltrim::factor
