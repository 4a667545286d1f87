/*
 * Keeps the sieve's relations in one file per number within a folder, and reads them back. Open
 * checks the folder and each file in it once. Then, for each number, Begin opens its file,
 * NextLine gives its lines until false, Skipped, Refused and Resumed report on them, and Save
 * appends new lines that WriteOut writes by size or by time. failure_ holds the first failure;
 * after it, waiting lines are dropped, and Finish returns it.
 */
#include "fileio/saved_relations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "factor/wide.h"
#include "fileio/write_all.h"

namespace veltrim::fileio {
namespace {

constexpr std::string_view kPrefix = "relations-";
constexpr std::string_view kSuffix = ".txt";

// New lines are written out once this many bytes wait, or this long after
// the last write; the file is flushed to the disk at most this often.
constexpr std::size_t kWriteBytes = std::size_t{1} << 16;
// Checked only when Save is called: with no further call, lines that wait are not written however
// long they wait.
constexpr std::chrono::seconds kWriteEvery{1};
// Only a WriteOut that Save starts this long after the last sync flushes to the disk; Begin and
// Finish always flush.
constexpr std::chrono::seconds kSyncEvery{10};

// Skipped lines named one by one; past this many, only their count.
constexpr std::uint64_t kSkippedShown = 10;

// The longest header line read.
constexpr std::size_t kMaxHeaderBytes = 1024;

// Builds a message such as "cannot read 'DIR/x': " followed by the system's text for error_number.
std::string Reason(const std::string& verb, const std::string& name, int error_number) {
    return "cannot " + verb + " '" + name + "': " + std::strerror(error_number);
}

// The names of the files of relations in `folder`, or nullopt (error set).
std::optional<std::vector<std::string>> RelationFiles(const std::string& folder, std::string& error) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        error = Reason("read the folder", folder, errno);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix)) {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// The first line of a file, up to kMaxHeaderBytes.
std::optional<std::string> FirstLine(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("read", path, errno);
        return std::nullopt;
    }
    std::string text(kMaxHeaderBytes, '\0');
    // One read only: the header is the text before the first line break within at most
    // kMaxHeaderBytes bytes, or all bytes read when none holds a break.
    const ssize_t got = ::read(fd, text.data(), text.size());
    const int read_error = errno;
    ::close(fd);
    if (got < 0) {
        error = Reason("read", path, read_error);
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(got));
    return text.substr(0, text.find('\n'));
}

}  // namespace

SavedRelations::SavedRelations(std::string folder, Note note, Clock clock)
    : folder_(std::move(folder)), note_(std::move(note)), clock_(std::move(clock)) {}

SavedRelations::SavedRelations(SavedRelations&& other) noexcept
    : folder_(std::move(other.folder_)),
      note_(std::move(other.note_)),
      clock_(std::move(other.clock_)),
      path_(std::move(other.path_)),
      read_fd_(std::exchange(other.read_fd_, -1)),
      write_fd_(std::exchange(other.write_fd_, -1)),
      read_buffer_(std::move(other.read_buffer_)),
      read_end_(other.read_end_),
      needs_break_(other.needs_break_),
      pending_(std::move(other.pending_)),
      last_write_(other.last_write_),
      last_sync_(other.last_sync_),
      skipped_shown_(other.skipped_shown_),
      failure_(std::move(other.failure_)) {}

SavedRelations::~SavedRelations() { Close(); }

std::optional<SavedRelations> SavedRelations::Open(const std::string& folder, bool resume, const DigitString& number,
                                                   Note note, Clock clock, std::string& error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        // Any error but ENOENT, or a missing folder when resuming, fails with stat's errno. Only a
        // missing folder to save to is made (0777, less the umask), and a failing mkdir reports
        // its own errno.
        if (errno != ENOENT || resume || ::mkdir(folder.c_str(), 0777) != 0) {
            error = Reason(resume ? "resume from" : "save to", folder, errno);
            return std::nullopt;
        }
    } else if (!S_ISDIR(info.st_mode)) {
        error = "cannot " + std::string(resume ? "resume from" : "save to") + " '" + folder + "': not a folder";
        return std::nullopt;
    }
    const std::optional<std::vector<std::string>> files = RelationFiles(folder, error);
    if (!files) return std::nullopt;
    // Any file of relations refuses a save, even one left empty.
    if (!resume && !files->empty()) {
        error = "'" + folder + "' holds saved relations already ('" + files->front() +
                "'): continue from them with --resume, or save to another folder";
        return std::nullopt;
    }
    const factor::Wide value = factor::FromDigits(number);
    for (const std::string& name : *files) {
        const std::string path = folder + "/" + name;
        const std::optional<std::string> header = FirstLine(path, error);
        if (!header) return std::nullopt;
        if (header->empty()) continue;  // made, and stopped before its header: started afresh
        std::string reason = factor::CheckSavedHeader(*header, value);
        std::string parse_error;
        const std::optional<factor::RelationHeader> read = factor::ParseHeader(*header, &parse_error);
        // A header that passes CheckSavedHeader must also fit its file: the name Begin gives its
        // number n.
        if (reason.empty() && read &&
            name != std::string(kPrefix) + ReverseText(factor::ToDigits(read->n)) + std::string(kSuffix)) {
            reason = "its relations are of " + ReverseText(factor::ToDigits(read->n)) + ", not of the number its name gives";
        }
        if (!reason.empty()) {
            error = "cannot resume from '" + path + "': " + reason;
            return std::nullopt;
        }
    }
    if (resume && files->empty()) note("no relations saved in '" + folder + "' yet: starting afresh");
    // Checked after every file was read: the folder must also take new files, by the real user's
    // write and search rights.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = Reason("save to", folder, errno);
        return std::nullopt;
    }
    SavedRelations saved(folder, std::move(note), std::move(clock));
    saved.last_write_ = saved.last_sync_ = saved.clock_();
    return saved;
}

// The destructor only closes, so lines that wait reach the file only through Save, Begin or
// Finish.
void SavedRelations::Close() {
    if (read_fd_ >= 0) ::close(read_fd_);
    if (write_fd_ >= 0) ::close(write_fd_);
    read_fd_ = write_fd_ = -1;
}

std::optional<std::string> SavedRelations::Begin(const DigitString& n, const std::string& header) {
    WriteOut(true);
    Close();
    // For stored digits n the file is DIR/relations-<n reversed>.txt, the name Open checks against
    // each header.
    path_ = folder_ + "/" + std::string(kPrefix) + ReverseText(n) + std::string(kSuffix);
    read_buffer_.clear();
    read_end_ = false;
    needs_break_ = false;
    read_fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // An empty file is removed and, with errno set to ENOENT, made again below just like a missing
    // one.
    if (read_fd_ >= 0 && ::fstat(read_fd_, &info) == 0 && info.st_size == 0) {
        // Made, and stopped before its header was written: started afresh.
        ::close(read_fd_);
        read_fd_ = -1;
        ::unlink(path_.c_str());
        errno = ENOENT;
    }
    if (read_fd_ < 0) {
        // Any other reason the file cannot be read is kept as the failure, and creating it still
        // runs; O_EXCL makes that fail when the file exists.
        if (errno != ENOENT) {
            failure_ = Reason("read", path_, errno);
        }
        write_fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (write_fd_ < 0 || !WriteAll(write_fd_, header + "\n") || ::fsync(write_fd_) != 0) {
            if (failure_.empty()) failure_ = Reason("save to", path_, errno);
        }
        // nullopt means no saved header, so the caller starts this number afresh, even after a
        // failure kept above.
        return std::nullopt;
    }
    std::string line;
    if (!NextLine(line)) line.clear();
    write_fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (write_fd_ < 0 && failure_.empty()) failure_ = Reason("save to", path_, errno);
    return line;
}

// Gives the next line without its break, reading kWriteBytes (64 KiB) at a time. For a file ending
// "a\nb", calls give "a", then "b" with needs_break_ set, then false.
bool SavedRelations::NextLine(std::string& line) {
    for (;;) {
        const std::size_t end = read_buffer_.find('\n');
        if (end != std::string::npos) {
            line.assign(read_buffer_, 0, end);
            read_buffer_.erase(0, end + 1);
            return true;
        }
        if (read_end_ || read_fd_ < 0) {
            if (read_buffer_.empty()) return false;
            needs_break_ = true;  // a partial last line
            line = std::move(read_buffer_);
            read_buffer_.clear();
            return true;
        }
        const std::size_t had = read_buffer_.size();
        read_buffer_.resize(had + kWriteBytes);
        const ssize_t got = ::read(read_fd_, read_buffer_.data() + had, kWriteBytes);
        read_buffer_.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < 0 && errno == EINTR) continue;
        // A read error other than EINTR is kept as the failure and ends the reading as end of file
        // would.
        if (got < 0 && failure_.empty()) failure_ = Reason("read", path_, errno);
        if (got <= 0) read_end_ = true;
    }
}

void SavedRelations::Skipped(std::uint64_t line, const std::string& reason) {
    // Only the first kSkippedShown skipped lines of a file are noted one by one; Resumed gives
    // their count and resets this.
    if (++skipped_shown_ <= kSkippedShown) {
        note_("'" + path_ + "' line " + std::to_string(line) + " skipped: " + reason);
    }
}

void SavedRelations::Refused(const std::string& reason) {
    if (failure_.empty()) failure_ = "cannot resume from '" + path_ + "': " + reason;
}

void SavedRelations::Resumed(std::uint64_t relations, std::uint64_t skipped) {
    if (read_fd_ >= 0) ::close(read_fd_);
    read_fd_ = -1;
    std::string text = "resumed from '" + path_ + "': " + std::to_string(relations) + " relations";
    if (skipped > 0) text += ", " + std::to_string(skipped) + " lines skipped";
    note_(text);
    skipped_shown_ = 0;
}

void SavedRelations::Save(std::string_view lines) {
    // A partial last line gets its break once, before the first new lines, so they do not join it.
    if (needs_break_) {
        pending_ += '\n';
        needs_break_ = false;
    }
    pending_ += lines;
    const auto now = clock_();
    // Example: 100 bytes saved 0.5 s after the last write wait. Saved at 1.2 s, everything waiting
    // is written, and flushed only when the last flush was 10 s or more ago.
    if (pending_.size() >= kWriteBytes || now - last_write_ >= kWriteEvery) WriteOut(now - last_sync_ >= kSyncEvery);
}

void SavedRelations::WriteOut(bool sync) {
    if (write_fd_ < 0 || !failure_.empty()) {
        pending_.clear();
        return;
    }
    if (!WriteAll(write_fd_, pending_) || (sync && ::fdatasync(write_fd_) != 0)) {
        failure_ = Reason("save to", path_, errno);
    }
    pending_.clear();
    last_write_ = clock_();
    if (sync) last_sync_ = last_write_;
}

std::string SavedRelations::Finish() {
    // Flushed whatever the time since the last sync; an empty result means every line was written.
    WriteOut(true);
    Close();
    return failure_;
}

}  // namespace veltrim::fileio
