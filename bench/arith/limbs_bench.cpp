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

template <void (*Mul)(Limb*, const Limb*, std::size_t, const Limb*, std::size_t)>
void Product(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<Limb> a = RandomLimbs(n, 1), b = RandomLimbs(n, 2);
    std::vector<Limb> r(2 * n);
    for (auto _ : state) {
        Mul(r.data(), a.data(), n, b.data(), n);
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_MulBasecase(benchmark::State& s) { Product<mul_basecase>(s); }
void BM_MulKaratsubaTop(benchmark::State& s) { Product<mul_karatsuba>(s); }
void BM_MulNtt(benchmark::State& s) { Product<mul_ntt>(s); }
void BM_Mul(benchmark::State& s) { Product<mul>(s); }

BENCHMARK(BM_MulBasecase)->RangeMultiplier(2)->Range(16, 256);
BENCHMARK(BM_MulKaratsubaTop)->RangeMultiplier(2)->Range(16, 1024)->DenseRange(1280, 2048, 256);
BENCHMARK(BM_MulNtt)->RangeMultiplier(2)->Range(256, 1024)->DenseRange(1280, 2048, 256)->Arg(4096);
BENCHMARK(BM_Mul)->RangeMultiplier(4)->Range(16, 1 << 18);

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
