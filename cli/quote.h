// Names and typed text shown in messages, quoted as coreutils quotes them
// (its shell-escape style): 'plain', "it's", and control characters, bytes
// that are not UTF-8 and the C1 controls written as $'\033' escapes between
// quoted runs.  What a message shows can be pasted back into a shell, and
// nothing in it is sent to the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace veltrim::cli {

std::string Quote(std::string_view text);

// `message` with every control byte (below 0x20, and 0x7F) written as a
// backslash escape: the last guard before a line goes to the terminal.
std::string WithoutControls(std::string_view message);

}  // namespace veltrim::cli
