/*
 * Lists the primes in [from, bound) by running the shared sieve over one zeroed flag per number
 * and keeping those at or above from.
 */
#include "factor/small_primes.h"

namespace veltrim::factor {

std::vector<std::uint32_t> PrimesBelow(std::uint32_t bound, std::uint32_t from) {
    // SievePrimes needs exactly bound flags, all false at the start.
    std::vector<std::uint8_t> composite(bound, 0);
    std::vector<std::uint32_t> primes;
    SievePrimes(bound, composite, [&](std::uint32_t p) {
        if (p >= from) primes.push_back(p);
    });
    return primes;
}

}  // namespace veltrim::factor
