// The progress of long work as one line on a terminal, redrawn in place:
// units done (bytes, or a plain count of steps), the total where known, and
// the rate; for a count with a total, the time left at the pace since that
// total was first reported (a factoring reports steps, then relations found
// of those needed, some of them read from a saved run).  A pace that grows
// is allowed for: the sieve's relations come faster and faster as the
// cycles of its partial ones close, so the count is taken to grow as a
// power of the time, the power measured over the later half of it.  It stays hidden for the
// first second, so short work prints nothing.  It also passes a request to
// stop (an interrupt) on to the work.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "arith/progress.h"
#include "cli/streams.h"

namespace veltrim::cli {

class ProgressLine : public Progress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    enum class Units { kBytes, kCount };

    // Draws on `terminal` when it is not null; `stop`, when not null, is
    // passed every report first and ends the work once it answers false.
    ProgressLine(OutputStream* terminal, std::string label, Clock clock, Progress* stop, Units units = Units::kBytes);

    bool Report(std::uint64_t done, std::uint64_t total) override;

    // Erases the line, if one was drawn, so that what follows starts clean.
    void Finish();

    // "1.5 MB" and the like: the byte count in units of 1000.
    static std::string FormatBytes(double bytes);
    // "12.3 k" and the like: a count in units of 1000.
    static std::string FormatCount(double count);
    // The seconds left when `done` of `total` have come in `seconds`, and
    // `half_done` had come in `half_seconds` (about half of them): the
    // count taken as growing as t^g, g measured between the two and kept
    // from 1 (a steady pace) to kMaxGrowth.
    static double SecondsLeft(double seconds, double done, double total, double half_seconds, double half_done);
    static constexpr double kMaxGrowth = 4;

    // "about 40 s", "about 12 min", "about 3 h 20 min".
    static std::string FormatDuration(double seconds);
    // The same with " left".
    static std::string FormatLeft(double seconds);

private:
    OutputStream* terminal_;
    std::string label_;
    Clock clock_;
    Progress* stop_;
    Units units_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_drawn_;
    bool started_ = false;
    bool drawn_ = false;
    // Where the pace of the current total is measured from, and the
    // count since then at each line drawn (seconds from there, count).
    std::uint64_t pace_total_ = 0, pace_done_ = 0;
    std::chrono::steady_clock::time_point pace_start_;
    std::vector<std::pair<double, double>> pace_history_;
};

}  // namespace veltrim::cli
