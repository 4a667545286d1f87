#include "ui/time_box.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls.h"

namespace veltrim {

TimeBox MakeTimeBox(QWidget* group, const char* box_name, const char* unit_name) {
    QLineEdit* box = MakeEdit(group, box_name, 8, 16, 65, 20);
    box->setEnabled(false);  // shows the seconds; nothing to type
    SetColor(*box, QPalette::Text, colors::kWindowText);  // readable although disabled
    return {box, MakeLabel(group, unit_name, 80, 24, QCoreApplication::translate("TimeBox", "seconds"))};
}

QString SecondsText(std::chrono::steady_clock::duration elapsed) {
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    // Whole seconds and the fraction apart: no rounding of a double, and no
    // exponent for times below 0.0001 s.
    QString text = QString::number(micro / 1'000'000);
    const auto fraction = micro % 1'000'000;
    if (fraction == 0) return text;
    QString digits = QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
    while (digits.endsWith(u'0')) digits.chop(1);
    return text + u'.' + digits;
}

void ShowSeconds(QLineEdit& box, std::chrono::steady_clock::duration elapsed) { box.setText(SecondsText(elapsed)); }

}  // namespace veltrim
