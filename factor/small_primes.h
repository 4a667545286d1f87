// The primes below a bound, by the sieve of Eratosthenes over the odd
// numbers: at run time into a list, and at compile time into a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace veltrim::factor {

// Calls emit(p) for every prime p below `bound`, ascending.  `composite`
// holds `bound` flags, all false, indexed like an array; the compiler can
// run it.
template <class Flags, class Emit>
constexpr void SievePrimes(std::uint32_t bound, Flags& composite, Emit&& emit) {
    if (bound > 2) emit(std::uint32_t{2});
    for (std::uint64_t i = 3; i < bound; i += 2) {
        if (composite[i]) continue;
        emit(static_cast<std::uint32_t>(i));
        for (std::uint64_t j = i * i; j < bound; j += 2 * i) composite[j] = true;
    }
}

// The kCount primes below kBound, computed by the compiler (a wrong count
// does not compile).
template <class T, std::uint32_t kBound, std::size_t kCount>
constexpr std::array<T, kCount> PrimeTable() {
    std::array<bool, kBound> composite{};
    std::array<T, kCount> primes{};
    std::size_t count = 0;
    SievePrimes(kBound, composite, [&](std::uint32_t p) { primes[count++] = static_cast<T>(p); });
    return count == kCount ? primes : throw "the count of primes below the bound is wrong";
}

// The primes in [from, bound), ascending.
std::vector<std::uint32_t> PrimesBelow(std::uint32_t bound, std::uint32_t from = 2);

}  // namespace veltrim::factor
