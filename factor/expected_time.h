// How long factoring a number is expected to take, before it starts: the
// break-time curve (break_time_fit.h) fitted through whole factorisations
// of hard numbers (products of two primes of about the same size) timed on
// a 2-core machine with both threads, and scaled for the threads used.
// Numbers with a small factor split much sooner; the estimate is for the
// hardest number of its size.
#pragma once

#include "factor/break_time_fit.h"

namespace veltrim::factor {

// The timings the estimate is fitted through: whole processes on the
// 2-core machine, two threads, balanced semiprimes.
inline constexpr BreakTimePoint kMeasuredFactorTimes[] = {
    {60, 0.5}, {66, 2.6}, {70, 7}, {80, 35}, {90, 338}, {99, 2203},
};
inline constexpr int kMeasuredThreads = 2;

// One thread takes about this many times as long as the two measured.
inline constexpr double kOneThreadFactor = 1.9;

// Work expected to take at least this long is announced before it starts,
// so that the user may choose not to wait.
inline constexpr double kAnnouncedFromSeconds = 60;

// The seconds a hard number of `digits` digits is expected to take with
// `threads` threads on a machine like the one measured; `threads` is the
// count that really runs (no more than the processors, which gain nothing
// beyond).  Below 20 digits, where no sieve runs, the time of 20 digits.
double ExpectedSeconds(int digits, int threads);

// The threads an estimate counts for a factorisation asked to run on
// `asked` (0: one per processor): no more than the processors.
int EstimatedThreads(int asked);

}  // namespace veltrim::factor
