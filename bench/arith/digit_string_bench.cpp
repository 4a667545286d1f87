// Each digit-string operation at 10, 100, 1,000 and 10,000 digits, and the
// literal steps beside it at the small sizes (BM_Literal*): the ratio of the
// two is the speed-up.  The modular power also beside GMP's mpz_powm on the
// same numbers when GMP is installed.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "arith/digit_string.h"
#include "tests/arith/literal_digits.h"

#ifdef VELTRIM_BENCH_GMP
#include <gmp.h>
#endif

namespace veltrim {
namespace {

// A canonical digit string of n digits from a fixed seed.
DigitString RandomDigits(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    DigitString s(n, '0');
    for (char& c : s) c = static_cast<char>('0' + engine() % 10);
    if (s.back() == '0') s.back() = '7';
    return s;
}

std::string RandomBits(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::string bits(n, '0');
    for (char& c : bits) c = engine() & 1 ? '1' : '0';
    bits.front() = '1';
    return bits;
}

template <DigitString (*Op)(const DigitString&, const DigitString&)>
void Binary(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const DigitString a = RandomDigits(n, 1), b = RandomDigits(n, 2);
    for (auto _ : state) benchmark::DoNotOptimize(Op(a, b));
}

// Dividend of 2n digits by a divisor of n digits.
template <DigitString (*Op)(const DigitString&, const DigitString&, std::string_view)>
void Divide(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const DigitString a = RandomDigits(2 * n, 1), b = RandomDigits(n, 2);
    for (auto _ : state) benchmark::DoNotOptimize(Op(a, b, "amari"));
}

template <std::string (*Op)(const DigitString&)>
void Binary1(benchmark::State& state) {
    const DigitString a = RandomDigits(static_cast<std::size_t>(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(Op(a));
}

void BM_Add(benchmark::State& s) { Binary<AddDigits>(s); }
void BM_LiteralAdd(benchmark::State& s) { Binary<literal::AddDigits>(s); }
void BM_Subtract(benchmark::State& s) { Binary<SubtractDigits>(s); }
void BM_LiteralSubtract(benchmark::State& s) { Binary<literal::SubtractDigits>(s); }
void BM_Multiply(benchmark::State& s) { Binary<MultiplyDigits>(s); }
void BM_LiteralMultiply(benchmark::State& s) { Binary<literal::MultiplyDigits>(s); }
void BM_Divide(benchmark::State& s) { Divide<DivideDigits>(s); }
void BM_LiteralDivide(benchmark::State& s) { Divide<literal::DivideDigits>(s); }
void BM_ToBinary(benchmark::State& s) { Binary1<ToBinary>(s); }
void BM_LiteralToBinary(benchmark::State& s) { Binary1<literal::ToBinary>(s); }

BENCHMARK(BM_Add)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LiteralAdd)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Subtract)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LiteralSubtract)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Multiply)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LiteralMultiply)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Divide)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LiteralDivide)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_ToBinary)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LiteralToBinary)->Arg(10)->Arg(100);

// The modular power: a modulus of 34 digits with a 113-bit exponent (the
// 128-bit path), and of 205 digits with an exponent as long as the modulus
// (the word-array path, as in a decryption).
struct PowerCase {
    DigitString base, modulus;
    std::string bits;
};

PowerCase MakePowerCase(std::size_t modulus_digits, std::size_t exponent_bits) {
    PowerCase c{RandomDigits(modulus_digits - 1, 3), RandomDigits(modulus_digits, 4), RandomBits(exponent_bits, 5)};
    c.modulus.front() = '7';  // odd
    return c;
}

void PowerArgs(benchmark::internal::Benchmark* b) { b->Args({34, 113})->Args({205, 681}); }

void BM_PowerMod(benchmark::State& state) {
    const PowerCase c = MakePowerCase(state.range(0), state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(PowerMod(c.base, c.bits, c.modulus));
}
BENCHMARK(BM_PowerMod)->Apply(PowerArgs)->Unit(benchmark::kMicrosecond);

void BM_LiteralPowerMod(benchmark::State& state) {
    const PowerCase c = MakePowerCase(state.range(0), state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(literal::PowerMod(c.base, c.bits, c.modulus));
}
BENCHMARK(BM_LiteralPowerMod)->Args({34, 113})->Unit(benchmark::kMicrosecond);

#ifdef VELTRIM_BENCH_GMP
// GMP from the same texts (written form) to the same text: the conversions
// are part of the work, as they are for PowerMod.
void BM_GmpPowm(benchmark::State& state) {
    const PowerCase c = MakePowerCase(state.range(0), state.range(1));
    const std::string base = ReverseText(c.base), modulus = ReverseText(c.modulus);
    mpz_t b, e, m, r;
    mpz_inits(b, e, m, r, nullptr);
    std::string out(c.modulus.size() + 2, '\0');
    for (auto _ : state) {
        mpz_set_str(b, base.c_str(), 10);
        mpz_set_str(m, modulus.c_str(), 10);
        mpz_set_str(e, c.bits.c_str(), 2);
        mpz_powm(r, b, e, m);
        benchmark::DoNotOptimize(mpz_get_str(out.data(), 10, r));
    }
    mpz_clears(b, e, m, r, nullptr);
}
BENCHMARK(BM_GmpPowm)->Apply(PowerArgs)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace veltrim
