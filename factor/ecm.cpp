#include "factor/ecm.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "factor/montgomery.h"
#include "factor/small_primes.h"
#include "factor/threads.h"

namespace veltrim::factor {
namespace {

constexpr std::uint64_t kStage2Factor = 100;  // B2 = 100 B1
constexpr std::uint64_t kD = 210;             // 2 * 3 * 5 * 7

template <class M>
struct Curve {
    using V = typename M::Value;
    const M& m;
    V a24_num, a24_den;  // (A + 2) / 4 as a fraction

    struct Point {
        V x, z;
    };

    // 2P: X = D (X+Z)^2 (X-Z)^2, Z = 4XZ (D (X-Z)^2 + N 4XZ).
    Point Double(const Point& p) const {
        const V sum = m.Square(m.Add(p.x, p.z)), diff = m.Square(m.Sub(p.x, p.z));
        const V four_xz = m.Sub(sum, diff);
        const V d_diff = m.Mul(a24_den, diff);
        return {m.Mul(d_diff, sum), m.Mul(four_xz, m.Add(d_diff, m.Mul(a24_num, four_xz)))};
    }
    // P + Q from P, Q and P - Q.
    Point Add(const Point& p, const Point& q, const Point& difference) const {
        const V u = m.Mul(m.Sub(p.x, p.z), m.Add(q.x, q.z));
        const V v = m.Mul(m.Add(p.x, p.z), m.Sub(q.x, q.z));
        return {m.Mul(difference.z, m.Square(m.Add(u, v))), m.Mul(difference.x, m.Square(m.Sub(u, v)))};
    }
    // k P by the Montgomery ladder, k >= 1.
    Point Multiply(const Point& p, std::uint64_t k) const {
        if (k == 1) return p;
        Point r0 = p, r1 = Double(p);
        for (int i = 62 - __builtin_clzll(k); i >= 0; --i) {
            if ((k >> i) & 1) {
                r0 = Add(r1, r0, p);
                r1 = Double(r1);
            } else {
                r1 = Add(r1, r0, p);
                r0 = Double(r0);
            }
        }
        return r0;
    }
};

template <class M>
Wide GcdWithN(const M& m, const typename M::Value& v) {
    return Gcd(m.ToWide(v), m.modulus());
}

template <class M>
Wide RunCurve(const M& m, std::uint64_t sigma, std::uint64_t b1, const std::vector<std::uint32_t>& primes) {
    using V = typename M::Value;
    const Wide n = m.modulus();
    // Suyama: u = sigma^2 - 5, v = 4 sigma, x0 = u^3, z0 = v^3,
    // (A + 2) / 4 = (v - u)^3 (3u + v) / (16 u^3 v).
    const V s = m.FromWord(sigma);
    const V u = m.Sub(m.Square(s), m.FromWord(5));
    const V v = m.Add(m.Add(s, s), m.Add(s, s));
    const V u3 = m.Mul(m.Square(u), u), v3 = m.Mul(m.Square(v), v);
    const V vu = m.Sub(v, u);
    const V num = m.Mul(m.Mul(m.Square(vu), vu), m.Add(m.Add(m.Add(u, u), u), v));
    const V den = m.Mul(m.Mul(m.FromWord(16), u3), v);
    const Curve<M> curve{m, num, den};
    typename Curve<M>::Point q{u3, v3};

    // Stage 1.
    for (std::uint32_t p : primes) {
        if (p > b1) break;
        std::uint64_t power = p;
        while (power <= b1 / p) power *= p;
        q = curve.Multiply(q, power);
    }
    Wide g = GcdWithN(m, q.z);
    if (!(g == Wide(1))) return g == n ? Wide() : g;

    // Stage 2: T = m D Q walks by differential additions; for each prime
    // m D +- j, (X_T Z_j - X_j Z_T) joins the product.
    const std::uint64_t b2 = b1 * kStage2Factor;
    std::vector<typename Curve<M>::Point> baby(kD / 2);
    std::vector<bool> coprime(kD / 2, false);
    const auto q2 = curve.Double(q);
    baby[1] = q;
    auto previous = q, current = curve.Add(q2, q, q);  // 1Q, 3Q
    for (std::uint64_t j = 3; j < kD / 2; j += 2) {
        baby[j] = current;
        const auto next = curve.Add(current, q2, previous);
        previous = current;
        current = next;
    }
    for (std::uint64_t j = 1; j < kD / 2; j += 2) coprime[j] = j % 3 != 0 && j % 5 != 0 && j % 7 != 0;
    const auto step = curve.Multiply(q, kD);
    std::uint64_t k = std::max<std::uint64_t>(1, b1 / kD);
    auto t = curve.Multiply(q, k * kD);
    // For k = 1 the difference would be the point at infinity: the next
    // point is 2 t then.
    bool have_previous = k > 1;
    auto t_prev = have_previous ? curve.Multiply(q, (k - 1) * kD) : t;
    std::vector<bool> is_prime(b2 + kD, false);
    for (std::uint32_t p : primes) {
        if (p < is_prime.size()) is_prime[p] = true;
    }
    V product = m.One();
    for (; k * kD < b2; ++k) {
        const std::uint64_t center = k * kD;
        for (std::uint64_t j = 1; j < kD / 2; j += 2) {
            if (!coprime[j]) continue;
            const bool low = center - j > b1 && is_prime[center - j];
            const bool high = center + j <= b2 && is_prime[center + j];
            if (!low && !high) continue;
            product = m.Mul(product, m.Sub(m.Mul(t.x, baby[j].z), m.Mul(baby[j].x, t.z)));
        }
        const auto next = have_previous ? curve.Add(t, step, t_prev) : curve.Double(t);
        have_previous = true;
        t_prev = t;
        t = next;
    }
    g = GcdWithN(m, product);
    return (g == Wide(1) || g == n) ? Wide() : g;
}

}  // namespace

Wide EcmFactor(const Wide& n, std::uint64_t b1, int curves, int threads, Progress* progress) {
    const std::vector<std::uint32_t> primes = PrimesBelow(static_cast<std::uint32_t>(b1 * kStage2Factor + kD + 1));
    threads = std::clamp(threads, 1, std::max(1, curves));
    return WithMontgomery(n, [&](const auto& m) {
        // The curves are taken in order from a shared count.  A factor
        // found makes the later curves needless, not the earlier ones: they
        // still run, and the factor is that of the first curve that finds
        // one, as if one thread had run them all (and whatever the number
        // of threads that could be started).
        std::atomic<int> next_curve{0};
        std::atomic<int> first_found{curves};
        std::atomic<int> finished{0};
        std::atomic<bool> stop{false};
        std::mutex found_mutex;
        Wide found;
        const auto work = [&](int thread) {
            while (!stop.load()) {
                // A stop ends this thread by Stopped, and RunOnThreads the others.
                if (thread == 0) {
                    PollStop(progress, static_cast<std::uint64_t>(finished.load()), static_cast<std::uint64_t>(curves));
                }
                const int c = next_curve.fetch_add(1);
                if (c >= curves || c >= first_found.load()) return;
                const Wide g = RunCurve(m, 6 + static_cast<std::uint64_t>(c), b1, primes);
                finished.fetch_add(1);
                if (!g.IsZero()) {
                    const std::lock_guard<std::mutex> lock(found_mutex);
                    if (c < first_found.load()) {
                        first_found.store(c);
                        found = g;
                    }
                }
            }
        };
        RunOnThreads(threads, stop, work);
        return found;
    });
}

}  // namespace veltrim::factor
