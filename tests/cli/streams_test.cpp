// The descriptor streams keep the order of what is written, however the
// pieces fall around their buffer, and report a descriptor that fails.
#include "cli/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "cli_fixture.h"

namespace veltrim::cli {
namespace {

class StreamsTest : public CliTest {};

TEST_F(StreamsTest, SmallAndLargePiecesArriveInOrder) {
    const int fd = ::open(Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::string expected;
    {
        DescriptorOutput out(fd);
        for (const std::size_t size : {1, 5000, 5000, 100000, 3, 8192, 1}) {
            const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
            out << piece << 42;
            expected += piece + "42";
        }
        EXPECT_TRUE(out.Flush());
        out << "left for the end";  // flushed when the stream goes
        expected += "left for the end";
    }
    ::close(fd);
    EXPECT_EQ(ReadFile("out"), expected);
}

TEST_F(StreamsTest, AFailedWriteIsReportedAndEndsTheOutput) {
    DescriptorOutput out(-1);
    out << "lost";
    EXPECT_FALSE(out.Flush());
    EXPECT_FALSE(out.good());

    DescriptorInput in(-1);
    char buffer[4];
    EXPECT_EQ(in.Read(buffer), std::nullopt);
}

}  // namespace
}  // namespace veltrim::cli
