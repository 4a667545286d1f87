// The factoring's threads: the sieve's helper threads on a number above the
// size that one thread sieves alone, the elliptic curves shared among
// threads before the sieve of a larger number, and an exception in any
// thread, which ends the method on its calling thread after every thread has
// returned.  ThreadSanitizer runs these (label `threads`).
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "factor/factorize.h"
#include "factor/threads.h"

namespace veltrim::factor {
namespace {

TEST(FactorThreadsTest, SeveralThreadsGiveTheFactorsAndTheMethodOfOne) {
    struct Row {
        std::string n, smaller, larger;
        FactorMethod method;  // that of the smaller prime
        int threads;
    };
    const Row rows[] = {
        // 117 bits, two 18-digit primes: the sieve, with a helper thread.
        {"86329148525670481518285502973273861", "161617962730461119", "534155653661135419",
         FactorMethod::kQuadraticSieve, 2},
        // 203 bits with a 12-digit prime: the curves, each thread its share;
        // the factor is that of the first curve to find one, as on one thread.
        {"10000000000300000000000000000000000000000000000015100000000453", "100000000003",
         "100000000000000000000000000000000000000000000000151", FactorMethod::kEllipticCurve, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n + " on " + std::to_string(row.threads) + " threads");
        const Factorization f = Factorize(ReverseText(row.n), FactorOptions{.threads = row.threads});
        ASSERT_EQ(f.factors.size(), 2u);
        EXPECT_EQ(ReverseText(f.factors[0].prime), row.smaller);
        EXPECT_EQ(f.factors[0].method, row.method);
        EXPECT_EQ(ReverseText(f.factors[1].prime), row.larger);
    }
}

TEST(RunOnThreadsTest, AnExceptionInAnyThreadReachesTheCaller) {
    for (int thrower : {0, 1, 2}) {
        SCOPED_TRACE(thrower);
        std::atomic<bool> stop{false};
        std::atomic<int> returned{0};
        // The others run until they see the stop the throw sets.
        const auto work = [&](int thread) {
            if (thread == thrower) throw std::runtime_error("out of room");
            while (!stop.load()) {
            }
            returned.fetch_add(1);
        };
        EXPECT_THROW(RunOnThreads(3, stop, work), std::runtime_error);
        EXPECT_TRUE(stop.load());
        EXPECT_EQ(returned.load(), 2);
    }
}

}  // namespace
}  // namespace veltrim::factor
