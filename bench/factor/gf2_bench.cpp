// FindDependencies on matrices shaped like the quadratic sieve's
// (tests/factor/sieve_matrix.h): `primes` columns and 48 more relations,
// as the sieve collects them.  The factor bases of 70- to 85-digit numbers
// have 15,000 to 60,000 primes.  Beside it, the dense elimination and
// Lanczos alone at the sizes around kDenseCutoff, where they take the same
// time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "factor/gf2.h"
#include "tests/factor/sieve_matrix.h"

namespace veltrim::factor {
namespace {

using Relations = std::vector<std::vector<std::uint32_t>>;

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
    if (method == Gf2Method::kAuto) {
        // The process's peak so far: these run first, sizes in increasing
        // order, so it is that of this matrix, relations included.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}

void BM_FindDependencies(benchmark::State& s) { Dependencies(s, Gf2Method::kAuto); }
void BM_Dense(benchmark::State& s) { Dependencies(s, Gf2Method::kDense); }
void BM_Lanczos(benchmark::State& s) { Dependencies(s, Gf2Method::kLanczos); }

BENCHMARK(BM_FindDependencies)->Arg(5000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
// 5,000 beside FindDependencies (Lanczos) at that size; from 20,000 the
// dense elimination takes too long for a benchmark run.
BENCHMARK(BM_Dense)->Arg(200)->Arg(300)->Arg(400)->Arg(600)->Arg(800)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lanczos)->Arg(200)->Arg(300)->Arg(400)->Arg(600)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrim::factor
