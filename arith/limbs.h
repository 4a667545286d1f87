// Kernels on arrays of decimal limbs: a number is limbs[0] + limbs[1]*B +
// limbs[2]*B^2 + ..., with B = 10^9 and every limb below B.
//
// Each kernel takes its output first, each size beside its array, and says
// what it returns and what may alias.  Kernels never allocate unless noted,
// never see a character, and assert their preconditions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace veltrim::arith {

using Limb = std::uint32_t;
using Wide = std::uint64_t;

// B = 10^9: the largest power of ten for which limb*limb + limb + limb fits
// a Wide, so one multiply-and-add step never overflows.
inline constexpr int kLimbDigits = 9;
inline constexpr Limb kBase = 1'000'000'000;
static_assert(Wide{kBase - 1} * (kBase - 1) + 2 * Wide{kBase - 1} <= std::numeric_limits<Wide>::max());
static_assert(Wide{kBase} * 10 > std::numeric_limits<Limb>::max(), "kLimbDigits is the largest that fits");

// Number of limbs once high zero limbs are dropped.
std::size_t normalized_size(const Limb* ap, std::size_t n);

// -1, 0 or 1 as a is below, equal to or above b (n limbs each).
int cmp_n(const Limb* ap, const Limb* bp, std::size_t n);

// r = a + b (n limbs each); returns the carry (0 or 1).  r may alias a or b.
Limb add_n(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n);

// r = a + b with an >= bn, r has an limbs; returns the carry.  r may alias a.
Limb add(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

// r = a + b (b one limb below B); returns the carry.  r may alias a.
Limb add_1(Limb* rp, const Limb* ap, std::size_t n, Limb b);

// r = a - b (n limbs each); returns the borrow (0 or 1).  r may alias a or b.
Limb sub_n(Limb* rp, const Limb* ap, const Limb* bp, std::size_t n);

// r = a - b with an >= bn, r has an limbs; returns the borrow.  r may alias a.
Limb sub(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

// r = a - b (b one limb); returns the borrow.  r may alias a.
Limb sub_1(Limb* rp, const Limb* ap, std::size_t n, Limb b);

// r = a * m (n limbs); returns the high limb.  r may alias a.
Limb mul_1(Limb* rp, const Limb* ap, std::size_t n, Limb m);

// r = r + a * m (n limbs); returns the carry limb.
Limb addmul_1(Limb* rp, const Limb* ap, std::size_t n, Limb m);

// r = r - a * m (n limbs); returns the borrow limb (what is still owed above r).
Limb submul_1(Limb* rp, const Limb* ap, std::size_t n, Limb m);

// q = a / d (n limbs, d below B and not zero); returns a mod d.  q may alias a.
// Also takes any d up to 2^32 - 1 whose remainder times B fits a Wide.
// r0 < d: a remainder carried in from limbs above a, so that q and the
// result are those of r0 B^n + a (a part of a longer number divided by d).
Limb divrem_1(Limb* qp, const Limb* ap, std::size_t n, Limb d, Limb r0 = 0);

// B^e mod d (d from 1 to B).
Limb pow_base_mod(std::size_t e, Limb d);

// a mod d (n limbs, d below B and not zero), a few times faster than
// divrem_1 (no quotient, and four runs of the remainder overlap).
Limb mod_1(const Limb* ap, std::size_t n, Limb d);

// r = a * b, schoolbook, an >= bn >= 1; r has an + bn limbs and aliases
// neither.  Allocates a column buffer of an + bn words.
void mul_basecase(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

}  // namespace veltrim::arith
