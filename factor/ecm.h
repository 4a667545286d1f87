// Lenstra's elliptic-curve method on Montgomery curves: finds a prime
// factor p of n when the order of a random curve modulo p has no prime
// factor above B1 except one below B2 = 100 B1.  Its cost grows with the
// size of p, not of n, so it takes medium factors (up to about 25 digits)
// out of numbers too large for the sieve to be quick.
//
// Curves by Suyama's parametrisation from sigma = 6, 7, ... (group order
// divisible by 12); points in X:Z coordinates, so no inversion is needed.
// Stage 1 multiplies by every prime power up to B1 with the Montgomery
// ladder; stage 2 is the standard continuation: the points m D Q for
// D = 210, against the precomputed j Q for j < D/2 prime to D, one product
// of cross differences per prime m D +- j in (B1, B2], one gcd at the end.
#pragma once

#include <cstdint>

#include "arith/progress.h"
#include "factor/wide.h"

namespace veltrim::factor {

// A nontrivial factor of the odd composite n, or zero when `curves` curves
// with the given B1 found none.  Throws Stopped when `progress` asks to stop.
// The curves are shared among `threads` threads (at least one); the factor
// is the one the first successful curve finds, whatever their number.
// Only the calling thread asks `progress`.
Wide EcmFactor(const Wide& n, std::uint64_t b1, int curves, int threads, Progress* progress);

}  // namespace veltrim::factor
