#include "factor/expected_time.h"

#include <algorithm>

#include "factor/factorize.h"

namespace veltrim::factor {
namespace {

// The number of threads' speed against one: each thread past the first adds
// what the second adds on the measured machine.
double Speed(int threads) { return 1 + (kOneThreadFactor - 1) * (std::max(threads, 1) - 1); }

}  // namespace

int EstimatedThreads(int asked) { return asked > 0 ? std::min(asked, Processors()) : Processors(); }

double ExpectedSeconds(int digits, int threads) {
    // Six points: fitted afresh each time, for less than a microsecond.
    const double seconds = PredictSeconds(FitBreakTime(kMeasuredFactorTimes), std::max(digits, 20));
    return seconds * Speed(kMeasuredThreads) / Speed(threads);
}

}  // namespace veltrim::factor
