/*
 * Repeats write until every byte is taken, again after EINTR; a write of zero bytes counts as a
 * failure, so the loop cannot spin.
 */
#include "fileio/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace veltrim::fileio {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace veltrim::fileio
