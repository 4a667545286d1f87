#include "ui/time_box.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls.h"
#include "ui/platform.h"

namespace veltrim {

TimeBox MakeTimeBox(QWidget* group, const char* box_name, const char* unit_name) {
    QLineEdit* box = MakeEdit(group, box_name, 8, 16, 65, 20);
    box->setEnabled(false);  // shows the seconds; nothing to type
    SetColor(*box, QPalette::Text, colors::kWindowText);  // readable although disabled
    return {box, MakeLabel(group, unit_name, 80, 24, QCoreApplication::translate("TimeBox", "seconds"))};
}

void ShowSeconds(QLineEdit& box, std::chrono::steady_clock::duration elapsed) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
    box.setText(FloatToStr(static_cast<double>(milliseconds.count()) / 1000.0));
}

}  // namespace veltrim
