// ParallelFor on a thread set, on threads started per pass, and nested:
// every piece of the range is done exactly once, cut on the grain, whatever
// the thread count against the pieces.  And the calculator's operations on
// numbers large enough that each of their stages shares its work out.
// ThreadSanitizer runs these (label `threads`).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "arith/calculator.h"
#include "arith/parallel.h"

namespace veltrim::arith {
namespace {

// Runs ParallelFor over [0, count) and checks that each index was done once
// and every piece but the last starts and ends on the grain.
void ExpectEachIndexOnce(Threads threads, std::size_t count, std::size_t grain) {
    std::vector<std::atomic<int>> done(count);
    std::atomic<bool> off_grain{false};
    ParallelFor(threads, count, grain, [&](std::size_t first, std::size_t last) {
        if (first % grain != 0 || (last != count && last % grain != 0) || first >= last) off_grain = true;
        for (std::size_t i = first; i < last; ++i) done[i].fetch_add(1);
    });
    EXPECT_FALSE(off_grain);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(done[i].load(), 1) << "index " << i;
}

TEST(Parallel, EveryPieceOnceOnASetAndWithout) {
    struct Row {
        unsigned set_threads;  // 0: no set, threads started per pass
        unsigned threads;      // asked of ParallelFor
        std::size_t count, grain;
    };
    const Row rows[] = {
        {2, 2, 0, 1},       // nothing to do
        {2, 2, 1, 1},       // one piece: the caller alone
        {1, 1, 1000, 3},    // a set of one thread: the caller does it all
        {2, 2, 7, 1},       // fewer pieces than threads take
        {2, 2, 1000, 3},    // many pieces a thread, the last one short
        {3, 3, 100000, 64},
        {2, 5, 1000, 1},    // more threads asked than the set has
        {5, 5, 17, 1},      // more threads than this machine may have cores
        {0, 1, 10, 1},
        {0, 3, 1000, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "set of " << row.set_threads << ", " << row.threads << " threads, "
                                        << row.count << " by " << row.grain);
        if (row.set_threads == 0) {
            ExpectEachIndexOnce(Threads{row.threads}, row.count, row.grain);
            continue;
        }
        ThreadSet set(row.set_threads);
        // The same set pass after pass, as an operation uses it.
        for (int pass = 0; pass < 50; ++pass) ExpectEachIndexOnce(Threads{row.threads, &set}, row.count, row.grain);
    }
}

// The helpers of a set take pieces: a body that waits for a second thread
// sees one come (it would wait for ever on the caller alone).
TEST(Parallel, SetHelpersTakePieces) {
    ThreadSet set(2);
    for (int pass = 0; pass < 20; ++pass) {
        std::mutex m;
        std::set<std::thread::id> seen;
        std::atomic<int> arrived{0};
        ParallelFor(Threads{2, &set}, 2, 1, [&](std::size_t, std::size_t) {
            {
                std::lock_guard<std::mutex> lock(m);
                seen.insert(std::this_thread::get_id());
            }
            arrived.fetch_add(1);
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (arrived.load() < 2 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        });
        ASSERT_EQ(seen.size(), 2u) << "pass " << pass;
    }
}

// A pass asked for from inside a pass of the same set (the set is busy)
// runs on threads of its own; every inner and outer piece once.
TEST(Parallel, NestedPassOnTheSameSet) {
    ThreadSet set(2);
    const Threads threads{2, &set};
    constexpr std::size_t kOuter = 8, kInner = 100;
    std::vector<std::atomic<int>> done(kOuter * kInner);
    ParallelFor(threads, kOuter, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t o = first; o < last; ++o) {
            ParallelFor(threads, kInner, 1, [&](std::size_t a, std::size_t b) {
                for (std::size_t i = a; i < b; ++i) done[o * kInner + i].fetch_add(1);
            });
        }
    });
    for (std::size_t i = 0; i < done.size(); ++i) ASSERT_EQ(done[i].load(), 1) << "index " << i;
}

// A set whose threads never ran a pass, and one asked for none, go quietly.
TEST(Parallel, SetUnusedOrWithoutHelpers) {
    { ThreadSet unused(4); }
    ThreadSet set(3);
    int calls = 0;
    int* const counter = &calls;
    const auto task = [](const void* context) { ++**static_cast<int* const*>(context); };
    ASSERT_TRUE(set.Run(0, task, &counter));
    EXPECT_EQ(calls, 1);  // the caller alone
}

// A product and a division read from text in parts, the product's transform
// in passes on the set with its first two primes apart, the division by
// Newton's reciprocal with its passes over whole divisors in parts, and the
// product written in parts: on two threads as on one.
TEST(Parallel, CalculationsPastEveryCutoffMatchOneThread) {
    std::mt19937_64 engine(7);
    const auto digits = [&engine](std::size_t n) {
        std::string s(n, '0');
        for (char& c : s) c = static_cast<char>('0' + engine() % 10);
        s[0] = '9';
        return s;
    };
    const std::string a = digits(1'300'000), b = digits(300'000);  // 144445 and 33334 limbs
    for (const CalcOperation op : {CalcOperation::kProduct, CalcOperation::kDivision}) {
        SCOPED_TRACE(op == CalcOperation::kProduct ? "product" : "division");
        const CalcOutcome alone = Calculate(op, a, b, 1);
        const CalcOutcome shared = Calculate(op, a, b, 2);
        ASSERT_EQ(shared.error, CalcError::kNone);
        EXPECT_EQ(shared.result, alone.result);
        EXPECT_EQ(shared.remainder, alone.remainder);
    }
}

}  // namespace
}  // namespace veltrim::arith
