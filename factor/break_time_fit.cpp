/*
 * Fits t = a·exp(c·x) to measured break times, where x = sqrt(ln n · ln ln n) for a number n of
 * the given digit count. The fit is a least-squares line of ln t against x. PredictSeconds and
 * Extrapolate then evaluate the fitted curve at other sizes.
 */
#include "factor/break_time_fit.h"

#include <cmath>

namespace veltrim::factor {

double SieveSize(double digits) {
    const double ln_n = digits * std::log(10.0);
    // For 2 digits: ln n = 4.605, ln ln n = 1.527, x = sqrt(7.032) = 2.652.
    return std::sqrt(ln_n * std::log(ln_n));
}

BreakTimeFit FitBreakTime(std::span<const BreakTimePoint> points) {
    BreakTimeFit fit;
    for (const BreakTimePoint& p : points) {
        // Below 2 digits ln ln n is not positive and x is not defined.
        if (!(p.digits >= 2) || !(p.seconds > 0)) {
            fit.problem = FitProblem::kNotPositive;
            return fit;
        }
    }
    if (points.size() < 2) {
        fit.problem = FitProblem::kTooFewPoints;
        return fit;
    }
    // Least squares of y = ln t on x: slope c, intercept ln a.
    const double count = static_cast<double>(points.size());
    double mean_x = 0, mean_y = 0;
    for (const BreakTimePoint& p : points) {
        mean_x += SieveSize(p.digits) / count;
        mean_y += std::log(p.seconds) / count;
    }
    double sxx = 0, sxy = 0;
    for (const BreakTimePoint& p : points) {
        const double dx = SieveSize(p.digits) - mean_x;
        sxx += dx * dx;
        sxy += dx * (std::log(p.seconds) - mean_y);
    }
    // sxx is near zero only when all points have the same digit count, so no slope can be found.
    if (!(sxx > 1e-12)) {  // every point of one size
        fit.problem = FitProblem::kTooFewPoints;
        return fit;
    }
    fit.c = sxy / sxx;
    // The line passes through the means, which gives ln a = mean_y − c·mean_x.
    fit.a = std::exp(mean_y - fit.c * mean_x);
    double squares = 0;
    for (const BreakTimePoint& p : points) {
        const double r = std::log(p.seconds) - std::log(fit.a) - fit.c * SieveSize(p.digits);
        squares += r * r;
    }
    // The root-mean-square residual in ln t.
    fit.log_error = std::sqrt(squares / count);
    // a and c are still filled in when the slope is not positive, so the caller must check problem
    // before using them.
    if (!(fit.c > 0)) fit.problem = FitProblem::kNotGrowing;
    return fit;
}

double PredictSeconds(const BreakTimeFit& fit, double digits) { return fit.a * std::exp(fit.c * SieveSize(digits)); }

std::vector<BreakTimePoint> Extrapolate(const BreakTimeFit& fit) {
    std::vector<BreakTimePoint> points;
    for (double digits : kExtrapolatedDigits) points.push_back({digits, PredictSeconds(fit, digits)});
    return points;
}

}  // namespace veltrim::factor
