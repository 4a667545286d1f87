// Products of decimal-limb numbers: one dispatcher over schoolbook,
// Karatsuba (with a lopsided path) and the number-theoretic transform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "arith/limbs.h"
#include "arith/parallel.h"
#include "arith/progress.h"

namespace veltrim::arith {

// Sizes in limbs of the shorter operand at which the dispatcher moves to the
// next method; measured with bench/arith (BM_Mul* at the sizes around them).
inline constexpr std::size_t kKaratsubaCutoff = 192;
inline constexpr std::size_t kNttCutoff = 1400;

// r = a * b, any an, bn >= 1; r has an + bn limbs and aliases neither.
// a and b may be the same array (a square).  Products large enough for the
// transform use up to `threads` threads (kEveryCore: one per core).
void mul(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn, Threads threads = kEveryCore,
         Progress* stop = nullptr);

// r = a * b by Karatsuba at the top level (the halves go back through mul).
// an >= bn, an < 2 * bn, bn >= 2.
void mul_karatsuba(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
                   Threads threads = kEveryCore, Progress* stop = nullptr);

// Points of the transform's blocks: the levels whose butterfly groups are
// larger than a block run as passes over the whole array, two levels a pass;
// the rest run block by block, each block staying in the cache.  Measured
// with bench/arith (BM_MulNtt*).
inline constexpr std::size_t kTransformBlock = std::size_t{1} << 14;
// Transform points from which the work is shared out over threads: below
// it, sharing out every pass costs more than it saves (bench/arith:
// BM_MulNttTwoThreads).
inline constexpr std::size_t kParallelPoints = std::size_t{1} << 17;
// Transform points from which two threads take the first two primes at
// once (on two threads), and below which they may: that
// takes two more words per point.  Below 2^16 points a product takes a
// few milliseconds at most, and a thread that must wait for a busy core can
// cost as much (a product of 2^15 points, 10^5 digits, stays on one thread,
// as does a 2 * 10^5 by 10^5-digit division).
inline constexpr std::size_t kApartPoints = std::size_t{1} << 16;
inline constexpr std::size_t kApartBelow = std::size_t{1} << 20;
// The same two cutoffs for the smaller products of a division (its
// reciprocal's first Newton steps) whose largest products are shared out
// anyway: their helper threads are already running, so that a pass costs
// a few microseconds instead of a wake-up, and the products below
// kApartPoints would otherwise leave the other cores idle (about 10 ms of a
// 10^7-digit division).  The block passes need at least two blocks.
inline constexpr std::size_t kParallelPointsWithin = std::size_t{1} << 15;
inline constexpr std::size_t kApartPointsWithin = std::size_t{1} << 13;
static_assert(kParallelPointsWithin >= 2 * kTransformBlock);

// Memory that a sequence of transform products draws on, taken from the
// system once: each fresh allocation of a transform's arrays would cost its
// page faults again, a good part of a product of a few million limbs.
// Arrays are taken and given back last in, first out; what does not fit is
// allocated as usual.
class TransformArena {
public:
    explicit TransformArena(std::size_t words);
    ~TransformArena();
    TransformArena(const TransformArena&) = delete;
    TransformArena& operator=(const TransformArena&) = delete;
    // `words` words, or nullptr when they do not fit.
    std::uint32_t* Take(std::size_t words);
    // Gives back an array; only the last taken makes room again.
    void GiveBack(std::uint32_t* p, std::size_t words);

private:
    struct Storage;
    std::unique_ptr<Storage> storage_;
    std::size_t used_ = 0, capacity_;
};

// How a transform product runs.  The defaults suit any machine; the tests
// take small blocks and threads on small operands to reach every path.  A
// block as large as the transform gives the plain level-by-level order.
struct TransformShape {
    Threads threads = kEveryCore;
    std::size_t block_points = kTransformBlock;   // a power of two, at least 8
    std::size_t parallel_points = kParallelPoints;
    Progress* stop = nullptr;                 // asked between the transforms
    std::size_t apart_points = kApartPoints;  // the first two primes at once from here (with 2 threads or more)
    TransformArena* arena = nullptr;  // where the arrays come from (none: fresh allocations)
};

// r = a * b by the number-theoretic transform; an + bn <= kNttMaxLength.
// Memory: five words per transform point (the points are the power of two
// at or above an + bn - 1).
inline constexpr std::size_t kNttMaxLength = std::size_t{1} << 27;
void mul_ntt(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
             const TransformShape& shape = {});

// r = a * b mod (B^points - 1), by the transform over `points` points (a
// power of two from 4 to kNttMaxLength); an, bn <= points.  r has points limbs
// and holds a value from 0 to B^points - 1 (both stand for zero).
void mul_ntt_wrapped(Limb* rp, std::size_t points, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
                     const TransformShape& shape = {});

// The forward transforms of one factor over `points` points (as for
// mul_ntt_wrapped), made once for several products by the same factor:
// each of them then transforms only its other factor.  Memory: three words
// per point, held until the object goes (from the shape's arena if any);
// each product takes four more for its work.
class TransformedFactor {
public:
    TransformedFactor(const Limb* bp, std::size_t bn, std::size_t points, const TransformShape& shape = {});
    ~TransformedFactor();
    TransformedFactor(const TransformedFactor&) = delete;
    TransformedFactor& operator=(const TransformedFactor&) = delete;
    std::size_t points() const { return points_; }

private:
    friend void mul_ntt_wrapped(Limb* rp, const TransformedFactor& b, const Limb* ap, std::size_t an,
                                const TransformShape& shape);
    struct Storage;
    std::unique_ptr<Storage> storage_;
    std::size_t points_;
};

// r = a * b mod (B^points - 1) as above, b given by its transforms; an <= points.
void mul_ntt_wrapped(Limb* rp, const TransformedFactor& b, const Limb* ap, std::size_t an,
                     const TransformShape& shape = {});

}  // namespace veltrim::arith
