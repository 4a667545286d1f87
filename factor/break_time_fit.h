// How long breaking a key takes as its modulus grows: a curve fitted
// through break times measured on this machine, and carried on to moduli far
// beyond what can be measured (120, 155, 309 and 617 digits: 399, 512, 1024
// and 2048 bits).
//
// The model is the running time of the quadratic sieve, which splits every
// key modulus beyond a few dozen digits:
//
//     t(D) = a * exp(c * sqrt(ln n * ln ln n)),   ln n = D * ln 10,
//
// for a modulus of D digits.  a (seconds) and c are fitted by least squares
// on ln t, where the model is a straight line in x = sqrt(ln n ln ln n);
// the theory gives c = 1, and the fitted c takes in what the theory leaves
// out at these sizes.  An exponential in D alone would grow faster than any
// sieve does and put the large moduli's times far too high.
#pragma once

#include <span>
#include <vector>

#include "factor/factorize.h"

namespace veltrim::factor {

struct BreakTimePoint {
    double digits = 0;   // D, the modulus's decimal digits
    double seconds = 0;  // the time one break took
};

enum class FitProblem {
    kNone,
    kTooFewPoints,    // fewer than two points of different sizes
    kNotPositive,     // a point with digits or seconds not above 0
    kNotGrowing,      // the fitted c is not above 0: the points fall as the moduli grow
};

// The fitted formula as data: t(D) = a * exp(c * x(D)).
struct BreakTimeFit {
    FitProblem problem = FitProblem::kNone;
    double a = 0;  // seconds
    double c = 0;
    // The root mean square of ln(measured / fitted) over the points: 0.1
    // means the curve is off by about 10% on average.
    double log_error = 0;
};

// x(D) = sqrt(ln n * ln ln n) for a modulus of D digits (D > 0).
double SieveSize(double digits);

// Fits the model through the points.  A fit with a problem other than
// kNone still carries a and c where they could be computed (kNotGrowing).
BreakTimeFit FitBreakTime(std::span<const BreakTimePoint> points);

// t(D) by the fit.
double PredictSeconds(const BreakTimeFit& fit, double digits);

// The digit counts the chart carries the curve on to: the largest the
// factoring takes, and moduli of 512, 1024 and 2048 bits.
inline constexpr double kExtrapolatedDigits[] = {kMaxFactorDigits, 155, 309, 617};

// The fit's times at kExtrapolatedDigits, in that order.
std::vector<BreakTimePoint> Extrapolate(const BreakTimeFit& fit);

}  // namespace veltrim::factor
