// Where the command line's bytes come from and go to: a named file or the
// process's standard streams.  Every failure comes back as one English
// sentence naming the file and what is wrong, for the caller to print.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "arith/progress.h"
#include "cli/streams.h"
#include "fileio/output_file.h"

namespace veltrim::cli {

// Bytes read in pieces from a file, or from `in` for the name "-".
class Source {
public:
    // Opens `name` ("-" reads `in`).  On failure returns nullopt and sets
    // `error` ("cannot read 'x': No such file or directory").  A read cut
    // short by a signal ends the input early once `stop` answers that the
    // work must stop, so that the caller sees the stop instead of waiting on
    // a pipe.
    static std::optional<Source> Open(const std::string& name, InputStream& in, std::string& error,
                                      Progress* stop = nullptr);

    Source(Source&& other) noexcept;
    Source& operator=(Source&&) = delete;
    ~Source();

    // Reads up to buffer.size() bytes; 0 at the end.  On failure returns
    // nullopt and sets `error`.
    std::optional<std::size_t> Read(std::span<char> buffer, std::string& error);

    // Reads what one read of the file gives, up to buffer.size() bytes; 0 at
    // the end.  At a terminal that is one typed line, so that a line can be
    // answered before the next is typed.  A read cut short by a signal gives
    // 0 once `stop` says so.
    std::optional<std::size_t> ReadSome(std::span<char> buffer, std::string& error);

    // The size of a regular file, 0 when unknown (standard input, a pipe).
    std::uint64_t size() const { return size_; }
    const std::string& name() const { return name_; }

private:
    Source(std::string name, int fd, InputStream* in, std::uint64_t size, Progress* stop);

    std::string name_;
    int fd_ = -1;             // the open file, or -1 when reading `in_`
    InputStream* in_ = nullptr;
    std::uint64_t size_ = 0;
    Progress* stop_ = nullptr;
};

// The whole content of a file, for inputs that are read at once (a key
// file), read by fileio::ReadWholeFile.  A file larger than `limit` bytes is
// refused.
std::optional<std::string> ReadWholeFile(const std::string& name, std::uint64_t limit, std::string& error);

// Bytes written to a named file by the rules of fileio::OutputFile (through
// a temporary file renamed into place by Commit, or directly for devices and
// FIFOs), or, for the name "-", to `out`: the process's own standard output
// is written through its descriptor, in large pieces.
class Destination {
public:
    // Refuses, before any work, a target that cannot be written (a folder, a
    // missing or unwritable folder).
    static std::optional<Destination> Open(const std::string& name, OutputStream& out, fileio::FileModes modes,
                                           std::string& error, const fileio::Seams& seams = {});

    // Appends bytes.  A failure is kept and reported by Commit().
    void Write(std::string_view bytes);

    // Appends `bytes` without copying them (fileio::OutputFile::Give):
    // `bytes` comes back holding bytes already written, to be written over.
    void Give(std::string& bytes);

    // Whether a write has failed already; Commit() reports it.
    bool failed() const;

    // Writes out what is buffered, flushes the file to disk and renames it
    // into place (or flushes `out`).  A stop asked for through `stop` by then
    // leaves a former file as it was (kStopped); a failure sets `error`.
    fileio::CommitStatus Commit(std::string& error, Progress* stop = nullptr);

    const std::string& name() const { return name_; }

private:
    Destination(std::string name, std::optional<fileio::OutputFile> file, OutputStream* out);

    std::string name_;
    std::optional<fileio::OutputFile> file_;  // empty when writing `out_`
    OutputStream* out_ = nullptr;
};

// How a file name appears in messages: "standard input", "standard output",
// or the name in single quotes.
std::string Quoted(const std::string& name, bool output);

}  // namespace veltrim::cli
