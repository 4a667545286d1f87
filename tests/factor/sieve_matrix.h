// Random relations shaped like the quadratic sieve's, for the GF(2) tests
// and benchmark.  The shape follows matrices written out by the sieve on
// 60-digit numbers: a full relation holds -1 half the time, the 8 factors
// of its A (drawn from a window of 40 primes: the heaviest columns), 3 to 8
// small primes and 5 to 9 larger ones, the density falling with the
// index; 20% are pairs of partial relations, the sum of two full ones
// (about 35 odd primes, against about 21).  `primes` > 140.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace veltrim::factor {

inline std::vector<std::vector<std::uint32_t>> SieveLikeRelations(std::uint32_t primes, std::size_t count,
                                                                  std::uint32_t seed) {
    constexpr std::uint32_t kWindow = 100, kWindowSize = 40, kFactorsOfA = 8;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    auto draw = [&](std::uint32_t from, std::uint32_t to) {  // density falling as (index - from)^(-2/3)
        const double x = u(random);
        return std::min(to - 1, from + static_cast<std::uint32_t>((to - from) * x * x * x));
    };
    auto full = [&] {
        std::set<std::uint32_t> held;
        while (held.size() < kFactorsOfA) held.insert(kWindow + random() % kWindowSize);
        if (random() % 2) held.insert(0);
        for (auto k = 3 + random() % 6; k > 0; --k) held.insert(draw(2, kWindow));
        for (auto k = 5 + random() % 5; k > 0; --k) held.insert(draw(kWindow + kWindowSize, primes));
        return held;
    };
    std::vector<std::vector<std::uint32_t>> relations(count);
    for (auto& r : relations) {
        std::set<std::uint32_t> held = full();
        if (random() % 100 < 20) {
            for (std::uint32_t p : full()) {
                if (!held.erase(p)) held.insert(p);
            }
        }
        r.assign(held.begin(), held.end());
    }
    return relations;
}

}  // namespace veltrim::factor
