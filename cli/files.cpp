#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/quote.h"
#include "fileio/input_file.h"

namespace veltrim::cli {
namespace {

// A pipe holds 64 KiB by default: each side then waits on the other every
// 64 KiB.  A wider one lets large pieces through in one go; where the system
// refuses, the pipe stays as it is.
void WidenPipe(int fd) {
#ifdef F_SETPIPE_SZ
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) (void)::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
    (void)fd;
#endif
}

std::string Reason(const std::string& verb, const std::string& name, bool output, int error_number) {
    return "cannot " + verb + " " + Quoted(name, output) + ": " + fileio::ErrorText(error_number);
}

}  // namespace

std::string Quoted(const std::string& name, bool output) {
    if (name == "-") return output ? "standard output" : "standard input";
    return Quote(name);
}

// ---------------------------------------------------------------- Source

Source::Source(std::string name, int fd, InputStream* in, std::uint64_t size, Progress* stop)
    : name_(std::move(name)), fd_(fd), in_(in), size_(size), stop_(stop) {}

Source::Source(Source&& other) noexcept
    : name_(std::move(other.name_)),
      fd_(std::exchange(other.fd_, -1)),
      in_(other.in_),
      size_(other.size_),
      stop_(other.stop_) {}

Source::~Source() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Source> Source::Open(const std::string& name, InputStream& in, std::string& error, Progress* stop) {
    if (name == "-" && in.descriptor() >= 0) {
        // The process's own standard input is read through its descriptor:
        // a read that an interrupt cuts short then ends the input at once,
        // where the stream would wait on a pipe for more.
        const int fd = ::fcntl(in.descriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            error = Reason("read", name, false, errno);
            return std::nullopt;
        }
        struct stat info {};
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        WidenPipe(fd);
        if (regular) (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return Source(name, fd, nullptr, regular ? static_cast<std::uint64_t>(info.st_size) : 0, stop);
    }
    if (name == "-") return Source(name, -1, &in, 0, stop);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("read", name, false, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error_number = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        error = Reason("read", name, false, error_number);
        return std::nullopt;
    }
    WidenPipe(fd);
    if (S_ISREG(info.st_mode)) (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return Source(name, fd, nullptr, S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0, stop);
}

std::optional<std::size_t> Source::Read(std::span<char> buffer, std::string& error) {
    if (fd_ < 0) {
        const std::optional<std::size_t> got = in_->Read(buffer);
        if (!got) error = "cannot read standard input";
        return got;
    }
    // A short count is not the end: only 0 is.  Fill the buffer where the
    // file allows, so that callers see pieces of a steady size.
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) {
            if (!KeepGoing(stop_, 0, 0)) break;  // the caller sees the stop
            continue;
        }
        if (got < 0) {
            error = Reason("read", name_, false, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::optional<std::size_t> Source::ReadSome(std::span<char> buffer, std::string& error) {
    if (fd_ < 0) return Read(buffer, error);
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) {
            error = Reason("read", name_, false, errno);
            return std::nullopt;
        }
        if (!KeepGoing(stop_, 0, 0)) return 0;  // the caller sees the stop
    }
}

std::optional<std::string> ReadWholeFile(const std::string& name, std::uint64_t limit, std::string& error) {
    if (name == "-") {
        error = "cannot read standard input here: give a file name";
        return std::nullopt;
    }
    fileio::WholeFile whole = fileio::ReadWholeFile(name, limit);
    switch (whole.status) {
        case fileio::ReadStatus::kDone: return std::move(whole.bytes);
        case fileio::ReadStatus::kTooLarge:
            error = Quoted(name, false) + " is too large (more than " + std::to_string(limit) + " bytes)";
            return std::nullopt;
        case fileio::ReadStatus::kFailed:
        case fileio::ReadStatus::kStopped: break;  // no stop is asked for
    }
    error = Reason("read", name, false, whole.error_number);
    return std::nullopt;
}

// ----------------------------------------------------------- Destination

Destination::Destination(std::string name, std::optional<fileio::OutputFile> file, OutputStream* out)
    : name_(std::move(name)), file_(std::move(file)), out_(out) {}

std::optional<Destination> Destination::Open(const std::string& name, OutputStream& out, fileio::FileModes modes,
                                             std::string& error, const fileio::Seams& seams) {
    if (name == "-" && out.descriptor() >= 0) {
        out.Flush();
        const int fd = ::fcntl(out.descriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            error = Reason("write", name, true, errno);
            return std::nullopt;
        }
        WidenPipe(fd);
        return Destination(name, fileio::OutputFile::Adopt(fd, seams), nullptr);
    }
    if (name == "-") return Destination(name, std::nullopt, &out);
    int error_number = 0;
    std::optional<fileio::OutputFile> file = fileio::OutputFile::Open(name, modes, error_number, seams);
    if (!file) {
        error = Reason("write", name, true, error_number);
        return std::nullopt;
    }
    return Destination(name, std::move(file), nullptr);
}

void Destination::Write(std::string_view bytes) {
    if (file_) {
        file_->Write(bytes);
    } else {
        *out_ << bytes;
    }
}

void Destination::Give(std::string& bytes) {
    if (file_) {
        file_->Give(bytes);
    } else {
        Write(bytes);
    }
}

bool Destination::failed() const { return file_ ? file_->failed() : !out_->good(); }

fileio::CommitStatus Destination::Commit(std::string& error, Progress* stop) {
    if (!file_) {
        if (!out_->Flush()) {
            error = "cannot write standard output";
            return fileio::CommitStatus::kFailed;
        }
        return fileio::CommitStatus::kDone;
    }
    const fileio::CommitResult result = file_->Commit(stop);
    if (result.status == fileio::CommitStatus::kFailed) error = Reason("write", name_, true, result.error_number);
    return result.status;
}

}  // namespace veltrim::cli
