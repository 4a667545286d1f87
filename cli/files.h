// Where the command line's bytes come from and go to: a named file or the
// process's standard streams.  Every failure comes back as one English
// sentence naming the file and what is wrong, for the caller to print.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace veltrim::cli {

// Bytes read in pieces from a file, or from `in` for the name "-".
class Source {
public:
    // Opens `name` ("-" reads `in`).  On failure returns nullopt and sets
    // `error` ("cannot read 'x': No such file or directory").
    static std::optional<Source> Open(const std::string& name, std::istream& in, std::string& error);

    Source(Source&& other) noexcept;
    Source& operator=(Source&&) = delete;
    ~Source();

    // Reads up to buffer.size() bytes; 0 at the end.  On failure returns
    // nullopt and sets `error`.
    std::optional<std::size_t> Read(std::span<char> buffer, std::string& error);

    // The size of a regular file, 0 when unknown (standard input, a pipe).
    std::uint64_t size() const { return size_; }
    const std::string& name() const { return name_; }

private:
    Source(std::string name, int fd, std::istream* in, std::uint64_t size);

    std::string name_;
    int fd_ = -1;             // the open file, or -1 when reading `in_`
    std::istream* in_ = nullptr;
    std::uint64_t size_ = 0;
};

// The whole content of a file, for inputs that are read at once (a key file,
// a calculator operand).  A file larger than `limit` bytes is refused.
std::optional<std::string> ReadWholeFile(const std::string& name, std::uint64_t limit, std::string& error);

// Bytes written to a file through a temporary file in the same folder,
// renamed over the file by Commit(): until then an existing file keeps its
// content, and a destination dropped without Commit() removes its temporary
// file.  The name "-" writes to `out` instead, directly.
class Destination {
public:
    // `mode` is the permission of a new file before the umask: 0666 for
    // ordinary output, 0600 for files that only their owner may read.
    static std::optional<Destination> Open(const std::string& name, std::ostream& out, mode_t mode,
                                           std::string& error);

    Destination(Destination&& other) noexcept;
    Destination& operator=(Destination&&) = delete;
    ~Destination();

    // Appends bytes.  A failure is kept and reported by Commit().
    void Write(std::string_view bytes);

    // Writes out what is buffered, flushes the file to disk and renames it
    // into place (or flushes `out`).  Returns false and sets `error` when any
    // write failed; the temporary file is then removed.
    bool Commit(std::string& error);

    const std::string& name() const { return name_; }

private:
    Destination(std::string name, std::string temp_name, int fd, std::ostream* out);
    void Flush();
    void WriteAll(std::string_view bytes);
    void Discard();

    std::string name_;
    std::string temp_name_;
    int fd_ = -1;  // the temporary file, or -1 when writing `out_`
    std::ostream* out_ = nullptr;
    std::string buffer_;
    int write_errno_ = 0;  // the first failed write's error
};

// How a file name appears in messages: "standard input", "standard output",
// or the name in single quotes.
std::string Quoted(const std::string& name, bool output);

}  // namespace veltrim::cli
