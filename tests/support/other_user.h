// Work done as another, unprivileged user, for tests of what a program
// running as root does with files that someone else made.  Header-only,
// plain POSIX.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace veltrim::test {

// The account the work runs as: "nobody" on Debian and most systems.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Why the work cannot run as another user here, or empty when it can.
inline std::string NoOtherUser() {
    if (::geteuid() != 0) return "needs root, to act as a second user (uid 65534) who makes files first";
    return "";
}

// Runs `work` in a child process as kOtherUser; true when it ran and
// returned true.  The child ends with _exit: nothing of the test's own
// state is flushed or torn down twice.
inline bool AsOtherUser(const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
        ::umask(077);
        ::_exit(became && work() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace veltrim::test
