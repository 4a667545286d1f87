/*
 * Turns Report calls into a terminal line that is redrawn in place. Each report goes first to the
 * stop progress. Then, when there is a terminal, it is timed with the injected clock, kept silent
 * for the first second and redrawn at most every 200 ms. The pace fields restart whenever the
 * total changes or the count goes back, so the time left is measured over the current total only.
 * Finish erases a line that was drawn.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace veltrim::cli {
namespace {

constexpr std::chrono::seconds kQuietStart{1};             // work shorter than this shows no line
constexpr std::chrono::milliseconds kRedrawEvery{200};     // a steady line, not a flicker
constexpr const char* kEraseLine = "\r\x1b[K";             // back to column 1, clear to the end

}  // namespace

ProgressLine::ProgressLine(OutputStream* terminal, std::string label, Clock clock, Progress* stop, Units units)
    : terminal_(terminal), label_(std::move(label)), clock_(std::move(clock)), stop_(stop), units_(units) {}

std::string ProgressLine::FormatBytes(double bytes) {
    static const char* const kUnits[] = {"B", "kB", "MB", "GB", "TB"};
    int unit = 0;
    // Divides by 1000 until the value is below 1000 or the unit is TB. For example, 1500000 ends
    // at unit 2 and prints as "1.5 MB"; plain bytes show no decimal.
    while (bytes >= 1000 && unit < 4) {
        bytes /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
    return text;
}

std::string ProgressLine::FormatLeft(double seconds) { return FormatDuration(seconds) + " left"; }

double ProgressLine::SecondsLeft(double seconds, double done, double total, double half_seconds, double half_done) {
    double growth = 1;
    // g is log(done/half_done) / log(seconds/half_seconds), the exponent if done grows as t^g.
    // Without a usable earlier point the pace is taken as steady, with g = 1.
    if (half_seconds > 0 && half_done > 0 && seconds > half_seconds && done > half_done) {
        growth = std::clamp(std::log(done / half_done) / std::log(seconds / half_seconds), 1.0, kMaxGrowth);
    }
    // If done grows as c·t^g, the total is reached at seconds·(total/done)^(1/g), minus the time
    // already spent. For example, 100 of 400 after 10 s with g = 2 gives 10·(2−1) = 10 s left.
    return seconds * (std::pow(total / done, 1 / growth) - 1);
}

std::string ProgressLine::FormatDuration(double seconds) {
    // Rounds to whole seconds, then to the nearest minute from one minute up. For example, 89.6 s
    // becomes 90, and (90+30)/60 gives 2 min.
    const auto whole = static_cast<std::uint64_t>(seconds + 0.5);
    std::string text = "about ";
    if (whole < 60) {
        text += std::to_string(whole) + " s";
    } else if (whole < 3600) {
        text += std::to_string((whole + 30) / 60) + " min";
    } else {
        const std::uint64_t minutes = (whole + 30) / 60;
        text += std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
    }
    return text;
}

std::string ProgressLine::FormatCount(double count) {
    std::string text = FormatBytes(count);
    text.pop_back();  // the "B" of bytes: "12.3 k", "950 "
    if (text.back() == ' ') text.pop_back();
    return text;
}

bool ProgressLine::Report(std::uint64_t done, std::uint64_t total) {
    // A stop answer is passed on before anything is drawn, even when there is no terminal.
    if (!KeepGoing(stop_, done, total)) return false;
    if (terminal_ == nullptr) return true;
    const auto now = clock_();
    // A new total, or a count lower than where the pace started, begins a fresh pace measurement.
    if (total != pace_total_ || done < pace_done_) {
        pace_total_ = total;
        pace_done_ = done;
        pace_start_ = now;
        pace_history_.clear();
    }
    // The first report only fixes the start time, because no rate can be computed yet.
    if (!started_) {
        started_ = true;
        start_ = now;
        return true;
    }
    if (now - start_ < kQuietStart || (drawn_ && now - last_drawn_ < kRedrawEvery)) return true;
    last_drawn_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const auto format = units_ == Units::kBytes ? FormatBytes : FormatCount;
    std::string line = kEraseLine + label_ + ": " + format(static_cast<double>(done));
    if (total != 0) {
        line += " of " + format(static_cast<double>(total));
        // A whole percentage rounded down: 1 of 3 shows 33%.
        line += " (" + std::to_string(done * 100 / total) + "%)";
    }
    line += ", " + format(static_cast<double>(done) / seconds) + "/s";
    // done > pace_done_ keeps count above zero for SecondsLeft. The point at half the time always
    // exists, because the entry just appended has since ≥ since/2.
    if (units_ == Units::kCount && total > done && done > pace_done_) {
        const double since = std::chrono::duration<double>(now - pace_start_).count();
        const auto count = static_cast<double>(done - pace_done_);
        pace_history_.emplace_back(since, count);
        // The count at about half the time: the first drawn from then on.
        const auto half = std::lower_bound(pace_history_.begin(), pace_history_.end(), since / 2,
                                           [](const std::pair<double, double>& at, double t) { return at.first < t; });
        line += ", " + FormatLeft(SecondsLeft(since, count, static_cast<double>(total - pace_done_), half->first,
                                              half->second));
    }
    *terminal_ << line;
    // Flushed at once because the line ends without a newline.
    terminal_->Flush();
    return true;
}

void ProgressLine::Finish() {
    if (drawn_) {
        *terminal_ << kEraseLine;
        terminal_->Flush();
    }
    drawn_ = false;
}

}  // namespace veltrim::cli
