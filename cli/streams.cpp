/*
 * Reads and writes the run's streams, either strings held in memory or the process's own
 * descriptors. Descriptor output gathers small writes into a buffer and sends them out on Drain.
 */
#include "cli/streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace veltrim::cli {

std::optional<std::size_t> StringInput::Read(std::span<char> buffer) {
    // Clamped to what is left, so a read at the end returns 0.
    const std::size_t count = std::min(buffer.size(), text_.size() - read_);
    std::copy_n(text_.data() + read_, count, buffer.data());
    read_ += count;
    return count;
}

bool StringOutput::Put(std::string_view text) {
    text_ += text;
    return true;
}

std::optional<std::size_t> DescriptorInput::Read(std::span<char> buffer) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        // A read cut short by a signal is retried, and any other error returns nullopt.
        if (errno != EINTR) return std::nullopt;
    }
}

bool DescriptorOutput::Put(std::string_view text) {
    // Texts that fit in the 8192-byte buffer alongside what is already there are only appended.
    if (buffer_.size() + text.size() <= kBuffer) {
        buffer_ += text;
        return true;
    }
    // A large text goes out in one piece, after what was buffered before it.
    return Drain() && WriteAll(fd_, text);
}

bool DescriptorOutput::Drain() {
    const bool written = WriteAll(fd_, buffer_);
    // The buffer is emptied even when the write fails: after that, good_ is false and nothing more
    // is written.
    buffer_.clear();
    return written;
}

}  // namespace veltrim::cli
