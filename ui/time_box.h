// The time box every timed page shows: a disabled one-line box with the
// elapsed seconds and the label "seconds" after it, inside a group box.
#pragma once

#include <chrono>

class QLabel;
class QLineEdit;
class QWidget;

namespace veltrim {

struct TimeBox {
    QLineEdit* box;
    QLabel* unit;
};

TimeBox MakeTimeBox(QWidget* group, const char* box_name, const char* unit_name);

// Writes `elapsed` in seconds, to the millisecond, into `box`.  The times
// come from a steady clock, so a clock set back never gives a negative
// duration.
void ShowSeconds(QLineEdit& box, std::chrono::steady_clock::duration elapsed);

}  // namespace veltrim
