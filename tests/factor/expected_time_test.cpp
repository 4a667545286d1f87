// The expected time of a factorisation: near the timings it is fitted
// through, growing with the digits, and shared out among threads.
#include "factor/expected_time.h"

#include <gtest/gtest.h>

namespace veltrim::factor {
namespace {

TEST(ExpectedTimeTest, FollowsTheMeasuredTimesAndGrows) {
    // Within a factor of 1.5 of each timing the curve is fitted through.
    for (const BreakTimePoint& point : kMeasuredFactorTimes) {
        const double expected = ExpectedSeconds(static_cast<int>(point.digits), kMeasuredThreads);
        EXPECT_GT(expected, point.seconds / 1.5) << point.digits;
        EXPECT_LT(expected, point.seconds * 1.5) << point.digits;
    }
    double before = 0;
    for (int digits = 1; digits <= 120; ++digits) {
        const double expected = ExpectedSeconds(digits, 2);
        EXPECT_GE(expected, before) << digits;
        before = expected;
    }
    EXPECT_LT(ExpectedSeconds(55, 2), 1);  // the small ones are instant
    EXPECT_LT(ExpectedSeconds(1, 1), 0.01);
    EXPECT_GT(ExpectedSeconds(120, 2), 3600);
}

TEST(ExpectedTimeTest, ThreadsShareTheWork) {
    const double two = ExpectedSeconds(90, 2);
    EXPECT_NEAR(ExpectedSeconds(90, 1) / two, kOneThreadFactor, 1e-9);
    EXPECT_LT(ExpectedSeconds(90, 4), two * 0.6);
    EXPECT_EQ(ExpectedSeconds(90, 0), ExpectedSeconds(90, 1));  // no thread counts as one
}

}  // namespace
}  // namespace veltrim::factor
