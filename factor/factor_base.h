// The quadratic sieve's factor base and the parameters it is chosen by: the
// Knuth-Schroeppel multiplier k, the table of base sizes, intervals and
// large-prime bounds by the bits of k n, and the base primes p with (k n /
// p) = 1, each with a square root of k n modulo p and the tables the
// sieve and the trial division read.
#pragma once

#include <cstdint>
#include <vector>

#include "factor/sieve_scan.h"
#include "factor/wide.h"

namespace veltrim::factor {

// One block of the sieve: the size of the L1 data cache of the machines we
// measure on, so that the additions of the many small primes stay in it.
inline constexpr int kBlockBits = 15;
inline constexpr int kBlockBytes = 1 << kBlockBits;

// Base primes from this size on (the large ones) are sieved across the
// whole interval at once: their roots hit a block at most four times, too
// few to pay for walking each of them in every block.
inline constexpr std::uint32_t kLargeFrom = kBlockBytes / 4;

// The longest sieve interval: positions must stay below the bound of the
// float test of the roots in the trial division.
inline constexpr int kMaxInterval = kRootTestBound;

// Primes below this are not sieved: they hit almost every position, cost
// the most and tell the least.  The threshold allows for their missing logs.
inline constexpr std::uint32_t kSieveFrom = 32;

// Values g(x) of k n up to this size can fit 128 bits (they are about
// M (k n)^(1/2), M at least 2^14): only these get the tables for dividing
// in 128 bits.
inline constexpr int kWordTrialBits = 2 * (128 - 14);

struct Parameters {
    int bits;       // for numbers of this many bits (k n); interpolated between rows
    std::uint32_t base_size;  // primes in the factor base
    int blocks;     // blocks of the sieve interval [-M, M)
    std::uint32_t large_prime_multiple;  // large primes below this many times the largest base prime
    // Bits of the threshold given up for the primes below kSieveFrom, which
    // divide the values but are not sieved, and for the rounding of the
    // logs: more for larger numbers, whose sieving costs more per
    // candidate, so that a candidate that fails costs little against it.
    double slack;
};

// The parameters for k n of `bits` bits: a row of the table, or between two.
Parameters ChooseParameters(int bits);

// The bits of k n at the rows of the table, for the tests.
std::vector<int> ParameterRowBits();

// The odd primes below `bound`, ascending.
std::vector<std::uint32_t> OddPrimesBelow(std::uint32_t bound);

// The multiplier k: the odd squarefree k below 75 that maximises the
// expected contribution of the small primes to k n's values, counted over
// `primes` (the odd primes from 3 up).
std::uint32_t ChooseMultiplier(const Wide& n, const std::vector<std::uint32_t>& primes);

struct FactorBase {
    std::vector<std::uint32_t> primes;  // [0] = 0 stands for -1, [1] = 2
    std::vector<std::uint32_t> roots;   // a square root of k n modulo each prime (0 where it divides k)
    // Each prime up to kRootTestBound as a float and FloatInverse(p) (both 0
    // for -1), for FindPrimesAtRoots, up to root_test_end, the first prime
    // above that bound (or the size of the base); zeros past it, where the
    // test becomes the comparison of a position with the roots (exact for
    // primes above every position), and ones as padding to a multiple of
    // kRootTestLanes entries.
    std::vector<float> float_primes, float_inverses;
    std::uint32_t root_test_end = 0;
    std::vector<u64> word_reciprocals;  // floor(2^64 / p), for WordModulus
    // Of each odd prime, p^-1 mod 2^128 and floor((2^128 - 1) / p), for the
    // trial division of values below 2^128 (0 for -1 and 2; empty when k n
    // is too large for any value to be so small).
    std::vector<u128> inverses, quotient_limits;
    std::vector<std::uint8_t> logs;  // log2 p times the sieve's scale, rounded
    std::vector<bool> sieved;  // false for -1, 2, the small primes and those dividing k
    std::uint32_t sieve_begin = 0;  // the first prime from kSieveFrom
    std::uint32_t large_begin = 0;  // the first prime from kLargeFrom (or the size of the base)
    // The primes below kShortRootBound (0 for -1) and floor(2^16 / p) (0
    // for -1), padded like float_primes, up to short_end, the first prime
    // from that bound (or the size of the base).
    std::vector<std::uint16_t> short_primes, short_reciprocals;
    std::uint32_t short_end = 0;
};

// The factor base of `size` primes of k n, without its logs, which depend
// on the threshold (SetLogs).
FactorBase BuildFactorBase(const Wide& kn, std::uint32_t k, std::uint32_t size);

// The logs of the base primes, log2 p times `scale`, rounded.
void SetLogs(FactorBase& base, double scale);

}  // namespace veltrim::factor
