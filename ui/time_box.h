// The time box every timed page shows: a disabled one-line box with the
// elapsed seconds and the label "seconds" after it, inside a group box.
#pragma once

class QLabel;
class QLineEdit;
class QWidget;

namespace veltrim {

struct TimeBox {
    QLineEdit* box;
    QLabel* unit;
};

TimeBox MakeTimeBox(QWidget* group, const char* box_name, const char* unit_name);

}  // namespace veltrim
