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
