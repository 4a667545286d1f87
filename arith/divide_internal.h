// Pieces that the division methods share between divide.cpp and
// reciprocal.cpp; not part of the arithmetic's interface.
#pragma once

#include "arith/progress.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "arith/arith_internal.h"
#include "arith/divide.h"
#include "arith/limbs.h"
#include "arith/natural.h"
#include "arith/parallel.h"

namespace veltrim::arith::detail {

// The division's own working limbs, of the same kind as a Natural's (so
// that they can become one without a copy).
using LimbBuffer = NaturalLimbs;

// Limbs per part of a shared-out zero-fill: below two parts' worth one
// thread zeroes the buffer, since handing a part to another costs more.
inline constexpr std::size_t kZeroGrain = std::size_t{1} << 16;

// Passes over the limbs shared out like ZeroLimbs: up to `threads` threads
// (kEveryCore: every core) in parts of at least kZeroGrain limbs.  The
// carrying ones run each part with no carry in, then add each part's carry
// into the parts above it, one after the other (that carry rarely goes
// further than a limb or two).  Each gives what its one-thread namesake
// gives, limb for limb.

// Copies [ap, ap + n) to rp (no overlap).
void CopyLimbs(Limb* rp, const Limb* ap, std::size_t n, Threads threads);
// Sets [rp, rp + n) to `value`.
void FillLimbs(Limb* rp, std::size_t n, Limb value, Threads threads);
// add_n, sub_n and mul_1; rp may be ap (or bp).
Limb AddLimbs(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n, Threads threads);
Limb SubLimbs(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n, Threads threads);
Limb MulLimb(Limb* rp, const Limb* ap, std::size_t n, Limb m, Threads threads);
// divrem_1 (qp may not alias ap): each part's value mod d first (mod_1 on
// pieces of every part but the lowest, all at once), then the remainder
// carried into each part from those above it, then every part divided at
// once.
Limb DivLimb(Limb* qp, const Limb* ap, std::size_t n, Limb d, Threads threads);

// n limbs on huge pages where the system offers them, left unwritten: for
// a buffer that is written whole before it is read, whose page faults then
// fall on whoever writes it.
inline LimbBuffer UnwrittenLimbs(std::size_t n) {
    LimbBuffer v;
    v.reserve(n);
    PreferHugePages(v.data(), n * sizeof(Limb));
    v.resize(n);  // left unwritten by the allocator
    return v;
}

// n zero limbs on huge pages where the system offers them, zeroed by
// FillLimbs: the page faults and the clearing of a large new buffer happen
// on every core instead of the calling thread alone.
inline LimbBuffer ZeroLimbs(std::size_t n, Threads threads) {
    LimbBuffer v = UnwrittenLimbs(n);
    FillLimbs(v.data(), n, 0, threads);
    return v;
}

// The division methods on a normalised divisor v of n limbs (top limb at
// least B / 2): u has un limbs, its top n limbs below v; q gets un - n
// limbs; u keeps the remainder in its low n limbs, zeros above.  kAuto
// chooses by size.  Products use up to `threads` threads.  `block`: see
// divrem_by.
void DivideNormalized(Method method, Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, Threads threads,
                      Progress* stop, std::size_t block = 0);

// The same contract by blocks of quotient limbs (`block` each, 0: the
// number of blocks that costs least), each the top of (top limbs of the
// window) times a reciprocal of v's top limbs.
void ReciprocalNormalized(Limb* qp, Limb* up, std::size_t un, const Limb* vp, std::size_t n, std::size_t block,
                          Threads threads, Progress* stop);

// v's top limb is at least B / 2.
inline bool IsNormalized(const Limb* vp, std::size_t n) { return n >= 1 && vp[n - 1] >= kBase / 2; }

// Adds 1 to q (qn limbs); the quotient never grows past its limbs.
inline void IncrementQuotient(Limb* qp, std::size_t qn) {
    AssertNoCarry(add_1(qp, qp, qn, 1));
}

// True when the wn-limb w is at least v (n limbs, wn >= n).
inline bool AtLeast(const Limb* wp, std::size_t wn, const Limb* vp, std::size_t n) {
    if (normalized_size(wp + n, wn - n) != 0) return true;
    return cmp_n(wp, vp, n) >= 0;
}

}  // namespace veltrim::arith::detail
