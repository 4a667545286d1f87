#include "fileio/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace veltrim::fileio {
namespace {

// A large file is read in slices of this many bytes, with a stop check
// between; a file whose size is unknown, in pieces of kPiece.
constexpr std::uint64_t kSlice = 16 * 1024 * 1024;
constexpr std::uint64_t kPiece = 64 * 1024;

}  // namespace

InputFile::InputFile(int fd, bool regular, std::uint64_t size) : fd_(fd), regular_(regular), size_(size) {}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), regular_(other.regular_), size_(other.size_) {}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<InputFile> InputFile::Open(const std::string& name, int& error_number) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_number = errno;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error_number = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return std::nullopt;
    }
    const bool regular = S_ISREG(info.st_mode);
    if (regular) (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return InputFile(fd, regular, regular ? static_cast<std::uint64_t>(info.st_size) : 0);
}

std::optional<std::size_t> InputFile::Read(std::span<char> buffer, int& error_number) {
    // A short count is not the end: only 0 is.
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error_number = errno;
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

WholeFile ReadWholeFile(const std::string& name, std::uint64_t limit, Progress* progress) {
    WholeFile whole;
    std::optional<InputFile> file = InputFile::Open(name, whole.error_number);
    if (!file) {
        whole.status = ReadStatus::kFailed;
        return whole;
    }
    const std::uint64_t size = file->size();
    if (size > limit) {
        whole.status = ReadStatus::kTooLarge;
        return whole;
    }
    std::string& bytes = whole.bytes;
    // Room for the whole file and the read that finds its end, so that the
    // content is never moved while it is read.
    if (file->regular()) bytes.reserve(size + kPiece);
    while (true) {
        const std::uint64_t read = bytes.size();
        if (!KeepGoing(progress, read, size)) {
            whole.status = ReadStatus::kStopped;
            bytes.clear();
            return whole;
        }
        std::uint64_t want = read < size ? std::min(size - read, kSlice) : kPiece;
        if (limit - read < want) want = limit - read + 1;  // one byte past the limit tells it is passed
        bytes.resize(read + want);
        const std::optional<std::size_t> got =
            file->Read(std::span<char>(bytes.data() + read, static_cast<std::size_t>(want)), whole.error_number);
        if (!got) {
            whole.status = ReadStatus::kFailed;
            bytes.clear();
            return whole;
        }
        bytes.resize(read + *got);
        if (bytes.size() > limit) {
            whole.status = ReadStatus::kTooLarge;
            bytes.clear();
            return whole;
        }
        if (*got < want) return whole;  // the end of the file
    }
}

}  // namespace veltrim::fileio
