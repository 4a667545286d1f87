// The factoring's threads: the sieve's helper threads on a number above the
// size that one thread sieves alone, the elliptic curves shared among
// threads before the sieve of a larger number, and an exception in any
// thread (a stop among them), which ends the method on its calling thread
// after every thread has returned.  ThreadSanitizer runs these (label
// `threads`).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "factor/ecm.h"
#include "factor/factorize.h"
#include "factor/rho.h"
#include "factor/siqs.h"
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

Wide Parse(const std::string& written) { return FromDigits(ReverseText(written)); }

class StopAfter final : public Progress {
public:
    explicit StopAfter(int answers) : answers_(answers) {}
    bool Report(std::uint64_t, std::uint64_t) override { return --answers_ > 0; }
    int answers() const { return answers_; }

private:
    int answers_;
};

// Each method ends by Stopped at the report that asks it to, whether it runs
// on one thread or shares its work with helpers, which then end too.
TEST(FactorMethodsTest, StopWhenTheProgressSaysSo) {
    const Wide n = Multiply(Parse("658127149329404330076972643"), Parse("986529144763005571802617183"));
    const Wide n38 = Parse("21000000000000000298000000000000000481");  // two 19-digit primes
    struct Row {
        const char* method;
        std::function<Wide(Progress*)> run;
    };
    const Row rows[] = {
        {"rho", [&](Progress* p) { return RhoFactor(n38, ~std::uint64_t{0}, 0, p); }},
        {"elliptic curves, 1 thread", [&](Progress* p) { return EcmFactor(n, 2000, 40, 1, p); }},
        {"elliptic curves, 3 threads", [&](Progress* p) { return EcmFactor(n, 2000, 40, 3, p); }},
        {"sieve, 1 thread", [&](Progress* p) { return SiqsFactor(n, 1, p); }},
        {"sieve, 2 threads", [&](Progress* p) { return SiqsFactor(n, 2, p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        StopAfter stop(3);
        EXPECT_THROW(row.run(&stop), Stopped);
        EXPECT_EQ(stop.answers(), 0);  // asked exactly up to the stop
    }
}

}  // namespace
}  // namespace veltrim::factor
