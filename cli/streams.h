// The standard input, output and error of a run: the process's own, read and
// written through their descriptors, or strings (the tests run commands
// in-process on these).
//
// Not iostreams: setting those up (the eight standard streams and the whole
// C++ locale behind them) costs every start of veltrim-cli about twenty page
// faults and a quarter of a millisecond, more than the whole work of a short
// command.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "fileio/write_all.h"

namespace veltrim::cli {

class InputStream {
public:
    virtual ~InputStream() = default;

    // The process's own descriptor, read by the caller directly; -1 for a
    // string.
    virtual int descriptor() const { return -1; }

    // Up to buffer.size() bytes; 0 at the end; nullopt when reading failed.
    virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
};

class OutputStream {
public:
    virtual ~OutputStream() = default;

    // The process's own descriptor, which the caller may write directly once
    // it has flushed this stream; -1 for a string.
    virtual int descriptor() const { return -1; }

    OutputStream& operator<<(std::string_view text) {
        if (good_) good_ = Put(text);
        return *this;
    }
    OutputStream& operator<<(const char* text) { return *this << std::string_view(text); }
    OutputStream& operator<<(char c) { return *this << std::string_view(&c, 1); }
    // Not as a character: a flag or a fraction needs its own wording.
    OutputStream& operator<<(bool) = delete;
    OutputStream& operator<<(std::floating_point auto) = delete;
    template <std::integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    OutputStream& operator<<(T value) {
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

    // Sends what is buffered on its way.  Returns whether everything written
    // so far has gone out; after a failure, nothing more is written.
    bool Flush() {
        if (good_) good_ = Drain();
        return good_;
    }
    bool good() const { return good_; }

protected:
    // Writes or buffers `text`; false on a failure.
    virtual bool Put(std::string_view text) = 0;
    // Writes out what Put buffered; false on a failure.
    virtual bool Drain() { return true; }

private:
    bool good_ = true;
};

// A string read from its start.
class StringInput final : public InputStream {
public:
    explicit StringInput(std::string text = {}) : text_(std::move(text)) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override;
    // The bytes read so far.
    std::size_t consumed() const { return read_; }

private:
    std::string text_;
    std::size_t read_ = 0;
};

// Everything written, kept in a string.
class StringOutput final : public OutputStream {
public:
    const std::string& str() const { return text_; }
    void clear() { text_.clear(); }

protected:
    bool Put(std::string_view text) override;

private:
    std::string text_;
};

// A descriptor of the process (standard input).
class DescriptorInput final : public InputStream {
public:
    explicit DescriptorInput(int fd) : fd_(fd) {}
    int descriptor() const override { return fd_; }
    std::optional<std::size_t> Read(std::span<char> buffer) override;

private:
    int fd_;
};

using fileio::WriteAll;

// A descriptor of the process (standard output or error), written in
// pieces of up to kBuffer bytes and at every Flush; what is left is flushed
// when the stream goes.  A write cut short by a signal is continued.
class DescriptorOutput final : public OutputStream {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}
    ~DescriptorOutput() override { Flush(); }
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;
    int descriptor() const override { return fd_; }

protected:
    bool Put(std::string_view text) override;
    bool Drain() override;

private:
    static constexpr std::size_t kBuffer = 1 << 13;

    int fd_;
    std::string buffer_;
};

}  // namespace veltrim::cli
