#include "factor/trial_division.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "factor/montgomery.h"
#include "factor/rho.h"
#include "factor/sieve_scan.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;

// Rho steps spent on splitting a cofactor into two large primes: the
// smaller is below 2^27 or so, and about its square root of steps find it.
constexpr std::uint64_t kCofactorRhoSteps = 1 << 14;

// Whether the odd n > 1 passes the Fermat test to base 2: every prime does,
// and few composites, so it tells the cofactors worth splitting.
bool PassesFermatTwo(u64 n) {
    const Mont64 m(n);
    return m.Out(PowerMont(m, m.FromWord(2), Wide(n - 1))) == 1;
}

}  // namespace

TrialDivider::TrialDivider(const FactorBase& base, int blocks, u64 large_bound, bool double_large,
                           bool large_by_roots)
    : base_(base), blocks_(blocks), m_(blocks * kBlockBytes / 2), large_by_roots_(large_by_roots),
      large_bound_(large_bound),
      double_large_(double_large),
      double_bound_(static_cast<u64>(std::pow(static_cast<double>(large_bound), kDoubleLargeLogs))) {
    // The root test reads the primes up to its bound as they are, and
    // compares the roots of those above with the position itself, below
    // the bound.
    assert(2 * m_ <= static_cast<int>(kRootTestBound));
    if (blocks_ == 1) {
        const std::size_t lanes = (base.short_end + kRootTestLanes - 1) / kRootTestLanes * kRootTestLanes;
        short_roots1_.resize(lanes);
        short_roots2_.resize(lanes);
    }
    // The primes of k are divided out by a remainder.
    for (u32 i = 2; i < base.large_begin; ++i) {
        if (base.roots[i] == 0) by_remainder_.push_back(i);
    }
}

void TrialDivider::DivideCandidates(const Polynomials& poly, std::span<const u32> positions,
                                    std::span<const std::pair<u32, u32>> large_hits, Batch& batch) {
    if (positions.empty()) return;
    poly_ = &poly;
    large_hits_ = large_hits;
    found_ = &batch;
    if (blocks_ == 1) {
        // The roots the root test reads in 16 bits, up to a multiple of
        // its lanes.
        const auto narrow = [](const u32* __restrict from, std::uint16_t* __restrict to, std::size_t count) {
            for (std::size_t k = 0; k < count; ++k) to[k] = static_cast<std::uint16_t>(from[k]);
        };
        narrow(poly.roots1().data(), short_roots1_.data(), short_roots1_.size());
        narrow(poly.roots2().data(), short_roots2_.data(), short_roots2_.size());
    }
    for (u32 position : positions) TrialDivide(position);
}

// Divides v by the base prime of index k as often as it goes.
// Below 2^128, by a multiplication with the prime's inverse modulo
// 2^128: v p^-1 mod 2^128 is v / p, at most (2^128 - 1) / p, when p
// divides v, and above that when it does not.
[[gnu::always_inline]] inline void TrialDivider::DivideOut(u128& v, u32 k) {
    const u128 inverse = base_.inverses[k], limit = base_.quotient_limits[k];
    for (u128 quotient = v * inverse; quotient <= limit; quotient = v * inverse) {
        v = quotient;
        found_->factors.push_back(k);
    }
}
void TrialDivider::DivideOut(Wide& v, u32 k) {
    u64 rest = 0;
    for (;;) {
        const Wide quotient = DivideSmall(v, base_.primes[k], &rest);
        if (rest != 0) return;
        v = quotient;
        found_->factors.push_back(k);
    }
}

bool TrialDivider::SplitCofactor(const Wide& cofactor, u64* large1, u64* large2) const {
    if (cofactor.Size() != 1) return false;
    const u64 c = cofactor.w[0];
    if (c < large_bound_) {
        *large1 = c;
        return true;
    }
    if (!double_large_ || c > double_bound_ || PassesFermatTwo(c)) return false;
    const u64 root = static_cast<u64>(std::sqrt(static_cast<double>(c)));
    for (u64 r = root > 0 ? root - 1 : 0; r <= root + 1; ++r) {
        if (r * r == c) {
            *large1 = *large2 = r;
            return r < large_bound_;
        }
    }
    const u64 p = RhoFactor(Wide(c), kCofactorRhoSteps, 0, nullptr).w[0];  // no progress: never stopped
    if (p == 0) return false;
    const u64 q = c / p;
    if (p >= large_bound_ || q >= large_bound_) return false;
    *large1 = std::max(p, q);
    *large2 = std::min(p, q);
    return true;
}

// Divides the odd part v of g(x) by the base primes that divide it, in
// 128 bits (Value u128) where it fits, in a Wide where not.
template <typename Value>
void TrialDivider::DivideOverBase(Value& v, std::int64_t x, u32 position) {
    constexpr bool kWord = std::is_same_v<Value, u128>;
    const std::vector<u32>& a_primes = poly_->q();
    const std::vector<std::pair<u64, u64>>& q_terms = poly_->q_terms();
    // The primes without roots for this A: those of k by a remainder,
    // those of A by 2 B x + C; then the small and medium ones by their
    // roots.  A division only where one divides (a prime of the first
    // kinds, done already, divides no more).
    // In 128 bits the division is its own test.
    for (u32 k : by_remainder_) {
        if constexpr (kWord) {
            DivideOut(v, k);
        } else if (Remainder(v, base_.primes[k]) == 0) {
            DivideOut(v, k);
        }
    }
    for (std::size_t l = 0; l < a_primes.size(); ++l) {
        if constexpr (kWord) {
            DivideOut(v, a_primes[l]);
        } else {
            const u64 q = base_.primes[a_primes[l]];
            const u64 x_mod = static_cast<u64>(x % static_cast<std::int64_t>(q) + static_cast<std::int64_t>(q));
            if ((q_terms[l].first * (x_mod % q) + q_terms[l].second) % q == 0) DivideOut(v, a_primes[l]);
        }
    }
    // Those that do not divide but whose roots were left from an
    // earlier A (the primes of A and of k) cost a division, no more.
    at_roots_.clear();
    const u32 end = RootTestEnd();
    u32 from = 2;
    if (blocks_ == 1) {
        // Positions below 2^15: the primes below it in 16-bit lanes.
        from = std::min(end, base_.short_end);
        FindPrimesAtShortRoots(position, base_.short_primes.data(), base_.short_reciprocals.data(),
                               short_roots1_.data(), short_roots2_.data(), 2, from, at_roots_);
    }
    if (from < end) {
        FindPrimesAtRoots(position, base_.float_primes.data(), base_.float_inverses.data(), poly_->roots1().data(),
                          poly_->roots2().data(), from, end, at_roots_);
    }
    for (u32 k : at_roots_) DivideOut(v, k);
    for (const auto& [at, k] : large_hits_) {
        if (at == position) DivideOut(v, k);
    }
}

// Factors g(x) for x = position - M over the factor base.
void TrialDivider::TrialDivide(u32 position) {
    const std::int64_t x = static_cast<std::int64_t>(position) - m_;
    const u64 x_abs = static_cast<u64>(x < 0 ? -x : x);
    Wide v;
    // The factors go straight to the batch, and are dropped again if
    // the value makes no relation.
    const auto begin = static_cast<u32>(found_->factors.size());
    if (poly_->small_values()) {
        // In 128 bits: |A x^2|, |2 B x| and |C| are below 2^125.
        const i128 x_wide = x;
        const i128 g = (poly_->a_small() * x_wide + poly_->two_b_small()) * x_wide + poly_->c_small();
        if (g == 0) return;
        if (g < 0) found_->factors.push_back(0);
        found_->factors.insert(found_->factors.end(), poly_->q().begin(), poly_->q().end());
        u128 word = static_cast<u128>(g < 0 ? -g : g);
        const int twos = static_cast<u64>(word) != 0 ? std::countr_zero(static_cast<u64>(word))
                                                     : 64 + std::countr_zero(static_cast<u64>(word >> 64));
        if (twos > 0) {
            word >>= twos;
            found_->factors.insert(found_->factors.end(), static_cast<std::size_t>(twos), 1u);
        }
        DivideOverBase(word, x, position);
        v = Wide(word);
    } else {
        const Signed ax{MultiplySmall(poly_->a(), x_abs), x < 0};
        const Signed ax2b = AddSigned(ax, poly_->two_b());
        const Signed g = AddSigned(Signed{MultiplySmall(ax2b.magnitude, x_abs), ax2b.negative != (x < 0)}, poly_->c());
        if (g.magnitude.IsZero()) return;
        v = g.magnitude;
        if (g.negative) found_->factors.push_back(0);
        found_->factors.insert(found_->factors.end(), poly_->q().begin(), poly_->q().end());
        int twos = 0;
        while (!v.Bit(twos)) ++twos;
        if (twos > 0) {
            v = ShiftRight(v, twos);
            found_->factors.insert(found_->factors.end(), static_cast<std::size_t>(twos), 1u);
        }
        if (v.FitsU128() && !base_.inverses.empty()) {
            u128 word = v.Low128();
            DivideOverBase(word, x, position);
            v = Wide(word);
        } else {
            DivideOverBase(v, x, position);
        }
    }
    const bool full = v == Wide(1);
    u64 large1 = 1, large2 = 1;
    if (!full && !SplitCofactor(v, &large1, &large2)) {
        found_->factors.resize(begin);
        return;
    }
    // y = A x + B, with y^2 - k n = A g(x).
    Wide y;
    if (poly_->small_values()) {
        const i128 y_small = poly_->a_small() * x + poly_->two_b_small() / 2;
        y = Wide(static_cast<u128>(y_small < 0 ? -y_small : y_small));
    } else {
        y = AddSigned(Signed{MultiplySmall(poly_->a(), x_abs), x < 0}, poly_->b()).magnitude;
    }
    (full ? found_->fulls : found_->partials)
        .push_back({large1, large2, y, begin, static_cast<u32>(found_->factors.size())});
}

}  // namespace veltrim::factor
