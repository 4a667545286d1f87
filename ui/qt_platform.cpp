#include "ui/qt_platform.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "ui/long_work.h"

namespace veltrim {
namespace {

void ShowBox(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);  // paths and file bytes are never markup; "\n" breaks the line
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
    box.setWindowTitle(mode == QFileDialog::AcceptOpen ? QCoreApplication::translate("FileDialogs", "開く") : QCoreApplication::translate("FileDialogs", "名前を付けて保存"));
    box.setAcceptMode(mode);
    box.setFileMode(QFileDialog::AnyFile);  // the named file need not exist
    // The Save dialog asks before replacing an existing file.
    box.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFilters(dialog);
    box.setNameFilters(filters);
    if (dialog.filter_index >= 0 && dialog.filter_index < filters.size())
        box.selectNameFilter(filters[dialog.filter_index]);
    if (dialog.file_name.endsWith(u'/')) {
        box.setDirectory(dialog.file_name);  // a folder only: no name proposed
    } else if (!dialog.file_name.isEmpty()) {
        const QFileInfo last(dialog.file_name);
        box.setDirectory(last.absolutePath());
        box.selectFile(last.fileName());
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    dialog.file_name = QFileInfo(box.selectedFiles().constFirst()).absoluteFilePath();
    dialog.filter_index = std::max<int>(0, filters.indexOf(box.selectedNameFilter()));
    return dialog.file_name;
}

// Work that ends within this time shows no dialog; the window waits for it.
constexpr std::chrono::milliseconds kQuietTime(400);
constexpr std::chrono::milliseconds kProgressInterval(50);
constexpr int kBarSteps = 1000;

void ShowCount(QProgressDialog& dialog, const LongWork& work) {
    dialog.setLabelText(ProgressText(work));
    if (work.Unit() == WorkUnit::kBytes && work.Total() > 0) {
        dialog.setRange(0, kBarSteps);
        dialog.setValue(static_cast<int>(std::min(work.Done(), work.Total()) * kBarSteps / work.Total()));
    } else {
        dialog.setRange(0, 0);  // a busy bar: no total to count against
    }
}

}  // namespace

void ShowProgressDialog(QWidget* parent, LongWork& work) {
    work.Start();
    if (work.WaitFor(kQuietTime)) return;

    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ProgressDialog"));
    dialog.setWindowTitle(ApplicationTitle());
    dialog.setWindowModality(Qt::ApplicationModal);
    // Enter must not cancel long work: the button is never the default one.
    auto* cancel = new QPushButton(QCoreApplication::translate("LongWork", "キャンセル"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    cancel->setDefault(false);
    dialog.setCancelButton(cancel);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setMinimumWidth(360);
    ShowCount(dialog, work);
    // Cancel (the button, Escape, closing the dialog) stops the work.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&dialog, &work] {
        work.Cancel();
        dialog.reject();
    });
    QTimer poll;
    poll.setInterval(kProgressInterval);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&dialog, &work] {
        if (work.WaitFor(std::chrono::milliseconds(0))) {
            dialog.accept();
        } else {
            ShowCount(dialog, work);
        }
    });
    poll.start();
    dialog.exec();
    // However the dialog went away, work not ended by then was not waited for.
    if (!work.WaitFor(std::chrono::milliseconds(0))) work.Cancel();
}

void QtPlatform::ShowMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, text, QMessageBox::NoIcon);
}

void QtPlatform::ShowError(QWidget* parent, const QString& text) {
    ShowBox(parent, text, QMessageBox::Critical);
}

int QtPlatform::Ask(QWidget* parent, const QString& text, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> pressed;
    for (const QString& caption : buttons) pressed.push_back(box.addButton(caption, QMessageBox::ActionRole));
    if (!pressed.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton*>(pressed.front()));
        box.setEscapeButton(pressed.back());
    }
    box.exec();
    return static_cast<int>(pressed.indexOf(box.clickedButton()));
}

QString QtPlatform::RunOpenDialog(QWidget* parent, FileDialog& dialog) {
    return RunFileDialog(parent, dialog, QFileDialog::AcceptOpen);
}

QString QtPlatform::RunSaveDialog(QWidget* parent, FileDialog& dialog) {
    return RunFileDialog(parent, dialog, QFileDialog::AcceptSave);
}

void QtPlatform::ShowModal(QDialog& window) { window.exec(); }

void QtPlatform::ShowProgress(QWidget* parent, LongWork& work) { ShowProgressDialog(parent, work); }

KeyClock& QtPlatform::Clock() { return clock_; }

std::chrono::steady_clock::time_point QtPlatform::SteadyNow() { return std::chrono::steady_clock::now(); }

}  // namespace veltrim
