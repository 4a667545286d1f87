// Products of decimal-limb numbers: one dispatcher over schoolbook,
// Karatsuba (with a lopsided path) and the number-theoretic transform.
#pragma once

#include <cstddef>

#include "arith/limbs.h"

namespace veltrim::arith {

// Sizes in limbs of the shorter operand at which the dispatcher moves to the
// next method; measured with bench/arith (BM_Mul* at the sizes around them).
inline constexpr std::size_t kKaratsubaCutoff = 192;
inline constexpr std::size_t kNttCutoff = 1400;

// r = a * b, any an, bn >= 1; r has an + bn limbs and aliases neither.
// a and b may be the same array (a square).
void mul(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

// r = a * b by Karatsuba at the top level (the halves go back through mul).
// an >= bn, an < 2 * bn, bn >= 2.
void mul_karatsuba(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

// r = a * b by the number-theoretic transform; an + bn <= kNttMaxLength.
inline constexpr std::size_t kNttMaxLength = std::size_t{1} << 23;
void mul_ntt(Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

// r = a * b mod (B^points - 1), by the transform over `points` points (a
// power of two from 4 to kNttMaxLength); an, bn <= points.  r has points limbs
// and holds a value from 0 to B^points - 1 (both stand for zero).
void mul_ntt_wrapped(Limb* rp, std::size_t points, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

}  // namespace veltrim::arith
