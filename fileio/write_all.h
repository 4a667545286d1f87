// Writing a whole text to a file descriptor.
#pragma once

#include <string_view>

namespace veltrim::fileio {

// Writes all of `bytes` to the descriptor, again after an interrupted or
// short write; false when a write fails.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace veltrim::fileio
