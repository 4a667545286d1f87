// The progress line on a fake clock: hidden for the first second, then
// redrawn in place at a steady pace, erased at the end.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "cli/interrupts.h"

namespace veltrim::cli {
namespace {

using std::chrono::milliseconds;

class ProgressLineTest : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point now_{};
    StringOutput terminal_;
    ProgressLine::Clock clock_ = [this] { return now_; };
};

TEST_F(ProgressLineTest, DrawsAfterTheFirstSecondAndErasesAtTheEnd) {
    ProgressLine line(&terminal_, "encrypt", clock_, nullptr);
    EXPECT_TRUE(line.Report(0, 3000000));
    now_ += milliseconds(900);
    EXPECT_TRUE(line.Report(900000, 3000000));
    EXPECT_EQ(terminal_.str(), "");  // short work shows nothing
    now_ += milliseconds(600);
    EXPECT_TRUE(line.Report(1500000, 3000000));
    const std::string first_draw = "\r\x1b[Kencrypt: 1.5 MB of 3.0 MB (50%), 1.0 MB/s";
    EXPECT_EQ(terminal_.str(), first_draw);
    now_ += milliseconds(100);  // too soon to draw again
    EXPECT_TRUE(line.Report(1600000, 3000000));
    EXPECT_EQ(terminal_.str(), first_draw);
    now_ += milliseconds(100);
    terminal_.clear();
    line.Report(3400000, 0);  // total unknown (standard input)
    EXPECT_EQ(terminal_.str(), "\r\x1b[Kencrypt: 3.4 MB, 2.0 MB/s");
    terminal_.clear();
    line.Finish();
    EXPECT_EQ(terminal_.str(), "\r\x1b[K");
}

// A count with a total shows the time left at the pace since that total
// came: the relations read from a saved run, reported at once, and the
// steps of work before, with another total, do not count.
TEST_F(ProgressLineTest, CountsShowTheTimeLeft) {
    ProgressLine line(&terminal_, "factor", clock_, nullptr, ProgressLine::Units::kCount);
    EXPECT_TRUE(line.Report(0, 0));
    now_ += milliseconds(2000);
    EXPECT_TRUE(line.Report(5000, 100));  // before the sieve: steps
    EXPECT_TRUE(line.Report(400, 1000));  // relations: 400 resumed
    now_ += milliseconds(2000);
    terminal_.clear();
    EXPECT_TRUE(line.Report(500, 1000));  // 100 in 2 s: 500 more in 10 s
    EXPECT_EQ(terminal_.str(), "\r\x1b[Kfactor: 500 of 1.0 k (50%), 125/s, about 10 s left");
    EXPECT_EQ(ProgressLine::FormatLeft(59.4), "about 59 s left");
    // A count that grows as the square of the time: at 10 s, 100 of 400
    // means 10 s more, not the 30 s of the pace so far.
    EXPECT_NEAR(ProgressLine::SecondsLeft(10, 100, 400, 5, 25), 10, 1e-9);
    EXPECT_NEAR(ProgressLine::SecondsLeft(10, 100, 400, 0, 0), 30, 1e-9);   // nothing to compare with yet
    EXPECT_NEAR(ProgressLine::SecondsLeft(10, 100, 400, 5, 80), 30, 1e-9);  // slowing: the pace so far
    EXPECT_NEAR(ProgressLine::SecondsLeft(10, 100, 1600, 5, 1), 10, 1e-9);  // at most as the fourth power
    EXPECT_EQ(ProgressLine::FormatLeft(150), "about 3 min left");
    EXPECT_EQ(ProgressLine::FormatLeft(3 * 3600 + 20 * 60 + 10), "about 3 h 20 min left");
}

// The sieve's relations come faster as it goes: a count that grows as the
// square of the time is seen to, from the lines drawn at half the time.
TEST_F(ProgressLineTest, AGrowingCountIsAllowedFor) {
    ProgressLine line(&terminal_, "factor", clock_, nullptr, ProgressLine::Units::kCount);
    for (std::uint64_t t = 0; t <= 10; ++t) {
        terminal_.clear();
        EXPECT_TRUE(line.Report(t * t, 400));
        now_ += std::chrono::seconds(1);
    }
    EXPECT_EQ(terminal_.str(), "\r\x1b[Kfactor: 100 of 400 (25%), 10/s, about 10 s left");
}

TEST_F(ProgressLineTest, WithoutATerminalOnlyPassesTheStopOn) {
    std::atomic<bool> stop{false};
    InterruptFlag interrupt(&stop);
    ProgressLine line(nullptr, "decrypt", clock_, &interrupt);
    now_ += milliseconds(5000);
    EXPECT_TRUE(line.Report(1, 2));
    stop = true;
    EXPECT_FALSE(line.Report(2, 2));
    line.Finish();
}

TEST(ProgressLineFormat, BytesInUnitsOfAThousand) {
    EXPECT_EQ(ProgressLine::FormatBytes(0), "0 B");
    EXPECT_EQ(ProgressLine::FormatBytes(999), "999 B");
    EXPECT_EQ(ProgressLine::FormatBytes(1000), "1.0 kB");
    EXPECT_EQ(ProgressLine::FormatBytes(1250000000), "1.2 GB");
}

}  // namespace
}  // namespace veltrim::cli
