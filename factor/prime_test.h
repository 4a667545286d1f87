// Primality of the numbers the factoring core meets.
//
// Below 2^64 the answer is proven: the strong probable-prime test to the
// seven bases 2, 325, 9375, 28178, 450775, 9780504, 1795265022 has no
// composite passing it below 2^64 (Jim Sinclair's base set, checked against
// the complete list of base-2 strong pseudoprimes below 2^64).
//
// From 2^64 up the answer is the Baillie-PSW test: a strong probable-prime
// test to base 2 and a strong Lucas test with Selfridge's parameters (D the
// first of 5, -7, 9, -11, ... with Jacobi symbol (D/n) = -1, P = 1,
// Q = (1 - D) / 4).  No composite is known to pass it; a number that passes
// is reported as a strong probable prime, not as proven.
#pragma once

#include "factor/wide.h"

namespace veltrim::factor {

bool IsPrimeWord(u64 n);

// True when n is prime (n < 2^64) or a Baillie-PSW probable prime.
bool IsProbablePrime(const Wide& n);

// Whether IsProbablePrime's answer for n is a proof.
inline bool PrimalityIsProven(const Wide& n) { return n.Size() <= 1; }

// The Jacobi symbol (a / n) for odd n > 0.
int Jacobi(std::int64_t a, const Wide& n);

// The same for a word n: by quadratic reciprocity and the rule for 2, with
// a remainder per step instead of a modular power.
int JacobiWord(u64 a, u64 n);

}  // namespace veltrim::factor
