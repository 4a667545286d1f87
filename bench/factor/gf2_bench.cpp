// FindDependencies on matrices shaped like the quadratic sieve's: `primes`
// columns and 48 more relations, 15 to 30 odd primes each, the index drawn
// as primes * u^3 for uniform u (density falling as index^(-2/3), the first
// few primes in about half the relations).  The factor bases of 70- to
// 85-digit numbers have 15,000 to 60,000 primes.  Beside it, the dense
// elimination and Lanczos alone at the sizes around kDenseCutoff.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "factor/gf2.h"

namespace veltrim::factor {
namespace {

using Relations = std::vector<std::vector<std::uint32_t>>;

Relations SieveLikeRelations(std::uint32_t primes, std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Relations relations(count);
    for (auto& r : relations) {
        const auto weight = 15 + random() % 16;
        std::set<std::uint32_t> held;
        while (held.size() < weight) {
            const double x = u(random);
            held.insert(std::min(primes - 1, static_cast<std::uint32_t>(primes * x * x * x)));
        }
        r.assign(held.begin(), held.end());
    }
    return relations;
}

void Dependencies(benchmark::State& state, Gf2Method method) {
    const auto primes = static_cast<std::uint32_t>(state.range(0));
    const Relations relations = SieveLikeRelations(primes, primes + 48, primes);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto dependencies = FindDependencies(relations, primes, 64, method);
        found = dependencies.size();
        benchmark::DoNotOptimize(dependencies.data());
    }
    state.counters["dependencies"] = static_cast<double>(found);
}

void BM_FindDependencies(benchmark::State& s) { Dependencies(s, Gf2Method::kAuto); }
void BM_Dense(benchmark::State& s) { Dependencies(s, Gf2Method::kDense); }
void BM_Lanczos(benchmark::State& s) { Dependencies(s, Gf2Method::kLanczos); }

BENCHMARK(BM_FindDependencies)->Arg(5000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dense)->Arg(500)->Arg(1000)->Arg(1500)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lanczos)->Arg(500)->Arg(1000)->Arg(1500)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrim::factor
