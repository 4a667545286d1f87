// The time box every timed page shows: a disabled one-line box with the
// elapsed seconds and the label "seconds" after it, inside a group box.
#pragma once

#include <QString>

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

// `elapsed` in seconds, to the microsecond, written out without an exponent
// and without trailing zeros ("0", "0.000347", "1.25", "125"): work of a
// small file takes well under a millisecond, which is still shown, not 0.
// The times come from a steady clock, so a clock set back never gives a
// negative duration.
QString SecondsText(std::chrono::steady_clock::duration elapsed);

// Writes SecondsText(elapsed) into `box`.
void ShowSeconds(QLineEdit& box, std::chrono::steady_clock::duration elapsed);

}  // namespace veltrim
