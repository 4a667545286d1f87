// Start-up of the window program: the fonts, the main window, the hidden
// how-to window, then the message loop.
#pragma once

#include <QString>

#include <optional>

#include "ui/platform.h"

namespace veltrim {

// Runs Veltrim on the existing QApplication until it ends; returns the exit
// status: 0 when the main window is closed, 1 after File -> End.  An error
// escaping start-up is shown in the error box and ends the program with 0.
// The window speaks `language` (a code of Languages()), or else the language
// saved in the user's settings.
int RunVeltrim(Platform& platform, const std::optional<QString>& language = std::nullopt);

}  // namespace veltrim
