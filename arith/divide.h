// Quotient and remainder of decimal-limb numbers: schoolbook (Knuth's
// algorithm D) in blocks of quotient limbs for short divisors or quotients,
// divide-and-conquer from kDivideConquerCutoff, and division by a Newton
// reciprocal from kNewtonCutoff.
#pragma once

#include "arith/progress.h"

#include <cstddef>
#include <vector>

#include "arith/limbs.h"
#include "arith/parallel.h"

namespace veltrim::arith {

// Divisor and quotient sizes in limbs from which each method pays off, and
// the size at which divide-and-conquer hands its halves to schoolbook;
// measured with bench/arith (BM_DivRem*).
inline constexpr std::size_t kDivideConquerCutoff = 400;
inline constexpr std::size_t kDivideConquerBase = 40;
inline constexpr std::size_t kNewtonCutoff = 10000;
// Below this many limbs the reciprocal is found by division, not Newton's steps.
inline constexpr std::size_t kNewtonBase = 1000;

enum class Method { kAuto, kSchoolbook, kBlocks, kDivideConquer, kReciprocal };

// divrem by one method (kAuto: by size, as divrem), for the tests and the
// cutoff measurements.  `block`: the quotient limbs per block of the
// reciprocal method (0: the number of blocks that costs least).
void divrem_by(Method method, Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
               Threads threads = kEveryCore, Progress* stop = nullptr, std::size_t block = 0);

// q = a / b and r = a mod b, an >= bn >= 1, b[bn - 1] != 0.  q has an - bn + 1
// limbs and r has bn limbs (both may have high zero limbs); neither aliases
// an input.  Its large products use up to `threads` threads (see mul).
void divrem(Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn,
            Threads threads = kEveryCore, Progress* stop = nullptr);

// The same by plain schoolbook, one quotient limb at a time (the twin of the
// tests, and the baseline of the measurements).
void divrem_schoolbook(Limb* qp, Limb* rp, const Limb* ap, std::size_t an, const Limb* bp, std::size_t bn);

// floor(B^(2n) / v) for v of n limbs with v[n - 1] >= B / 2; n + 1 limbs.
std::vector<Limb> reciprocal(const Limb* vp, std::size_t n, Threads threads = kEveryCore, Progress* stop = nullptr);

}  // namespace veltrim::arith
