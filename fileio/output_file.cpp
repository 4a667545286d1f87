#include "fileio/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "fileio/write_behind.h"

namespace veltrim::fileio {
namespace {

// Small writes gather up to this size; a full buffer goes to the writing
// thread as one piece.
constexpr std::size_t kWriteBuffer = 1 << 20;
constexpr int kMaxLinks = 40;  // as many symbolic links as the kernel follows in one path

// ---------------------------------------------- temporary files in progress

// Each slot holds the name of one temporary file being written.  A signal
// handler may read the slots at any moment, so a name is written while its
// slot is marked busy and becomes visible only once complete.
enum SlotState : int { kFree, kBusy, kReady };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

// Initialised by the compiler (all zero, kFree is 0), so that the slots'
// eight pages are not written at every start of the program.
static_assert(kFree == 0);
constinit std::array<Slot, 8> slots{};

// Remembers `path`; returns its slot, or -1 when every slot is taken (the
// file is then removed as usual, only not by a signal handler).
int Remember(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kBusy)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(kReady);
            return i;
        }
    }
    return -1;
}

void Forget(int slot) {
    if (slot >= 0) slots[slot].state.store(kFree);
}

// ------------------------------------------------------------ the target

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ------------------------------------------------------- shared folders

// A folder that others may write into, with the sticky bit that keeps them
// from removing or renaming what is not theirs (/tmp, /var/tmp, /dev/shm).
// Anyone there may have made a name before the writer comes to it.
bool SharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether `entry` (a file or a link that exists at `path`) may be used by
// this process where it is.  In a shared folder it must belong to the writer
// or to the folder's owner: the rule the kernel applies when asked to
// (fs.protected_regular, fs.protected_fifos, fs.protected_symlinks), applied
// here whatever the system's settings, and to root as well.  In any sticky
// folder only the file's owner, the folder's owner or root may rename over
// it, which the final rename would otherwise find out only at the end.
// 0, or why not.
int MayUseInFolder(const std::string& path, const struct stat& entry, int foreign) {
    struct stat folder {};
    if (::stat(Folder(path).c_str(), &folder) != 0) return 0;  // the open or the rename reports it
    const uid_t writer = ::geteuid();
    const bool trusted = entry.st_uid == writer || entry.st_uid == folder.st_uid;
    if (!trusted && SharedFolder(folder)) return foreign;
    if (S_ISREG(entry.st_mode) && (folder.st_mode & S_ISVTX) != 0 && writer != 0 && entry.st_uid != writer &&
        folder.st_uid != writer) {
        return kForeignFileInSharedFolder;
    }
    return 0;
}

// The file a name finally stands for: its symbolic links followed one by one
// (relative ones from the folder they are in), also to a target that does not
// exist yet, which is then created as editors do.  Another user's link in a
// shared folder is not followed.
std::optional<std::string> FollowLinks(std::string path, int& error_number) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return path;  // a new file at the end of the chain
            error_number = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return path;
        if (const int refused = MayUseInFolder(path, info, kForeignLinkInSharedFolder); refused != 0) {
            error_number = refused;
            return std::nullopt;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0) {
            error_number = errno;
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(size));
        path = target.starts_with('/') ? target : Folder(path) + "/" + target;
    }
    error_number = ELOOP;
    return std::nullopt;
}

// The names under which a process reaches its own open descriptors.  They
// are links into /proc whose targets may be pipes or terminals, or a file
// that the shell opened for appending: such a name is written as it is.
bool NamesOpenDescriptor(std::string_view name) {
    return name == "/dev/stdout" || name == "/dev/stderr" || name.starts_with("/dev/fd/") ||
           name.starts_with("/proc/self/fd/");
}

std::size_t NameMax(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// Whether the process's own groups include `group`.
bool InOwnGroups(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Gives the temporary file the owner, group and permission bits of the file
// it replaces.  Setting another owner or group needs privileges the process
// may lack; that is not an error, the bits are kept all the same.  A private
// file stays the writer's: it takes over only a group the writer is in.
void TakeOver(int fd, const struct stat& former, FileModes modes) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != former.st_uid || now.st_gid != former.st_gid)) {
        if (modes.private_file) {
            if (now.st_gid != former.st_gid && InOwnGroups(former.st_gid)) {
                (void)::fchown(fd, static_cast<uid_t>(-1), former.st_gid);
            }
        } else if (::fchown(fd, former.st_uid, former.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), former.st_gid);
        }
    }
    (void)::fchmod(fd, former.st_mode & modes.most & 0777);
}

// Writes all of `bytes` at the descriptor's position; 0 or the errno.
int WriteAll(int fd, std::string_view bytes, const Seams& seams) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = seams.write ? seams.write(fd, bytes.data() + done, bytes.size() - done)
                                          : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

}  // namespace

std::string TemporaryName(const std::string& target, unsigned long long number, std::size_t name_max) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::to_string(...).
    std::string suffix = ".";
    suffix += std::to_string(number);
    suffix += ".part";
    std::string base = BaseName(target);
    if (1 + base.size() + suffix.size() > name_max) base.resize(name_max > 1 + suffix.size() ? name_max - 1 - suffix.size() : 0);
    const std::string hidden = "." + base + suffix;
    const std::size_t slash = target.find_last_of('/');
    return slash == std::string::npos ? hidden : target.substr(0, slash + 1) + hidden;
}

std::string ErrorText(int error_number) {
    switch (error_number) {
        case kForeignFileInSharedFolder:
            return "it belongs to another user, in a shared folder (sticky and writable by others, "
                   "like /tmp): not replaced, so that what is written stays yours";
        case kForeignLinkInSharedFolder:
            return "a symbolic link of another user, in a shared folder (sticky and writable by others, "
                   "like /tmp): not followed, so that what is written cannot be sent elsewhere";
        default: return std::strerror(error_number);
    }
}

void RemoveTemporaryFilesNow() noexcept {
    for (Slot& slot : slots) {
        if (slot.state.load() == kReady) ::unlink(slot.path);
    }
}

// ---------------------------------------------------------------- OutputFile

std::optional<OutputFile> OutputFile::Open(const std::string& name, FileModes modes, int& error_number, Seams seams) {
    const auto direct = [&](int flags) -> std::optional<OutputFile> {
        const int fd = ::open(name.c_str(), flags | O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error_number = errno;
            return std::nullopt;
        }
        return OutputFile(name, "", fd, std::move(seams));
    };
    if (name.empty()) {
        error_number = ENOENT;
        return std::nullopt;
    }
    if (NamesOpenDescriptor(name)) return direct(O_APPEND);

    // The links first, each where it is (another user's in a shared folder
    // is refused), then the file they lead to, as the system finds it: the
    // names of descriptors in /proc lead to pipes and terminals that no
    // written path names.
    const std::optional<std::string> target = FollowLinks(name, error_number);
    if (!target) return std::nullopt;
    struct stat former {};
    const bool exists = ::stat(name.c_str(), &former) == 0;
    if (!exists && errno != ENOENT) {
        error_number = errno;
        return std::nullopt;
    }
    if (exists && S_ISDIR(former.st_mode)) {
        error_number = EISDIR;
        return std::nullopt;
    }
    if (exists) {
        if (const int refused = MayUseInFolder(*target, former, kForeignFileInSharedFolder); refused != 0) {
            error_number = refused;
            return std::nullopt;
        }
    }
    if (exists && !S_ISREG(former.st_mode)) return direct(0);
    if (exists && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
        error_number = errno;
        return std::nullopt;
    }

    const std::size_t name_max = NameMax(Folder(*target));
    std::mt19937_64 random(std::random_device{}());
    // A replacement starts owner-only and takes the former file's bits
    // before any byte goes in; a new file starts with its own bits.
    const mode_t first_mode = exists ? 0600 : modes.new_file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TemporaryName(*target, random() % 1000000000, name_max);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, first_mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        if (exists) TakeOver(fd, former, modes);
        return OutputFile(*target, std::move(temp), fd, std::move(seams));
    }
    error_number = errno;
    return std::nullopt;
}

OutputFile::OutputFile(std::string target, std::string temp_name, int fd, Seams seams)
    : target_(std::move(target)),
      temp_name_(std::move(temp_name)),
      fd_(fd),
      direct_(temp_name_.empty()),
      seams_(std::move(seams)) {
    if (!temp_name_.empty()) slot_ = Remember(temp_name_);
}

OutputFile OutputFile::Adopt(int fd, Seams seams) {
    OutputFile file("", "", fd, std::move(seams));
    file.synced_ = false;
    return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_name_(std::exchange(other.temp_name_, {})),
      fd_(std::exchange(other.fd_, -1)),
      direct_(other.direct_),
      synced_(other.synced_),
      seams_(std::move(other.seams_)),
      buffer_(std::move(other.buffer_)),
      behind_(std::move(other.behind_)),
      write_errno_(other.write_errno_),
      given_(other.given_),
      slot_(std::exchange(other.slot_, -1)) {}

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Sync(int fd) const { return seams_.sync ? seams_.sync(fd) : ::fsync(fd); }

WriteBehind& OutputFile::Behind() {
    if (!behind_) {
        // A temporary file's finished pieces start on their way to the disk
        // at once, so that the flush before the rename finds little left to
        // do.  A direct write is not flushed and is left to the system.
        const int fd = fd_;
        const bool early = !direct_;
        auto write = [fd, early, seams = seams_, at = off_t{0}](std::string_view bytes) mutable {
            const int error = WriteAll(fd, bytes, seams);
            const auto size = static_cast<off_t>(bytes.size());
#ifdef SYNC_FILE_RANGE_WRITE
            if (error == 0 && early) (void)::sync_file_range(fd, at, size, SYNC_FILE_RANGE_WRITE);
#endif
            at += size;
            return error;
        };
        behind_ = std::make_unique<WriteBehind>(std::move(write));
    }
    return *behind_;
}

void OutputFile::Write(std::string_view bytes) {
    given_ += bytes.size();
    // A large piece goes through in buffer-sized parts: memory stays bounded.
    while (!bytes.empty()) {
        const std::size_t part = std::min(bytes.size(), kWriteBuffer - buffer_.size());
        buffer_.append(bytes.substr(0, part));
        bytes.remove_prefix(part);
        if (buffer_.size() == kWriteBuffer) {
            Behind().Hand(buffer_);
            buffer_.clear();
        }
    }
}

void OutputFile::Give(std::string& bytes) {
    given_ += bytes.size();
    if (!buffer_.empty()) {  // what came before goes first
        Behind().Hand(buffer_);
        buffer_.clear();
    }
    Behind().Hand(bytes);
}

bool OutputFile::failed() const { return write_errno_ != 0 || (behind_ && behind_->error() != 0); }

void OutputFile::Flush() {
    if (behind_) {
        behind_->Hand(buffer_);
        if (const int error = behind_->Finish(); write_errno_ == 0) write_errno_ = error;
    } else if (write_errno_ == 0) {
        write_errno_ = WriteAll(fd_, buffer_, seams_);
    }
    buffer_.clear();
}

CommitResult OutputFile::Commit(Progress* progress) {
    Flush();
    // The data reaches the disk before the rename, so that a crash leaves
    // either the former file or the whole new one.  Pipes, terminals and
    // most devices cannot be flushed and say so: that is no failure.
    if (write_errno_ == 0 && synced_ && Sync(fd_) != 0 && (!direct_ || (errno != EINVAL && errno != EROFS))) {
        write_errno_ = errno;
    }
    if (::close(std::exchange(fd_, -1)) != 0 && write_errno_ == 0) write_errno_ = errno;
    if (write_errno_ != 0) {
        Discard();
        return {CommitStatus::kFailed, write_errno_};
    }
    if (direct_) return {};
    if (!KeepGoing(progress, given_, given_)) {
        Discard();
        return {CommitStatus::kStopped, 0};
    }
    if (::rename(temp_name_.c_str(), target_.c_str()) != 0) {
        const int error_number = errno;
        Discard();
        return {CommitStatus::kFailed, error_number};
    }
    Forget(std::exchange(slot_, -1));
    temp_name_.clear();
    // The new name is only durable once the folder is on the disk too.  The
    // file is in place by now, so a failure here is not reported: nothing
    // could be undone.
    const int folder = ::open(Folder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)Sync(folder);
        ::close(folder);
    }
    return {};
}

void OutputFile::Discard() {
    // Standard output cannot be taken back: what was made before a failure
    // goes out, as a stream's buffer would at the end of the process.
    if (!synced_ && fd_ >= 0) Flush();
    behind_.reset();  // the writing thread ends before its file is closed and removed
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temp_name_.empty()) ::unlink(temp_name_.c_str());
    temp_name_.clear();
    Forget(std::exchange(slot_, -1));
}

}  // namespace veltrim::fileio
