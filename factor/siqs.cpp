#include "factor/siqs.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "factor/block_sieve.h"
#include "factor/factor_base.h"
#include "factor/gf2.h"
#include "factor/montgomery.h"
#include "factor/polynomials.h"
#include "factor/relation_collector.h"
#include "factor/relation_file.h"
#include "factor/relations.h"
#include "factor/threads.h"
#include "factor/trial_division.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;

// A thread hands its relations in after this many polynomials, not only at
// the end of an A (1,024 polynomials, a second or more, for the largest
// numbers), so that the count seen by the others and the progress is
// current and little is sieved past the last relation needed.  A thread
// that sieves alone hands them in after every polynomial: it takes no lock
// from anyone, and a key modulus then stops as soon as it has enough
// relations, not up to an A's last polynomial later.
constexpr u32 kPolynomialsPerHandIn = 64;

// Extra relations beyond the factor base: each brings one more dependency,
// and each dependency splits n with probability at least 1/2.  A small
// base takes one per kBasePerExtra primes, at least kMinExtraRelations
// (still a chance below 10^-4 that every dependency fails): there the
// linear algebra grows with every relation as much as the sieve saves.
constexpr u32 kExtraRelations = 48;
constexpr u32 kMinExtraRelations = 16;
constexpr u32 kBasePerExtra = 15;

// Dependencies asked of the linear algebra: each splits n with
// probability at least 1/2, and one run of block Lanczos gives up to 64.
constexpr int kDependencies = 64;

// The threshold in scaled logs is at most kMaxThreshold, so that the sum of
// the logs at any position stays below 256, and at least kMinThresholdBits
// bits, so that the smallest numbers do not take every position.
constexpr double kMaxThreshold = 100;
constexpr double kMinThresholdBits = 8;

// From this size of k n on, the large primes that divide a candidate are
// found by their roots, not in a list of every hit of the polynomial: the
// candidates have become few (on one polynomial, about 28 at 80 digits, 6
// at 90 and 2 at 100), and listing the hits and reading the list back
// costs more than the root test of the few (measured in
// bench/factor/sieve_bench.cpp: the same at 70 digits, 5% faster at 80,
// 20% at 90).
constexpr int kLargeByRootsFromBits = 250;

// The multiplier is chosen by the odd primes below this bound.
constexpr u32 kMultiplierPrimesBound = 2000;

// A thread that draws this many As in a row that were all taken before
// has exhausted the window of A's primes, and stops.
constexpr u32 kTakenAsBeforeGivingUp = 1000;

// Where the threads save their relations, one at a time.
struct SaveTo {
    RelationStore* store;
    std::mutex mutex;
};

// The sieving of one thread: its polynomials, their sieve and the trial
// division of the candidates.
class SieveThread {
public:
    SieveThread(const Wide& kn, const FactorBase& base, const AChoice& choice, int blocks, u64 large_bound,
                bool double_large, bool large_by_roots, std::uint8_t threshold, SaveTo* save = nullptr)
        : base_(base), save_(save), sieve_(base, blocks, threshold, !large_by_roots),
          polynomials_(kn, base, choice, sieve_.m()),
          divider_(base, blocks, large_bound, double_large, large_by_roots) {}

    // Sieves the polynomials of the A numbered `index`, all of them or the
    // first `limit`; relations go to `collector`.  Every
    // kPolynomialsPerHandIn polynomials, once the relations are handed in,
    // `keep_going` (when given) is asked whether to go on: an A of a large
    // number takes seconds, too long to wait for a stop.  Returns the
    // number sieved, 0 when A was a repeat.
    u32 RunA(std::uint64_t index, Collector& collector, u32 hand_in_every, u32 limit = ~u32{0},
             const std::function<bool()>& keep_going = {}) {
        if (!polynomials_.ChooseA(index, [&collector](const Wide& a) { return collector.ClaimA(a); })) return 0;
        if (save_ != nullptr) FormatA(index, polynomials_.a(), text_);
        const u32 polys = std::min(polynomials_.PolynomialsPerA(), limit);
        u32 i = 0;
        for (; i < polys; ++i) {
            if (i > 0) polynomials_.NextB(i);
            sieve_.SieveLarge(polynomials_.roots1().data(), polynomials_.roots2().data());
            polynomials_.SetC();
            sieve_.SieveBlocks(polynomials_.roots1().data(), polynomials_.roots2().data(),
                               polynomials_.skip().data());
            divider_.DivideCandidates(polynomials_, sieve_.positions(), sieve_.large_hits(), found_);
            if (collector.done().load()) break;
            if ((i + 1) % hand_in_every == 0) HandIn(collector);
            if (keep_going && (i + 1) % kPolynomialsPerHandIn == 0) {
                if (!keep_going()) {
                    ++i;
                    break;
                }
            }
        }
        HandIn(collector);
        return i;
    }

private:
    // Saves the relations found, when asked to, and hands them in.
    void HandIn(Collector& collector) {
        if (save_ != nullptr) {
            FormatBatch(found_, base_, text_);
            std::lock_guard<std::mutex> lock(save_->mutex);
            save_->store->Save(text_);
            text_.clear();
        }
        collector.Add(found_);
    }

    const FactorBase& base_;
    SaveTo* save_;
    std::string text_;  // lines not yet saved
    BlockSieve sieve_;
    Polynomials polynomials_;
    TrialDivider divider_;
    Batch found_;  // the relations not yet handed in
};

// Tries the dependencies: X = product of the ys, Y = square root of the
// product of the values, gcd(X - Y, n).  The congruence of the first that
// splits n, or a zero factor.
SquareCongruence SquareRoots(const Wide& n, const FactorBase& base, const RelationList& relations) {
    // The primes of odd exponent in each relation: a parity per base prime,
    // flipped by every factor, then read (and cleared) along the factors, so
    // they come in the factors' order (the linear algebra takes any).
    // They go one relation after another into one list.
    std::vector<u32> odd, ends(relations.size());
    std::vector<std::uint8_t> parity(base.primes.size(), 0);
    for (std::size_t i = 0; i < relations.size(); ++i) {
        for (u32 p : relations.Factors(i)) parity[p] ^= 1;
        for (u32 p : relations.Factors(i)) {
            if (parity[p] != 0) odd.push_back(p);
            parity[p] = 0;
        }
        ends[i] = static_cast<u32>(odd.size());
    }
    const auto dependencies = FindDependencies(odd, ends, static_cast<u32>(base.primes.size()), kDependencies);
    std::vector<u32> exponent;
    return WithMontgomery(n, [&](const auto& m) {
        for (const auto& subset : dependencies) {
            auto x = m.One(), y = m.One();
            // The factors of Y are gathered in one word while their product
            // fits, and only each full word is multiplied in modulo n.
            u64 word = 1;
            const auto times = [&](u64 factor) {
                if (word > ~u64{0} / factor) {
                    y = m.Mul(y, m.FromWord(word));
                    word = 1;
                }
                word *= factor;
            };
            exponent.assign(base.primes.size(), 0);
            for (u32 i : subset) {
                for (const Wide& v : relations.Ys(i)) x = m.Mul(x, m.FromWide(v));
                for (u32 p : relations.Factors(i)) ++exponent[p];
                for (u64 large : relations.Larges(i)) times(large);
            }
            for (std::size_t p = 1; p < exponent.size(); ++p) {
                assert(exponent[p] % 2 == 0);
                for (u32 e = 0; e < exponent[p] / 2; ++e) times(base.primes[p]);
            }
            y = m.Mul(y, m.FromWord(word));
            const Wide g = Gcd(m.ToWide(m.Sub(x, y)), n);
            if (!(g == Wide(1)) && !(g == n) && !g.IsZero()) {
                return SquareCongruence{m.ToWide(x), m.ToWide(y), g, static_cast<std::uint32_t>(subset.size())};
            }
        }
        return SquareCongruence{};
    });
}

}  // namespace

u32 SiqsMultiplier(const Wide& n) { return ChooseMultiplier(n, OddPrimesBelow(kMultiplierPrimesBound)); }

Wide SiqsFactor(const Wide& n, int threads, Progress* progress, int attempt, SiqsShape shape, RelationStore* store,
                SquareCongruence* congruence) {
    const u32 k = SiqsMultiplier(n);
    const Wide kn = MultiplySmall(n, k);
    Parameters params = ChooseParameters(kn.Bits());
    if (shape.blocks > 0) params.blocks = shape.blocks;
    // Values of g on the interval are at most M (k n / 2)^(1/2); a value is
    // a candidate when its sieved logs leave at most a large prime and some
    // slack for the small primes that are not sieved.  Logs are scaled so
    // that the threshold is at most 100 and every sum stays below 256.
    const int m = params.blocks * kBlockBytes / 2;
    FactorBase base = BuildFactorBase(kn, k, params.base_size);
    if (shape.wide_values) {
        base.inverses.clear();
        base.quotient_limits.clear();
    }
    const u64 large_bound = static_cast<u64>(base.primes.back()) * params.large_prime_multiple;
    const double g_log2 = std::log2(static_cast<double>(m)) + kn.Bits() / 2.0 - 0.5;
    const bool double_large = kn.Bits() >= kDoubleLargeFromBits;
    const bool large_by_roots = shape.large_hits == SiqsShape::LargeHits::kBySize
                                    ? kn.Bits() >= kLargeByRootsFromBits
                                    : shape.large_hits == SiqsShape::LargeHits::kByRoots;
    const double large_log2 =
        std::log2(static_cast<double>(large_bound)) * (double_large ? kDoubleLargeLogs : 1.0);
    const double threshold_log2 = std::max(kMinThresholdBits, g_log2 - large_log2 - params.slack);
    const double log_scale = std::min(1.0, kMaxThreshold / threshold_log2);
    const auto threshold = static_cast<std::uint8_t>(std::lround(log_scale * threshold_log2));
    SetLogs(base, log_scale);
    const u32 f = static_cast<u32>(base.primes.size());

    const AChoice choice = ChooseAWindow(base, kn.Bits(), m);
    if (choice.s == 0) return Wide();  // too few usable primes for any A

    const u32 extra = std::clamp(f / kBasePerExtra, kMinExtraRelations, kExtraRelations);
    Collector collector(f + extra);
    std::atomic<std::uint64_t> next_index{static_cast<std::uint64_t>(attempt) << 40};
    SaveTo save{store, {}};
    LineCounts counts;  // of the lines read from the store as the sieve goes
    std::uint64_t share = 0, shares = 1;
    if (store != nullptr) {
        const std::optional<std::uint64_t> next =
            LoadSaved(*store, {n, k, f, large_bound}, kn, base, collector, next_index.load(), attempt == 0);
        if (!next) throw Stopped{};
        share = store->share();
        shares = std::max<std::uint64_t>(store->shares(), 1);
        // This sieve's As: the indices share + i shares from the first.
        next_index.store(*next + share);
    }
    std::atomic<bool> stop{false};
    const u32 hand_in_every = threads > 1 ? kPolynomialsPerHandIn : 1;
    if (shape.polynomials > 0) {
        SieveThread sieve(kn, base, choice, params.blocks, large_bound, double_large, large_by_roots, threshold);
        for (u32 left = shape.polynomials, repeats = 0; left > 0 && repeats < kTakenAsBeforeGivingUp;) {
            const u32 sieved = sieve.RunA(next_index.fetch_add(1), collector, 1, left);
            left -= sieved;
            repeats = sieved > 0 ? 0 : repeats + 1;
        }
        return Wide();
    }
    // Only the calling thread asks the progress (and reads the lines others
    // add to the store), within an A as well as after it.  A stop ends it
    // by Stopped; RunOnThreads then stops the others, which see it within
    // an A too, and throws Stopped again after the join.
    const auto work = [&](int thread) {
        SieveThread sieve(kn, base, choice, params.blocks, large_bound, double_large, large_by_roots, threshold,
                          store != nullptr ? &save : nullptr);
        const auto report = [&] {
            if (store != nullptr) ReadLines(*store, kn, base, collector, counts);
            PollStop(progress, collector.count(), f + extra);
        };
        const std::function<bool()> keep_going = [&] {
            if (thread == 0) report();
            return !stop.load();
        };
        u32 repeats = 0;  // As in a row that were all taken
        while (!collector.done().load() && !stop.load() && repeats < kTakenAsBeforeGivingUp) {
            repeats = sieve.RunA(next_index.fetch_add(shares), collector, hand_in_every, ~u32{0}, keep_going) > 0
                          ? 0
                          : repeats + 1;
            if (thread == 0) report();
        }
    };
    RunOnThreads(threads, stop, work);
    if (!collector.done().load()) return Wide();
    SquareCongruence found = SquareRoots(n, base, collector.TakeRelations());
    if (congruence != nullptr && !found.factor.IsZero()) *congruence = found;
    return found.factor;
}

}  // namespace veltrim::factor
