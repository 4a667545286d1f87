#include "factor/factorize.h"

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

#include "factor/ecm.h"
#include "factor/prime_test.h"
#include "factor/rho.h"
#include "factor/siqs.h"
#include "factor/small_primes.h"
#include "factor/wide.h"

namespace veltrim::factor {
namespace {

// Trial division runs through the primes below this bound.  After it, any
// cofactor below its square is prime, and every factor left has at least
// five digits, so rho's walks start paying off.
constexpr u64 kTrialBound = 10000;

// Numbers of up to this many bits are split by rho alone: their smallest
// factor has at most 31 bits, some 50000 steps at worst, about a
// millisecond.  Above it the sieve is faster for balanced factors (at 80
// bits rho needs about a million steps, the sieve a few milliseconds).
constexpr int kRhoOnlyBits = 62;

// Before the sieve on large numbers, elliptic curves look for a medium
// factor, for about a twentieth of the sieve's expected processor time,
// on as many threads as the sieve would take: from these sizes on,
// `curves` curves with bound B1 (each level has a fair chance at factors
// of about `digits` digits; at 80 digits its 30 curves take about 4 s of
// processor time against the sieve's 2 minutes).
struct EcmLevel {
    int from_bits;
    std::uint64_t b1;
    int curves;
    int digits;
};
constexpr EcmLevel kEcmLevels[] = {
    {180, 2000, 20, 15},    // from about 55 digits
    {215, 11000, 25, 20},   // from about 65 digits
    {250, 50000, 30, 25},   // from about 75 digits
};

// Before the sieve, a short rho walk takes factors of up to about seven
// digits out of larger numbers, for a small fraction of the sieve's time.
// Below kPrepassFromBits the sieve itself takes only a millisecond or two
// whatever the sizes of the factors, and the walk would mostly cost: a key
// modulus, the usual number there, has two primes of equal length, far
// beyond its reach.
constexpr std::uint64_t kRhoPrepassSteps = 1 << 12;
constexpr int kPrepassFromBits = 115;

// Below this size the sieve takes some milliseconds, and one thread does it
// faster than two: starting a thread, its own first touch of the sieve's
// memory and the shared relations cost more than the second thread saves
// (at 36 digits, about 120 bits, two threads only break even).
constexpr int kOneThreadBits = 115;

// Sieves of one number, each from other polynomials, before rho is tried.
constexpr int kSieveAttempts = 3;

// The last resort's steps, a second or so: a walk that finds a factor of up
// to about nine digits.  A number whose sieves all failed and that keeps
// no such factor is given up, with a status that says so, rather than
// walked for ever.
constexpr std::uint64_t kLastRhoSteps = std::uint64_t{1} << 24;

struct Found {
    Wide prime;
    FactorMethod method;
};

struct Pending {
    Wide value;
    FactorMethod method;  // how this piece came to be split off
};

// The primes below kTrialBound, computed by the compiler.
constexpr int kTrialPrimeCount = 1229;
constexpr std::array<std::uint16_t, kTrialPrimeCount> kTrialPrimes =
    PrimeTable<std::uint16_t, kTrialBound, kTrialPrimeCount>();
static_assert(kTrialPrimes.back() == 9973);

bool IsPrimeExponent(int k) {
    for (int d = 2; d * d <= k; ++d) {
        if (k % d == 0) return false;
    }
    return k >= 2;
}

// A root r with r^k = n for the largest prime k there is, or n itself.  n
// has no prime factor below kTrialBound, so k is below log(n) /
// log(kTrialBound).  Composite k need no try: an r^(a b) is also (r^a)^b,
// and the root found is split again.
std::pair<Wide, int> PerfectPower(const Wide& n) {
    const int max_k = n.Bits() / 13 + 1;  // 2^13 < kTrialBound
    for (int k = max_k; k >= 2; --k) {
        if (!IsPrimeExponent(k)) continue;
        const Wide r = IntegerRoot(n, k);
        Wide power(1);
        for (int i = 0; i < k; ++i) power = Multiply(power, r);
        if (power == n) return {r, k};
    }
    return {n, 1};
}

void Begin(const FactorOptions& options, FactorStage stage) {
    if (options.stages != nullptr) options.stages->Begin(stage);
}

// One nontrivial factor of the odd composite n (no prime power) and the
// method that found it; zero when every method failed.  Throws Stopped when
// the progress asks to stop.  A split by the sieve leaves its congruence of
// squares in *congruence.
std::pair<Wide, FactorMethod> Split(const Wide& n, const FactorOptions& options, SquareCongruence* congruence) {
    if (n.Bits() <= kRhoOnlyBits) {
        Begin(options, FactorStage::kRho);
        return {RhoFactor(n, ~std::uint64_t{0}, 0, options.progress), FactorMethod::kRho};
    }
    Wide d;
    if (n.Bits() >= kPrepassFromBits) {
        Begin(options, FactorStage::kRho);
        d = RhoFactor(n, kRhoPrepassSteps, 0, options.progress);
        if (!d.IsZero()) return {d, FactorMethod::kRho};
    }
    const int threads = options.threads > 0 ? options.threads : n.Bits() < kOneThreadBits ? 1 : Processors();
    for (const EcmLevel& level : kEcmLevels) {
        if (n.Bits() < level.from_bits || !options.elliptic_curves) break;
        if (&level == kEcmLevels) Begin(options, FactorStage::kEllipticCurves);
        d = EcmFactor(n, level.b1, level.curves, threads, options.progress);
        if (!d.IsZero()) return {d, FactorMethod::kEllipticCurve};
    }
    // Each dependency splits n with probability at least 1/2, so a sieve
    // whose every dependency split trivially has met something systematic
    // in its relations: sieving again from other polynomials gathers other
    // ones.  Rho, which cannot finish on a large n, is only the last
    // resort, and a short one.
    Begin(options, FactorStage::kQuadraticSieve);
    for (int attempt = 0; attempt < kSieveAttempts; ++attempt) {
        d = SiqsFactor(n, threads, options.progress, attempt, {}, options.relations, congruence);
        if (!d.IsZero()) return {d, FactorMethod::kQuadraticSieve};
    }
    Begin(options, FactorStage::kRho);
    return {RhoFactor(n, kLastRhoSteps, 1000, options.progress), FactorMethod::kRho};
}

}  // namespace

int Processors() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

bool IsCanonical(const DigitString& n) {
    return !n.empty() && HoldsOnlyDigits(n) && (n.size() == 1 || n.back() != '0');
}

std::optional<DigitString> ReadTypedNumber(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    if (text.empty() || !HoldsOnlyDigits(text)) return std::nullopt;
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    return ReverseText(text);
}

Factorization Factorize(const DigitString& n, const FactorOptions& options) {
    Factorization result;
    if (!IsCanonical(n)) {
        result.status = FactorStatus::kNotNumber;
        return result;
    }
    if (n.size() > static_cast<std::size_t>(kMaxFactorDigits)) {
        result.status = FactorStatus::kTooLarge;
        return result;
    }
    Wide rest = FromDigits(n);
    if (rest.Bits() <= 1) return result;  // 0 and 1 have no prime factors

    std::vector<Found> found;
    Begin(options, FactorStage::kTrialDivision);
    // The primes two at a time: one remainder by their product (below 2^27,
    // two word divisions per word of n) tells whether either divides.
    const auto divide_out = [&](u64 p) {
        u64 remainder = 0;
        for (;;) {
            const Wide q = DivideSmall(rest, p, &remainder);
            if (remainder != 0) return;
            found.push_back({Wide(p), FactorMethod::kTrialDivision});
            rest = q;
        }
    };
    for (int i = 0; i < kTrialPrimeCount; i += 2) {
        const u64 p = kTrialPrimes[i];
        const u64 p2 = i + 1 < kTrialPrimeCount ? kTrialPrimes[i + 1] : 1;
        if (Compare(Wide(static_cast<u128>(p) * p), rest) > 0) break;
        const u64 r = Remainder(rest, p * p2);
        if (r % p == 0) divide_out(p);
        if (p2 != 1 && r % p2 == 0 && Compare(Wide(static_cast<u128>(p2) * p2), rest) <= 0) divide_out(p2);
    }
    const FactorMethod origin = found.empty() ? FactorMethod::kPrimeInput : FactorMethod::kTrialDivision;
    std::vector<Pending> pending;
    if (!(rest == Wide(1))) pending.push_back({rest, origin});

    while (!pending.empty()) {
        const Pending piece = pending.back();
        pending.pop_back();
        const Wide& m = piece.value;
        // Below kTrialBound^2 nothing is left but primes.
        if (Compare(m, Wide(static_cast<u128>(kTrialBound) * kTrialBound)) < 0 || IsProbablePrime(m)) {
            found.push_back({m, piece.method});
            continue;
        }
        const auto [root, k] = PerfectPower(m);
        if (k > 1) {
            for (int i = 0; i < k; ++i) pending.push_back({root, FactorMethod::kPerfectPower});
            continue;
        }
        std::pair<Wide, FactorMethod> split;
        SquareCongruence congruence;
        try {
            split = Split(m, options, &congruence);
        } catch (const Stopped&) {
            result.status = FactorStatus::kCancelled;
            return result;
        }
        const auto& [d, method] = split;
        const auto [quotient, remainder] = d.IsZero() ? std::pair{Wide(), Wide(1)} : DivRem(m, d);
        if (!remainder.IsZero() || d == Wide(1) || d == m) {
            result.status = FactorStatus::kNotFactored;
            result.factors.clear();
            return result;
        }
        if (method == FactorMethod::kQuadraticSieve) {
            result.square_splits.push_back({ToDigits(m), ToDigits(congruence.x), ToDigits(congruence.y),
                                            ToDigits(congruence.factor), congruence.relations});
        }
        pending.push_back({d, method});
        pending.push_back({quotient, method});
    }

    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.prime < b.prime; });
    for (const Found& f : found) {
        result.factors.push_back({ToDigits(f.prime),
                                  PrimalityIsProven(f.prime) ? Certainty::kProven : Certainty::kProbable,
                                  f.method});
    }
    return result;
}

std::string Describe(FactorMethod method) {
    switch (method) {
        case FactorMethod::kTrialDivision: return "trial division";
        case FactorMethod::kPrimeInput: return "prime";
        case FactorMethod::kPerfectPower: return "perfect power";
        case FactorMethod::kRho: return "Pollard-Brent rho";
        case FactorMethod::kEllipticCurve: return "elliptic curves";
        case FactorMethod::kQuadraticSieve: return "quadratic sieve";
    }
    return "unknown method";
}

std::string Describe(Certainty certainty) {
    switch (certainty) {
        case Certainty::kProven: return "proven prime";
        case Certainty::kProbable: return "strong probable prime (Baillie-PSW)";
    }
    return "unknown certainty";
}

std::string Describe(FactorStatus status) {
    switch (status) {
        case FactorStatus::kFactored: return "factored";
        case FactorStatus::kCancelled: return "factoring cancelled";
        case FactorStatus::kNotNumber: return "not a whole number";
        case FactorStatus::kTooLarge:
            return "numbers of more than " + std::to_string(kMaxFactorDigits) + " digits are not factored";
        case FactorStatus::kNotFactored:
            return "no factor found: the quadratic sieve failed on every attempt";
    }
    return "unknown factoring status";
}

}  // namespace veltrim::factor
