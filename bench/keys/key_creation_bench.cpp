// Key creation with both primes of the same digit count, each iteration from
// the next second of a stepping clock, so that the figures average over many
// keys.  Abandoned attempts count with their prime searches; the wait for
// the next second costs nothing with this clock.
#include <benchmark/benchmark.h>

#include "keys/key_pair.h"
#include "keys/key_working.h"
#include "keys/prime_search.h"
#include "keys/random_source.h"

namespace veltrim {
namespace {

constexpr std::int64_t kFirstSecond = 1700000000;

void BM_CreateKeyPair(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    std::int64_t second = kFirstSecond;
    for (auto _ : state) {
        SteppingClock clock(second++);
        benchmark::DoNotOptimize(CreateKeyPair(digits, digits, clock));
    }
}
BENCHMARK(BM_CreateKeyPair)->Arg(3)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// The same keys with their working kept, as the window's key page always
// does: the observer's cost beside the primality tests.
void BM_CreateKeyPairWithWorking(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    std::int64_t second = kFirstSecond;
    for (auto _ : state) {
        SteppingClock clock(second++);
        KeyWorking working;
        benchmark::DoNotOptimize(CreateKeyPairWithWorking(digits, digits, clock, nullptr, working));
        benchmark::DoNotOptimize(working);
    }
}
BENCHMARK(BM_CreateKeyPairWithWorking)->Arg(3)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_NextProbablePrime(benchmark::State& state) {
    const int digits = static_cast<int>(state.range(0));
    std::uint32_t seed = kFirstSecond;
    for (auto _ : state) {
        RandomSource random;
        random.SeedRandom(seed++);
        const DigitString candidate = random.RandomDigits(digits);
        benchmark::DoNotOptimize(NextProbablePrime(candidate, random));
    }
}
BENCHMARK(BM_NextProbablePrime)->Arg(3)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_RandomDigits16(benchmark::State& state) {
    RandomSource random;
    std::uint32_t seed = kFirstSecond;
    for (auto _ : state) {
        random.SeedRandom(seed++);
        benchmark::DoNotOptimize(random.RandomDigits(16));
    }
}
BENCHMARK(BM_RandomDigits16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrim
