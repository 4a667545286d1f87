#include "factor/rho.h"

#include <algorithm>

#include "factor/montgomery.h"

namespace veltrim::factor {
namespace {

constexpr int kBatch = 128;                      // differences multiplied before one gcd
constexpr std::uint64_t kStepsPerReport = 1 << 16;  // a few milliseconds of steps

// gcd(v, n) for a value of the ring; Montgomery form keeps gcds (R is a
// power of two and n is odd).
Wide GcdWithModulus(const Mont64& m, u64 v) { return Wide(GcdWord(v, m.n())); }
Wide GcdWithModulus(const Mont128& m, u128 v) { return Wide(GcdU128(v, m.n())); }
template <int S>
Wide GcdWithModulus(const MontWords<S>& m, const typename MontWords<S>::Value& v) {
    Wide x;
    for (int i = 0; i < S; ++i) x.w[i] = v[i];
    return Gcd(m.modulus(), x);
}

// One walk of at most `max_steps` steps; `steps` counts them.
template <class M>
Wide BrentWalk(const M& m, typename M::Value c, typename M::Value y, std::uint64_t max_steps, std::uint64_t& steps,
               Progress* progress) {
    using V = typename M::Value;
    const Wide n = m.modulus();
    const Wide one(1);
    auto step = [&](const V& x) { return m.Add(m.Square(x), c); };
    V x = y, saved = y, product = m.One();
    std::uint64_t next_report = steps + kStepsPerReport;
    for (std::uint64_t r = 1; steps < max_steps; r *= 2) {
        x = y;
        for (std::uint64_t i = 0; i < r; ++i) y = step(y);
        for (std::uint64_t k = 0; k < r && steps < max_steps; k += kBatch) {
            saved = y;
            const std::uint64_t batch = std::min<std::uint64_t>(kBatch, r - k);
            for (std::uint64_t i = 0; i < batch; ++i) {
                y = step(y);
                product = m.Mul(product, m.Sub(x, y));
            }
            steps += batch;
            Wide g = GcdWithModulus(m, product);
            if (g == n) {
                // The batch passed the collision: step again from its start.
                y = saved;
                do {
                    y = step(y);
                    g = GcdWithModulus(m, m.Sub(x, y));
                } while (g == one);
                return g == n ? Wide() : g;
            }
            if (!(g == one)) return g;
            if (steps >= next_report) {
                next_report += kStepsPerReport;
                PollStop(progress, steps, 0);
            }
        }
    }
    return Wide();
}

}  // namespace

Wide RhoFactor(const Wide& n, std::uint64_t max_steps, std::uint64_t seed, Progress* progress) {
    return WithMontgomery(n, [&](const auto& m) {
        // Walks with different constants while steps remain: one fails only
        // when p and another factor collide in the same batch, which is rare.
        std::uint64_t steps = 0;
        for (std::uint64_t attempt = 0; steps < max_steps; ++attempt) {
            const auto c = m.FromWord(seed + 2 * attempt + 1);
            const auto start = m.FromWord(seed + attempt + 2);
            const Wide g = BrentWalk(m, c, start, max_steps, steps, progress);
            if (!g.IsZero()) return g;
        }
        return Wide();
    });
}

}  // namespace veltrim::factor
