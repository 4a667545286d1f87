// Input files are read whole, refused past their limit, stopped between
// slices when asked, and fail with the system's reason.
#include "fileio/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/answering_progress.h"
#include "tests/support/folder_test.h"

namespace veltrim::fileio {
namespace {

class InputFileTest : public test::FolderTest {
protected:
    // Makes a FIFO `name` and writes `bytes` into it from a thread of its
    // own once a reader opens it; join the thread after reading.
    std::thread Fifo(const std::string& name, std::string bytes) const {
        EXPECT_EQ(mkfifo(Path(name).c_str(), 0600), 0);
        return std::thread([path = Path(name), bytes = std::move(bytes)] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            for (std::size_t done = 0; done < bytes.size();) {
                const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (put <= 0) break;
                done += std::size_t(put);
            }
            ::close(fd);
        });
    }
};

// Sizes around the limit, for a regular file and for a FIFO, whose size is
// only known once it has been read.  The FIFO's bytes fit in its pipe, so
// its writer never waits on a reader that has given up.
TEST_F(InputFileTest, ReadsWholeFilesUpToTheirLimit) {
    struct Row {
        std::size_t bytes;
        std::uint64_t limit;
        ReadStatus status;
    };
    const Row rows[] = {
        {0, 0, ReadStatus::kDone},       {1, 0, ReadStatus::kTooLarge},     {1000, 1000, ReadStatus::kDone},
        {1000, 999, ReadStatus::kTooLarge}, {70000, 70000, ReadStatus::kDone}, {70000, 1000, ReadStatus::kTooLarge},
    };
    for (const bool fifo : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE((fifo ? "FIFO of " : "file of ") + std::to_string(row.bytes) + " bytes, limit " +
                         std::to_string(row.limit));
            std::string content(row.bytes, '\0');
            for (std::size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 + i / 251);
            const std::string name = (fifo ? "fifo" : "file") + std::to_string(row.bytes) + "-" + std::to_string(row.limit);
            std::thread writer;
            if (fifo) {
                if (row.bytes > 65536 && row.status == ReadStatus::kTooLarge) continue;  // would fill the pipe
                writer = Fifo(name, content);
            } else {
                WriteFile(name, content);
            }
            const WholeFile whole = ReadWholeFile(Path(name), row.limit);
            if (writer.joinable()) writer.join();
            EXPECT_EQ(whole.status, row.status);
            EXPECT_EQ(whole.bytes, row.status == ReadStatus::kDone ? content : std::string());
        }
    }
}

TEST_F(InputFileTest, FailuresGiveTheSystemsReason) {
    EXPECT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    for (const auto& [name, error_number] : {std::pair{"missing", ENOENT}, std::pair{"folder", EISDIR}}) {
        SCOPED_TRACE(name);
        const WholeFile whole = ReadWholeFile(Path(name));
        EXPECT_EQ(whole.status, ReadStatus::kFailed);
        EXPECT_EQ(whole.error_number, error_number);
        int open_error = 0;
        EXPECT_FALSE(InputFile::Open(Path(name), open_error));
        EXPECT_EQ(open_error, error_number);
    }
    const WholeFile device = ReadWholeFile("/dev/null");
    EXPECT_EQ(device.status, ReadStatus::kDone);
    EXPECT_TRUE(device.bytes.empty());
}

// A large file is read in slices of 16 MiB, asking before each with the
// bytes read and the whole size; a stop ends the reading at once.
TEST_F(InputFileTest, AsksBeforeEachSliceAndStopsWhenTold) {
    constexpr std::uint64_t kSize = 16 * 1024 * 1024 + 3;
    WriteFile("large", std::string(kSize, 'x'));
    test::AnsweringProgress going_on([] { return true; });
    const WholeFile whole = ReadWholeFile(Path("large"), kSize, &going_on);
    EXPECT_EQ(whole.status, ReadStatus::kDone);
    EXPECT_EQ(whole.bytes.size(), kSize);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected{
        {0, kSize}, {kSize - 3, kSize}, {kSize, kSize}};
    EXPECT_EQ(going_on.reports, expected);

    int calls = 0;
    test::AnsweringProgress stopping([&] { return ++calls != 2; });
    const WholeFile stopped = ReadWholeFile(Path("large"), kSize, &stopping);
    EXPECT_EQ(stopped.status, ReadStatus::kStopped);
    EXPECT_TRUE(stopped.bytes.empty());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace veltrim::fileio
