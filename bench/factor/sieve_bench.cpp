// The quadratic sieve's own pace on balanced semiprimes of 70 to 100
// digits: the set-up and a fixed number of polynomials on one thread, so
// that a change to the sieve is timed without waiting for a whole
// factorisation.  Polynomials per second are what to compare; the relations a
// polynomial yields are the same before and after any change that keeps
// the candidates.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "factor/siqs.h"
#include "factor/wide.h"

namespace veltrim::factor {
namespace {

// p * q with p and q the next primes after random numbers of half the
// digits each.
const char* const kSemiprimes[] = {
    "5443686022002275585408701581023551634692760205287421618622289142274261",  // 70 digits
    "14261741297150694367874420563163814886161584932318374153599910349438715648528843",
    "588851793086659987827615430400095539571961085762979081657999344772452404082633184001894567",
    "257473945520291818349254131979792890526999115059060746637536895637134364997335652490992842300181563",
};

void BM_SievePolynomials(benchmark::State& state) {
    const std::string digits = kSemiprimes[state.range(0)];
    const auto polynomials = static_cast<std::uint32_t>(state.range(1));
    const auto large_hits = static_cast<SiqsShape::LargeHits>(state.range(2));
    const Wide n = FromDigits(ReverseText(digits));
    for (auto _ : state) {
        const Wide d = SiqsFactor(n, 1, nullptr, 0, {.polynomials = polynomials, .large_hits = large_hits});
        benchmark::DoNotOptimize(d);
    }
    state.SetLabel(std::to_string(digits.size()) + " digits");
    state.counters["polynomials"] =
        benchmark::Counter(static_cast<double>(polynomials), benchmark::Counter::kIsIterationInvariantRate);
}
// The third argument: the large primes at the candidates found as the size
// chooses (0), in the list of their hits (1) or by their roots (2).
BENCHMARK(BM_SievePolynomials)
    ->ArgsProduct({{0, 1, 2, 3}, {1000}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrim::factor
