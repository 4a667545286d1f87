// The break-time curve: fitted through fixed points, carried on to large
// moduli, and refused for points that cannot make a curve.
#include "factor/break_time_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrim::factor {
namespace {

// x(D) by hand for D = 40: ln n = 92.1034, ln ln n = 4.52291, x = sqrt(416.575).
TEST(BreakTimeFitTest, SieveSizeOfAFortyDigitModulus) { EXPECT_NEAR(SieveSize(40), 20.4102, 1e-4); }

// Points made by the model itself give its a and c back, and the curve
// through them carries on to the same times the model gives.
TEST(BreakTimeFitTest, PointsOnTheCurveGiveItBack) {
    const double a = 2.5e-7, c = 0.95;
    std::vector<BreakTimePoint> points;
    for (double digits : {20.0, 30.0, 40.0, 50.0, 60.0}) points.push_back({digits, a * std::exp(c * SieveSize(digits))});
    const BreakTimeFit fit = FitBreakTime(points);
    ASSERT_EQ(fit.problem, FitProblem::kNone);
    EXPECT_NEAR(fit.a / a, 1, 1e-9);
    EXPECT_NEAR(fit.c, c, 1e-9);
    EXPECT_NEAR(fit.log_error, 0, 1e-9);
    const std::vector<BreakTimePoint> far = Extrapolate(fit);
    ASSERT_EQ(far.size(), 4u);
    for (std::size_t i = 0; i < far.size(); ++i) {
        EXPECT_EQ(far[i].digits, kExtrapolatedDigits[i]);
        EXPECT_NEAR(far[i].seconds / (a * std::exp(c * SieveSize(far[i].digits))), 1, 1e-9);
        if (i > 0) {
            EXPECT_GT(far[i].seconds, far[i - 1].seconds);
        }
    }
}

// Measured points scatter: the fit goes between them, and its error is the
// scatter's size (here each point off by a factor e^0.2 one way or the other).
TEST(BreakTimeFitTest, ScatteredPointsGiveTheirScatter) {
    const double a = 1e-6, c = 0.8;
    std::vector<BreakTimePoint> points;
    int sign = 1;
    for (double digits : {24.0, 32.0, 40.0, 48.0, 56.0, 64.0}) {
        points.push_back({digits, a * std::exp(c * SieveSize(digits) + 0.2 * sign)});
        sign = -sign;
    }
    const BreakTimeFit fit = FitBreakTime(points);
    ASSERT_EQ(fit.problem, FitProblem::kNone);
    EXPECT_NEAR(fit.c, c, 0.05);
    EXPECT_NEAR(fit.log_error, 0.2, 0.02);
}

TEST(BreakTimeFitTest, PointsThatMakeNoCurve) {
    const struct {
        std::vector<BreakTimePoint> points;
        FitProblem problem;
    } rows[] = {
        {{}, FitProblem::kTooFewPoints},
        {{{30, 0.1}}, FitProblem::kTooFewPoints},
        {{{30, 0.1}, {30, 0.2}}, FitProblem::kTooFewPoints},  // one size only
        {{{30, 0.1}, {40, 0}}, FitProblem::kNotPositive},
        {{{0, 0.1}, {40, 0.2}}, FitProblem::kNotPositive},
        {{{30, 0.5}, {40, 0.2}}, FitProblem::kNotGrowing},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FitBreakTime(row.points).problem, row.problem) << row.points.size() << " points";
    }
}

}  // namespace
}  // namespace veltrim::factor
