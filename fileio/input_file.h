// Reading an input file, for the window and the command line alike: a file
// to encrypt or decrypt, a key file, a calculator operand.  Plain POSIX and
// the standard library: no toolkit.
//
// - Whatever can be opened for reading is read: a regular file, a FIFO, a
//   device, a terminal.  A folder is refused when opened (EISDIR).
// - A regular file's size is known once it is open; a FIFO's or a device's
//   is not, and such a file is read until it ends.
// - A read cut short by a signal is taken up again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "arith/progress.h"

namespace veltrim::fileio {

class InputFile {
public:
    // Opens `name` for reading.  On failure returns nullopt and sets
    // `error_number` (ENOENT, EACCES, EISDIR for a folder, ...).
    static std::optional<InputFile> Open(const std::string& name, int& error_number);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    ~InputFile();

    // Reads into `buffer` until it is full or the file ends: fewer bytes
    // than asked for only at the end, 0 once there.  On failure returns
    // nullopt and sets `error_number`.
    std::optional<std::size_t> Read(std::span<char> buffer, int& error_number);

    // Whether the file is a regular file, and then its size when opened; 0
    // for any other kind of file.
    bool regular() const { return regular_; }
    std::uint64_t size() const { return size_; }

private:
    InputFile(int fd, bool regular, std::uint64_t size);

    int fd_ = -1;
    bool regular_ = false;
    std::uint64_t size_ = 0;
};

enum class ReadStatus { kDone, kFailed, kTooLarge, kStopped };

struct WholeFile {
    ReadStatus status = ReadStatus::kDone;
    int error_number = 0;  // with kFailed: the errno of the failure
    std::string bytes;     // with kDone: the whole content
};

// The whole content of `name`.  A file of more than `limit` bytes is
// refused (kTooLarge) without being read further: a regular file as soon as
// it is open, any other kind once that many bytes have come.  A large file
// is read in slices, reporting to `progress` before each the bytes read so
// far of the file's size (0 when unknown); kStopped when it answers that
// the reading must stop.
WholeFile ReadWholeFile(const std::string& name, std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                        Progress* progress = nullptr);

}  // namespace veltrim::fileio
