// Writing a result file so that nothing is lost, wrongly replaced or exposed,
// for the window and the command line alike.  Plain POSIX and the standard
// library: no toolkit.
//
// - An existing regular file (or a new name) is written through a hidden
//   temporary file in the same folder, flushed to the disk and renamed over
//   the name only when the whole content is there; then the folder is flushed
//   too.  Until the rename the former file is untouched.
// - A replaced file keeps its permission bits (within `FileModes::most`) and,
//   where the process may set them, its owner and group.  The temporary file
//   gets them before any byte is written into it.
// - A symbolic link is written through: its final target is replaced, the
//   link stays a link.  A hard-linked file is replaced by the rename, so its
//   other names keep the former content.
// - An existing file that is not a regular file (a device, a FIFO, a socket,
//   a terminal) and the names of this process's open descriptors
//   (/dev/stdout, /dev/fd/N, /proc/self/fd/N) are written directly: opened
//   for writing, no temporary file, no rename.
// - A target that can be seen to fail (a folder, a missing or unwritable
//   folder, a file that may not be written) is refused by Open, before any
//   work.
// - In a shared folder (sticky and writable by others, as /tmp) a file or a
//   symbolic link that belongs to someone other than the writer or the
//   folder's owner is neither replaced, written nor followed, whatever the
//   system's own settings and even for root: someone else could have put it
//   there to read what is written, or to send it elsewhere.  Open refuses
//   it, before any work.
// - A private file (a key file, decrypted bytes) always belongs to the
//   writer: a replaced file's owner is not taken over, nor a group the
//   writer is not in.
// - Large output is written on a thread of its own (WriteBehind) while the
//   caller makes more; a temporary file's pieces are sent on their way to
//   the disk as soon as they are written, so that the flush before the
//   rename finds little left to do.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "arith/progress.h"

namespace veltrim::fileio {

// Permission bits of the file written.
struct FileModes {
    mode_t new_file;  // a new file's bits, before the umask
    mode_t most;      // a replaced file keeps its own bits, but none beyond these
    bool private_file = false;  // the writer owns it: a replaced file's owner is not taken over
};

inline constexpr FileModes kOrdinaryFile{0666, 0777};
// Decrypted bytes are the plain form of something its sender protected: a
// new file is readable by its owner only, a replaced one keeps its bits, and
// it is the writer's whoever owned the file it replaces.
inline constexpr FileModes kPrivateFile{0600, 0777, true};
// A key file holds the private exponent: never readable by anyone else, even
// when it replaces a file that was.
inline constexpr FileModes kOwnerOnlyFile{0600, 0600, true};

// Open's own reasons for a refusal, beside the system's errno values.
inline constexpr int kForeignFileInSharedFolder = 0x10001;  // another user's file in a shared folder
inline constexpr int kForeignLinkInSharedFolder = 0x10002;  // another user's symbolic link in a shared folder

// What an error number of Open or Commit means: the system's text for an
// errno, or the sentence for one of Open's own reasons.  The window words
// Open's own reasons in its own language.
std::string ErrorText(int error_number);

// The system calls at the moments where a stop or a failure matters, so
// that tests can act exactly there.
struct Seams {
    std::function<int(int fd)> sync;  // flushes a file or a folder to the disk; ::fsync when empty
    std::function<ssize_t(int fd, const char* bytes, std::size_t size)> write;  // ::write when empty
};

class WriteBehind;

enum class CommitStatus { kDone, kFailed, kStopped };

struct CommitResult {
    CommitStatus status = CommitStatus::kDone;
    int error_number = 0;  // with kFailed: the errno of the first failure
};

class OutputFile {
public:
    // Prepares writing `name` with `modes`.  On failure returns nullopt and
    // sets `error_number` (EISDIR for a folder, ENOENT for a missing folder,
    // EACCES for a file or folder that may not be written, ...).
    static std::optional<OutputFile> Open(const std::string& name, FileModes modes, int& error_number,
                                          Seams seams = {});

    // Writes the open descriptor `fd` (standard output), which it takes
    // over and closes: directly, and with no flush to the disk, as a shell's
    // redirection would.  Dropped without Commit, it still writes out what
    // it was given.
    static OutputFile Adopt(int fd, Seams seams = {});

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();  // without a successful Commit: the temporary file is removed

    // Appends bytes (buffered).  The first failure is kept for Commit.
    void Write(std::string_view bytes);

    // Appends `bytes` without copying them: they are written on a thread of
    // their own while the caller makes the next piece.  `bytes` comes back
    // holding an earlier piece, written already, whose storage and bytes are
    // there to be written over, with no need to clear and fill it first.
    // Meant for pieces of a megabyte or more.
    void Give(std::string& bytes);

    // Whether a write has failed already (Commit then reports it): a caller
    // may stop making output early.
    bool failed() const;

    // Writes out the buffer and flushes the file to the disk; then, unless
    // `progress` answers that the work must stop (asked once, with every
    // byte given as done of the total), renames it into place and flushes
    // the folder.  Stopped or failed, the temporary file is removed and a
    // former file is as it was.  A direct write has no rename: a stop asked
    // for at that point changes nothing more.
    CommitResult Commit(Progress* progress = nullptr);

    // Whether the file is written directly: no temporary file, no rename.
    bool direct() const { return direct_; }

private:
    OutputFile(std::string target, std::string temp_name, int fd, Seams seams);
    int Sync(int fd) const;
    WriteBehind& Behind();
    void Flush();
    void Discard();

    std::string target_;     // the file renamed over: a symbolic link's final target
    std::string temp_name_;  // empty for a direct write
    int fd_ = -1;
    bool direct_ = false;
    bool synced_ = true;  // Commit flushes the file to the disk
    Seams seams_;
    std::string buffer_;
    std::unique_ptr<WriteBehind> behind_;  // started by the first large piece
    int write_errno_ = 0;
    std::uint64_t given_ = 0;  // bytes written or given so far
    int slot_ = -1;  // where a signal handler finds the temporary file's name
};

// The hidden name beside `target` that its temporary file takes: ".NAME.<n>.part",
// with NAME shortened where needed so that the whole stays within `name_max`
// bytes.
std::string TemporaryName(const std::string& target, unsigned long long number, std::size_t name_max);

// Removes every temporary file being written at this moment.  Safe to call
// from a signal handler, so that a process ended by a signal leaves none.
void RemoveTemporaryFilesNow() noexcept;

}  // namespace veltrim::fileio
