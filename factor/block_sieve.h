// The sieve of one polynomial over its interval [-M, M): the rounded log2 p
// of every base prime from kSieveFrom up added at both of its roots, and
// the positions whose sums reach the threshold taken as candidates.
//
// The base primes below kLargeFrom (the medium ones) are walked block by
// block, in the level-1 cache.  The larger ones reach a block only a few
// times per root, so walking all of them in every block would mostly find
// nothing: instead each polynomial first walks their roots across the
// whole interval once, adding their logs where they hit (the interval, a
// few hundred kilobytes at most, stays in the level-2 cache).  With more
// than one block, the position of every hit can also go to a list, by
// prime, where a candidate's large divisors are the hits at its position:
// that pays while candidates are many, and otherwise the trial division
// finds them by their roots.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "factor/factor_base.h"

namespace veltrim::factor {

class BlockSieve {
public:
    // An interval of `blocks` blocks; a position is a candidate when the
    // logs added at it reach `threshold`.  With more than one block, the
    // large primes' hits are listed unless `list_large_hits` is false
    // (then the trial division finds them by their roots).
    BlockSieve(const FactorBase& base, int blocks, std::uint8_t threshold, bool list_large_hits = true);

    int blocks() const { return blocks_; }
    int m() const { return m_; }  // the interval is [-M, M)

    // Adds the logs of the large primes at their hits, from the roots of a
    // new polynomial (x + M modulo p where p divides g).
    void SieveLarge(const std::uint32_t* roots1, const std::uint32_t* roots2);

    // Adds the logs of the small and medium primes (those not `skip`ped)
    // and takes the candidates, leaving the interval ready for the next
    // polynomial's SieveLarge.
    void SieveBlocks(const std::uint32_t* roots1, const std::uint32_t* roots2, const std::uint8_t* skip);

    // The candidates' positions (x + M), ascending.
    const std::vector<std::uint32_t>& positions() const { return blocks_ == 1 ? candidates_ : positions_; }
    // With more than one block and the hits listed, the large primes that
    // divide candidates: (position, base index).  Empty otherwise, where
    // the root test finds them.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& large_hits() const { return large_hits_; }

private:
    void SieveLargeInBlock(const std::uint32_t* roots1, const std::uint32_t* roots2);
    void SieveMediumInBlock(const std::uint32_t* roots1, const std::uint32_t* roots2, const std::uint8_t* skip);

    const FactorBase& base_;
    int blocks_ = 0;
    int m_ = 0;
    bool list_large_hits_ = false;  // more than one block, the large primes' hits listed
    std::uint32_t large_begin_ = 0;  // the first large base prime
    // Every position starts at 128 - threshold, so that a position has
    // reached the threshold exactly when its top bit is set.
    const std::uint8_t start_;
    std::vector<std::uint8_t> sieve_;
    std::vector<std::uint32_t> next1_, next2_;  // of the medium primes: their next hits, from the current block
    std::vector<std::uint32_t> medium_hits_;    // in one block: the hits of each root of a medium prime, at most
    std::vector<std::uint32_t> hits_;  // of each large prime: the most hits of one root in the interval
    std::array<std::uint32_t, 5> hits_from_{};  // [h]: the first large prime whose roots hit it h times at most
    std::vector<std::uint32_t> slots_;             // with more than one block: the first slot of each large prime
    std::vector<std::uint32_t> large_positions_;  // the positions of a polynomial's large-prime hits, by slot
    std::vector<std::uint32_t> kept_slots_;       // the slots at candidates
    std::vector<std::uint32_t> candidate_marks_;  // a bit per position, set at candidates
    std::vector<std::uint32_t> candidates_;  // offsets in the current block
    std::vector<std::uint32_t> positions_;   // with more than one block: the candidates' positions in the interval
    std::vector<std::pair<std::uint32_t, std::uint32_t>> large_hits_;
};

}  // namespace veltrim::factor
