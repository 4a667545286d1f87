#include "ui/qt_platform.h"

#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

namespace veltrim {
namespace {

void ShowBox(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

// Qt reads a type's patterns from the ASCII parentheses at the end of its
// name; the descriptions carry full-width ones, so the patterns are added in
// a hidden detail.  "*.*" means every file, also one without a dot.
QStringList NameFilters(const FileDialog& dialog) {
    const QStringList descriptions = dialog.Descriptions();
    const QStringList patterns = dialog.Patterns();
    QStringList filters;
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        const QString pattern = patterns[i] == QStringLiteral("*.*") ? QStringLiteral("*") : patterns[i];
        filters << QStringLiteral("%1 (%2)").arg(descriptions[i], pattern);
    }
    return filters;
}

QString RunFileDialog(QWidget* parent, FileDialog& dialog, QFileDialog::AcceptMode mode) {
    QFileDialog box(parent);
    box.setWindowTitle(mode == QFileDialog::AcceptOpen ? QStringLiteral("開く") : QStringLiteral("名前を付けて保存"));
    box.setAcceptMode(mode);
    box.setFileMode(QFileDialog::AnyFile);  // the named file need not exist
    box.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                   QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(dialog);
    box.setNameFilters(filters);
    if (dialog.filter_index >= 0 && dialog.filter_index < filters.size())
        box.selectNameFilter(filters[dialog.filter_index]);
    if (!dialog.file_name.isEmpty()) {
        const QFileInfo last(dialog.file_name);
        box.setDirectory(last.absolutePath());
        box.selectFile(last.fileName());
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    dialog.file_name = QFileInfo(box.selectedFiles().constFirst()).absoluteFilePath();
    dialog.filter_index = std::max<int>(0, filters.indexOf(box.selectedNameFilter()));
    return dialog.file_name;
}

}  // namespace

void QtPlatform::ShowMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, text, QMessageBox::NoIcon);
}

void QtPlatform::ShowError(QWidget* parent, const QString& text) {
    ShowBox(parent, text, QMessageBox::Critical);
}

QString QtPlatform::RunOpenDialog(QWidget* parent, FileDialog& dialog) {
    return RunFileDialog(parent, dialog, QFileDialog::AcceptOpen);
}

QString QtPlatform::RunSaveDialog(QWidget* parent, FileDialog& dialog) {
    return RunFileDialog(parent, dialog, QFileDialog::AcceptSave);
}

void QtPlatform::ShowModal(QDialog& window) { window.exec(); }

KeyClock& QtPlatform::Clock() { return clock_; }

std::int64_t QtPlatform::SystemClock::Now() { return QDateTime::currentSecsSinceEpoch(); }

bool QtPlatform::SystemClock::WaitUntilAfter(std::int64_t second, Progress* progress) {
    while (Now() <= second) {
        if (!KeepGoing(progress, 0, 0)) return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace veltrim
