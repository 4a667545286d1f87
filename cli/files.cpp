#include "cli/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <random>
#include <utility>

namespace veltrim::cli {
namespace {

constexpr std::size_t kWriteBuffer = 1 << 16;

std::string Reason(const std::string& verb, const std::string& name, bool output, int error_number) {
    return "cannot " + verb + " " + Quoted(name, output) + ": " + std::strerror(error_number);
}

// A fresh name beside `name` for its temporary file: hidden, and unlikely to
// meet another run's.
std::string TemporaryName(const std::string& name, std::mt19937_64& random) {
    const std::filesystem::path path(name);
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += '.';
    hidden += std::to_string(random() % 1000000000);
    hidden += ".part";
    return (path.parent_path() / hidden).string();
}

}  // namespace

std::string Quoted(const std::string& name, bool output) {
    if (name == "-") return output ? "standard output" : "standard input";
    return "'" + name + "'";
}

// ---------------------------------------------------------------- Source

Source::Source(std::string name, int fd, std::istream* in, std::uint64_t size)
    : name_(std::move(name)), fd_(fd), in_(in), size_(size) {}

Source::Source(Source&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)), in_(other.in_), size_(other.size_) {}

Source::~Source() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Source> Source::Open(const std::string& name, std::istream& in, std::string& error) {
    if (name == "-") return Source(name, -1, &in, 0);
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
    return Source(name, fd, nullptr, S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0);
}

std::optional<std::size_t> Source::Read(std::span<char> buffer, std::string& error) {
    if (fd_ < 0) {
        in_->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in_->bad()) {
            error = "cannot read standard input";
            return std::nullopt;
        }
        return static_cast<std::size_t>(in_->gcount());
    }
    // A short count is not the end: only 0 is.  Fill the buffer where the
    // file allows, so that callers see pieces of a steady size.
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Reason("read", name_, false, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::optional<std::string> ReadWholeFile(const std::string& name, std::uint64_t limit, std::string& error) {
    if (name == "-") {
        error = "cannot read standard input here: give a file name";
        return std::nullopt;
    }
    std::istream no_stream(nullptr);  // never read: the name is a file's
    std::optional<Source> source = Source::Open(name, no_stream, error);
    if (!source) return std::nullopt;
    std::string content;
    std::string piece(1 << 16, '\0');
    while (true) {
        const std::optional<std::size_t> got = source->Read(piece, error);
        if (!got) return std::nullopt;
        if (*got == 0) return content;
        if (content.size() + *got > limit) {
            error = Quoted(name, false) + " is too large (more than " + std::to_string(limit) + " bytes)";
            return std::nullopt;
        }
        content.append(piece, 0, *got);
    }
}

// ----------------------------------------------------------- Destination

Destination::Destination(std::string name, std::string temp_name, int fd, std::ostream* out)
    : name_(std::move(name)), temp_name_(std::move(temp_name)), fd_(fd), out_(out) {
    buffer_.reserve(kWriteBuffer);
}

Destination::Destination(Destination&& other) noexcept
    : name_(std::move(other.name_)),
      temp_name_(std::exchange(other.temp_name_, {})),
      fd_(std::exchange(other.fd_, -1)),
      out_(other.out_),
      buffer_(std::move(other.buffer_)),
      write_errno_(other.write_errno_) {}

Destination::~Destination() { Discard(); }

std::optional<Destination> Destination::Open(const std::string& name, std::ostream& out, mode_t mode,
                                             std::string& error) {
    if (name == "-") return Destination(name, "", -1, &out);
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TemporaryName(name, random);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return Destination(name, std::move(temp), fd, nullptr);
        if (errno != EEXIST) break;
    }
    error = Reason("write", name, true, errno);
    return std::nullopt;
}

void Destination::Write(std::string_view bytes) {
    if (out_ != nullptr) {
        out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    if (buffer_.size() + bytes.size() > kWriteBuffer) Flush();
    if (bytes.size() >= kWriteBuffer) {
        WriteAll(bytes);  // a large piece goes out at once, not through the buffer
        return;
    }
    buffer_ += bytes;
}

void Destination::Flush() {
    WriteAll(buffer_);
    buffer_.clear();
}

void Destination::WriteAll(std::string_view bytes) {
    std::size_t done = 0;
    while (write_errno_ == 0 && done < bytes.size()) {
        const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) write_errno_ = errno;
        else done += static_cast<std::size_t>(wrote);
    }
}

bool Destination::Commit(std::string& error) {
    if (out_ != nullptr) {
        out_->flush();
        if (!*out_) {
            error = "cannot write standard output";
            return false;
        }
        return true;
    }
    Flush();
    // The data reaches the disk before the rename, so that a crash leaves
    // either the old file or the whole new one.
    if (write_errno_ == 0 && ::fsync(fd_) != 0) write_errno_ = errno;
    if (::close(std::exchange(fd_, -1)) != 0 && write_errno_ == 0) write_errno_ = errno;
    if (write_errno_ == 0 && ::rename(temp_name_.c_str(), name_.c_str()) != 0) write_errno_ = errno;
    if (write_errno_ != 0) {
        error = Reason("write", name_, true, write_errno_);
        Discard();
        return false;
    }
    temp_name_.clear();
    return true;
}

void Destination::Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temp_name_.empty()) ::unlink(temp_name_.c_str());
    temp_name_.clear();
}

}  // namespace veltrim::cli
