// The self-initialising quadratic sieve: a factor of an odd composite n of
// 20 to 120 digits that is no prime power and has no factor below 10^4.
//
// Plan:
// 1. Choose a multiplier k (Knuth-Schroeppel) so that k n has many small
//    primes as quadratic residues; the factor base is -1, 2, and the odd
//    primes p with (k n / p) = 1, up to a size taken from a table by the
//    number's bits (factor_base.h).
// 2. Polynomials g(x) = ((A x + B)^2 - k n) / A, with A the product of s
//    factor-base primes near (2 k n)^(1/2) / M and B^2 = k n mod A.  Each A
//    gives 2^(s-1) values of B, visited in Gray-code order, so that each
//    switch moves every root by one addition (the self-initialisation;
//    polynomials.h, the roots of a new A in root_setup.h).
// 3. Sieve x in [-M, M) block by block (each block the size of the L1 data
//    cache), adding the rounded log2 p at both roots of every prime from 32
//    up; the small primes are left out of the sieve (the small-prime
//    variation) and allowed for in the threshold.  The primes too large to
//    hit a block often are walked across the whole interval once per
//    polynomial, before the blocks, adding their logs to it straight away;
//    where it has more than one block (from about 66 digits), the
//    positions of their hits go to a list, by prime (block_sieve.h, its
//    scans in sieve_scan.h).
// 4. Compute the candidates' values g(x) = (A x + 2 B) x + C, C = (B^2 -
//    k n) / A, and divide them by the factor base: the small primes by a
//    remainder, the medium ones only where the candidate sits on one of
//    their roots, the large ones as found in the list of hits (in a single
//    block, by their roots as the medium ones).  A
//    cofactor of 1 is a relation, one below the large-prime bound a partial
//    one (the large-prime variation), and for numbers of about 66 digits
//    and up one that splits into two primes below the bound a partial with
//    two large primes (the double large-prime variation; trial_division.h).
//    The threads hand their relations in to one collector
//    (relation_collector.h), where partials combine into relations along
//    the cycles of their large primes (relations.h).
// 5. Once the relations outnumber the factor base, find dependencies over
//    GF(2) (gf2.h) and try each: X = product of (A x + B), Y = the square
//    root of the product of the values, gcd(X - Y, n) (siqs.cpp, which
//    drives the stages).
//
// Threads: every thread sieves its own A values; relations are gathered
// under a lock.  Only the calling thread asks `progress`.
#pragma once

#include <cstdint>

#include "arith/progress.h"
#include "factor/wide.h"

namespace veltrim::factor {

class RelationStore;

// A nontrivial factor of n, or zero when, rarely, every dependency gave a
// trivial split; throws Stopped when `progress` asks to stop.  `threads` >= 1.  Each
// `attempt` draws its A values from a sequence of its own, so that a
// second attempt gathers other relations.  `shape` lets the tests run, on
// small numbers, the ways the sieve takes only for large ones.
struct SiqsShape {
    // When above 0, the number of blocks of the interval instead of the
    // table's: with more than one the large primes' hits go to a list,
    // which the table uses only from about 66 digits.
    int blocks = 0;
    // Every value g(x) formed and divided in a Wide, as for numbers of about
    // 60 digits and up, instead of in 128 bits.
    bool wide_values = false;
    // When above 0, only the set-up and this many polynomials are sieved,
    // and the result is zero: the set-up of large numbers, tested quickly.
    std::uint32_t polynomials = 0;
    // How the large primes that divide a candidate are found with more
    // than one block: in the list of their hits (up to about 75 digits) or
    // by their roots (above), or as the size of the number chooses.
    enum class LargeHits { kBySize, kListed, kByRoots };
    LargeHits large_hits = LargeHits::kBySize;
};

// How the sieve split n: x^2 = y^2 (mod n), with x the product of the
// dependency's A x + B and y the square root of the product of their values,
// both reduced modulo n, and the factor gcd(x - y, n) that this gave.
struct SquareCongruence {
    Wide x, y, factor;
    std::uint32_t relations = 0;  // in the dependency that split n
};

// With a `store`, the relations of an earlier run it holds are read (each
// checked) and those found are saved to it as they are handed in; a store
// that refuses stops the sieve (Stopped).  `congruence`, when given,
// receives the congruence behind a nonzero result.
Wide SiqsFactor(const Wide& n, int threads, Progress* progress, int attempt = 0, SiqsShape shape = {},
                RelationStore* store = nullptr, SquareCongruence* congruence = nullptr);

// The multiplier k the sieve of n uses.
std::uint32_t SiqsMultiplier(const Wide& n);

}  // namespace veltrim::factor
