// The product and division methods on limbs, each at the sizes around its
// cutoff, from which kKaratsubaCutoff, kNttCutoff and kNewtonCutoff were
// chosen: a method's cutoff is where it starts to beat the one below.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "arith/divide.h"
#include "arith/limbs.h"
#include "arith/multiply.h"

namespace veltrim::arith {
namespace {

std::vector<Limb> RandomLimbs(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::vector<Limb> v(n);
    for (Limb& limb : v) limb = static_cast<Limb>(engine() % kBase);
    v.back() = kBase - 1 - static_cast<Limb>(engine() % 1000);
    return v;
}

// One thread throughout, so that the cutoffs compare the methods alone.
template <class Mul>
void Product(benchmark::State& state, Mul mul_method) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<Limb> a = RandomLimbs(n, 1), b = RandomLimbs(n, 2);
    std::vector<Limb> r(2 * n);
    for (auto _ : state) {
        mul_method(r.data(), a.data(), n, b.data(), n);
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_MulBasecase(benchmark::State& s) { Product(s, mul_basecase); }
void BM_MulKaratsubaTop(benchmark::State& s) {
    Product(s, [](Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) {
        mul_karatsuba(r, a, an, b, bn, 1);
    });
}
void BM_MulNtt(benchmark::State& s) {
    Product(s, [](Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) {
        mul_ntt(r, a, an, b, bn, {.threads = 1});
    });
}
void BM_Mul(benchmark::State& s) {
    Product(s, [](Limb* r, const Limb* a, std::size_t an, const Limb* b, std::size_t bn) { mul(r, a, an, b, bn, 1); });
}

// The transform's block (its log2, 0: none, level by level) and threads at
// sizes beyond the caches, from which kTransformBlock was chosen.
void BM_MulNttShape(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::size_t block = state.range(1) == 0 ? std::size_t{1} << 40 : std::size_t{1} << state.range(1);
    const auto threads = static_cast<unsigned>(state.range(2));
    const std::vector<Limb> a = RandomLimbs(n, 1), b = RandomLimbs(n, 2);
    std::vector<Limb> r(2 * n);
    for (auto _ : state) {
        mul_ntt(r.data(), a.data(), n, b.data(), n, {.threads = threads, .block_points = block});
        benchmark::DoNotOptimize(r.data());
    }
}

// Products of n-limb factors (transforms of 2n points) on a set of two
// threads, from which kParallelPoints and kApartPoints were chosen.  Mode
// 0: one thread; 1: every pass shared out; 2: the first two primes at once,
// the third on one thread; 3: both.
void BM_MulNttTwoThreads(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto mode = state.range(1);
    const std::vector<Limb> a = RandomLimbs(n, 1), b = RandomLimbs(n, 2);
    std::vector<Limb> r(2 * n);
    ThreadSet set(2);
    constexpr std::size_t kNever = std::size_t{1} << 40;
    const TransformShape shape{.threads = {mode == 0 ? 1u : 2u, &set},
                               .parallel_points = (mode & 1) != 0 ? 0 : kNever,
                               .apart_points = (mode & 2) != 0 ? 0 : kNever};
    for (auto _ : state) {
        mul_ntt(r.data(), a.data(), n, b.data(), n, shape);
        benchmark::DoNotOptimize(r.data());
    }
}

BENCHMARK(BM_MulBasecase)->RangeMultiplier(2)->Range(16, 256);
BENCHMARK(BM_MulKaratsubaTop)->RangeMultiplier(2)->Range(16, 1024)->DenseRange(1280, 2048, 256);
BENCHMARK(BM_MulNtt)->RangeMultiplier(2)->Range(256, 1024)->DenseRange(1280, 2048, 256)->Arg(4096);
BENCHMARK(BM_MulNttShape)
    ->ArgsProduct({{1 << 17, 1 << 21}, {0, 12, 14, 16}, {1}})
    ->ArgsProduct({{1 << 17, 1 << 21}, {14}, {2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mul)->RangeMultiplier(4)->Range(16, 1 << 18);
BENCHMARK(BM_MulNttTwoThreads)
    ->ArgsProduct({benchmark::CreateRange(1 << 11, 1 << 17, 2), {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// 2n limbs by n limbs, by one method.
void Division(benchmark::State& state, Method method) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<Limb> a = RandomLimbs(2 * n, 1), b = RandomLimbs(n, 2);
    std::vector<Limb> q(n + 1), r(n);
    for (auto _ : state) {
        divrem_by(method, q.data(), r.data(), a.data(), 2 * n, b.data(), n);
        benchmark::DoNotOptimize(q.data());
    }
}

void BM_DivRemSchoolbook(benchmark::State& s) { Division(s, Method::kSchoolbook); }
void BM_DivRemBlocks(benchmark::State& s) { Division(s, Method::kBlocks); }
void BM_DivRemDivideConquer(benchmark::State& s) { Division(s, Method::kDivideConquer); }
void BM_DivRemReciprocal(benchmark::State& s) { Division(s, Method::kReciprocal); }
void BM_DivRem(benchmark::State& s) { Division(s, Method::kAuto); }

BENCHMARK(BM_DivRemSchoolbook)->RangeMultiplier(2)->Range(32, 1024);
BENCHMARK(BM_DivRemBlocks)->RangeMultiplier(2)->Range(32, 4096);
BENCHMARK(BM_DivRemDivideConquer)->RangeMultiplier(2)->Range(64, 65536)->Arg(11112);
BENCHMARK(BM_DivRemReciprocal)->RangeMultiplier(2)->Range(256, 65536)->Arg(11112);
BENCHMARK(BM_DivRem)->RangeMultiplier(4)->Range(16, 1 << 18);

}  // namespace
}  // namespace veltrim::arith
