// Pollard's rho method in Brent's form: the walk x -> x^2 + c modulo n
// finds a prime factor p after about sqrt(p) steps, whatever the size of n.
// Products of 128 differences share one gcd; when a batch overshoots (the
// gcd is n) its steps are retried one by one.  Fast for factors of up to
// about 12 digits; larger ones are left to the quadratic sieve.
#pragma once

#include <cstdint>

#include "arith/progress.h"
#include "factor/wide.h"

namespace veltrim::factor {

// A nontrivial factor of the odd composite n (not a prime power), or zero
// when `max_steps` steps (over all walks tried) found none.  Throws Stopped
// when `progress` asks to stop.  `seed` picks the walks tried.
Wide RhoFactor(const Wide& n, std::uint64_t max_steps, std::uint64_t seed, Progress* progress);

}  // namespace veltrim::factor
