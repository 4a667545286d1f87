#include "factor/polynomials.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "factor/root_setup.h"
#include "factor/word_table.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;

// A's primes are of about 2^kAPrimeBits where the base reaches that far.
constexpr double kAPrimeBits = 11;

// From this many bits of k n (beyond about 105 digits) they are of about
// 2^kLargeAPrimeBits: an A of fewer primes has fewer polynomials, 2^(s-1).
// With 11-bit primes an A of a 120-digit number has 17, and one thread
// sieves its 65536 polynomials for over a minute: the threads would share
// the work in pieces that coarse, and a run stopped and resumed would leave
// most of an A unsieved (a resumed run draws new As).
constexpr int kLargeAPrimesFromBits = 350;
constexpr double kLargeAPrimeBits = 14;

// s is the quotient of A's bits by kAPrimeBits rounded up, unless it is
// within this much above a whole number: A's primes then grow a little
// instead of being one more.
constexpr double kSRoundingSlack = 0.3;

// A's first s - 1 primes are drawn from a window of at least this many base
// primes around their size, enough for many distinct A.
constexpr u32 kQWindow = 40;

// Draws of A from one index before it is given up as taken.
constexpr int kDrawsPerA = 20;

// a * b mod m for a, b < m < 2^32: the product fits one word.
u64 MulMod(u64 a, u64 b, u64 m) {
    assert((m >> 32) == 0 && a < m && b < m);
    return a * b % m;
}

}  // namespace

AChoice ChooseAWindow(const FactorBase& base, int kn_bits, int m) {
    const auto f = static_cast<u32>(base.primes.size());
    // A near (2 k n)^(1/2) / M, from s primes of about 2^kAPrimeBits where
    // the base reaches that far, no larger than its upper primes otherwise.
    const double target_log2 = (kn_bits + 1) / 2.0 - std::log2(static_cast<double>(m));
    const double upper_log2 = std::log2(static_cast<double>(base.primes[f * 4 / 5]));
    const double q_log2 = std::min(kn_bits >= kLargeAPrimesFromBits ? kLargeAPrimeBits : kAPrimeBits, upper_log2);
    const int s = std::max(1, static_cast<int>(std::ceil(target_log2 / q_log2 - kSRoundingSlack)));
    const double q_size = std::exp2(target_log2 / s);
    u32 q_center = 2;
    while (q_center + 1 < f && base.primes[q_center] < q_size) ++q_center;
    u32 q_low = q_center > kQWindow / 2 + 2 ? q_center - kQWindow / 2 : 2;
    u32 q_high = std::min(f, q_low + kQWindow);
    q_low = q_high > kQWindow + 2 ? q_high - kQWindow : 2;
    // A draws s - 1 distinct usable primes from the window and the last
    // from the base: with fewer the draw could never end.  A window of
    // small base primes (few are usable below kSieveFrom) is widened until
    // it holds one more; a base that cannot make A at all gives no factor.
    const auto usable_in_window = [&base, &q_low, &q_high] {
        return static_cast<int>(std::count(base.sieved.begin() + q_low, base.sieved.begin() + q_high, true));
    };
    while (usable_in_window() <= s && (q_low > 2 || q_high < f)) {
        if (q_low > 2) --q_low;
        if (q_high < f) ++q_high;
    }
    if (usable_in_window() < s) return {0, target_log2, q_low, q_high};
    return {s, target_log2, q_low, q_high};
}

Polynomials::Polynomials(const Wide& kn, const FactorBase& base, const AChoice& choice, int m)
    : kn_(kn), base_(base), s_(choice.s), target_a_log2_(choice.target_log2), q_low_(choice.low),
      q_high_(choice.high), m_(m) {
    assert(s_ >= 1);
    const std::size_t f = base.primes.size();
    // Read by FindPrimesAtRoots up to a multiple of kRootTestLanes.
    root1_.resize(base.float_primes.size());
    root2_.resize(base.float_primes.size());
    ainv2b_.assign(static_cast<std::size_t>(s_) * f, 0);
    // The primes without roots for any A (-1, 2 and those of k).
    skip_.assign(f, 1);
    for (std::size_t i = 2; i < f; ++i) skip_[i] = base.roots[i] == 0 ? 1 : 0;
}

// A = q_1 ... q_s from primes of the factor base in [q_low, q_high),
// the last picked to bring the product closest to the target.
bool Polynomials::ChooseA(std::uint64_t index, const std::function<bool(const Wide&)>& claim) {
    SplitMix64 random(index * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull);
    for (int draw = 0; draw < kDrawsPerA; ++draw) {
        q_.clear();
        double log2_a = 0;
        while (static_cast<int>(q_.size()) < s_ - 1) {
            const u32 i = q_low_ + static_cast<u32>(random.Next() % (q_high_ - q_low_));
            if (!base_.sieved[i] || std::find(q_.begin(), q_.end(), i) != q_.end()) continue;
            q_.push_back(i);
            log2_a += std::log2(static_cast<double>(base_.primes[i]));
        }
        // The last: the usable base prime nearest to target / product
        // by their ratio, the larger over the smaller (no logarithms),
        // among the ascending primes up to the first above it that is
        // no nearer.
        const double want = std::exp2(target_a_log2_ - log2_a);
        u32 best = 0;
        double best_distance = 1e300;
        for (u32 i = 2; i < base_.large_begin; ++i) {
            if (!base_.sieved[i] || std::find(q_.begin(), q_.end(), i) != q_.end()) continue;
            const double p = base_.primes[i];
            const double distance = p < want ? want / p : p / want;
            if (distance < best_distance) {
                best_distance = distance;
                best = i;
            } else if (p > want) {
                break;
            }
        }
        if (best == 0) continue;  // no usable prime left for the last
        q_.push_back(best);
        std::sort(q_.begin(), q_.end());
        a_ = Wide(1);
        for (u32 i : q_) a_ = MultiplySmall(a_, base_.primes[i]);
        if (claim(a_)) {
            InitialiseA();
            return true;
        }
    }
    return false;
}

// B_l = (A / q_l) * gamma_l with gamma_l = t_l (A / q_l)^-1 mod q_l, the
// smaller of its two values; B = sum of the B_l satisfies B^2 = k n
// mod A.  Then A^-1 and 2 B_l A^-1 modulo every sieved prime, and the
// roots of the first polynomial.
void Polynomials::InitialiseA() {
    const std::size_t f = base_.primes.size();
    // The primes of the last A have their roots again, those of this
    // one none.
    for (u32 i : skipped_q_) skip_[i] = base_.roots[i] == 0 ? 1 : 0;
    for (u32 i : q_) skip_[i] = 1;
    skipped_q_ = q_;
    b_parts_.clear();
    b_ = Signed{};
    q_values_.clear();
    gammas_.clear();
    for (u32 i : q_) {
        const u64 q = base_.primes[i];
        const Wide a_over_q = DivideSmall(a_, q);
        u64 gamma = MulMod(base_.roots[i], InverseModPrime(Remainder(a_over_q, q), q), q);
        if (gamma > q / 2) gamma = q - gamma;
        const Wide part = MultiplySmall(a_over_q, gamma);
        b_parts_.push_back(part);
        b_ = AddSigned(b_, Signed{part, false});
        q_values_.push_back(q);
        gammas_.push_back(gamma);
    }
    // Modulo each prime p: A^-1, the 2 B_l A^-1 and the roots.  -1 and 2
    // have none.
    for (std::size_t l = 0; l < q_.size(); ++l) ainv2b_[l * f] = ainv2b_[l * f + 1] = 0;
    const RootSetUpInput in{base_.primes.data(), base_.word_reciprocals.data(), base_.roots.data(),
                            skip_.data(), q_values_, gammas_, static_cast<u64>(m_)};
    SetUpRoots(in, 2, f, {root1_.data(), root2_.data(), ainv2b_.data(), f});
}

// Gray-code step i: B += 2 e B_v with 2^v the highest power of 2
// dividing 2i and e = (-1)^ceil(i / 2^v); every root moves by
// -e 2 B_v A^-1.
void Polynomials::NextB(u32 i) {
    const int v = std::countr_zero(i) + 1;  // 1-based index of B_v
    const u32 odd = i >> (v - 1);
    const bool plus = (odd & 3) == 3;       // e = +1
    const Wide twice = Add(b_parts_[v - 1], b_parts_[v - 1]);
    b_ = AddSigned(b_, Signed{twice, !plus});
    const u32* delta = &ainv2b_[static_cast<std::size_t>(v - 1) * base_.primes.size()];
    // Each root r < p moves to r + d or r - d modulo p (skipped primes
    // have d = 0): of the two candidates, one wraps past 2^32 where
    // the other is the result, so the smaller is taken, without a
    // branch, in loops simple enough to run four primes at a time.
    const u32* primes = base_.primes.data();
    u32* roots1 = root1_.data();
    u32* roots2 = root2_.data();
    const auto end = static_cast<u32>(base_.primes.size());
    if (plus) {
        for (u32 k = 0; k < end; ++k) {
            const u32 p = primes[k], d = delta[k];
            roots1[k] = std::min(roots1[k] - d, roots1[k] - d + p);
            roots2[k] = std::min(roots2[k] - d, roots2[k] - d + p);
        }
    } else {
        for (u32 k = 0; k < end; ++k) {
            const u32 p = primes[k], d = delta[k];
            roots1[k] = std::min(roots1[k] + d, roots1[k] + d - p);
            roots2[k] = std::min(roots2[k] + d, roots2[k] + d - p);
        }
    }
}

// C = (B^2 - k n) / A, exact since B^2 = k n mod A, and negative since
// B < A and A^2 < k n; then g(x) = (A x + 2 B) x + C.
void Polynomials::SetC() {
    const Wide b2 = Multiply(b_.magnitude, b_.magnitude);
    c_ = Signed{DivRem(Subtract(kn_, b2), a_).first, true};
    two_b_ = Signed{Add(b_.magnitude, b_.magnitude), b_.negative};
    // |x| <= M < 2^20: the values fit 128 bits, with their sign, when
    // A < 2^85, 2 B < 2^105 and C < 2^125, and the base has the tables
    // to divide them there.
    small_values_ = a_.Bits() <= 85 && two_b_.magnitude.Bits() <= 105 && c_.magnitude.Bits() <= 125 &&
                    !base_.inverses.empty();
    if (small_values_) {
        const auto as_signed = [](const Signed& value) {
            const auto magnitude = static_cast<i128>(value.magnitude.Low128());
            return value.negative ? -magnitude : magnitude;
        };
        a_small_ = static_cast<i128>(a_.Low128());
        two_b_small_ = as_signed(two_b_);
        c_small_ = as_signed(c_);
    }
    // Modulo a prime q of A, g(x) = 2 B x + C: for the division of
    // values in a Wide (in 128 bits the division is its own test).
    q_terms_.clear();
    if (small_values_) return;
    for (u32 i : q_) {
        const u64 q = base_.primes[i];
        const u64 b = Remainder(two_b_.magnitude, q), c = Remainder(c_.magnitude, q);
        q_terms_.push_back({b_.negative ? (q - b) % q : b, (q - c) % q});
    }
}

}  // namespace veltrim::factor
