// veltrim-screenshots: renders each page of the main window, the how-to
// window and a message box to PNG files in the folder given, for the README.
// Dialogs are answered by script, so it runs unattended (under Xvfb, see
// scripts/screenshots.sh).
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <deque>

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/calc_page.h"
#include "ui/controls.h"
#include "ui/platform.h"

namespace veltrim {
namespace {

// Answers every dialog from queues, and shows nothing.
class ScriptPlatform final : public Platform {
public:
    // Each Open or Save dialog takes the next queued answer in order; once its queue is empty, the
    // dialog behaves as cancelled and returns the empty path.
    std::deque<QString> open_answers, save_answers;
    void ShowMessage(QWidget*, const QString&) override {}
    // Errors are printed rather than shown, so a failing handler still shows up in an unattended
    // run.
    void ShowError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", text.toLocal8Bit().constData());
    }
    QString RunOpenDialog(QWidget*, FileDialog&) override { return Take(open_answers); }
    QString RunSaveDialog(QWidget*, FileDialog&) override { return Take(save_answers); }
    void ShowModal(QDialog&) override {}
    std::int64_t WallClockSeconds() override { return 1'700'000'000; }

private:
    static QString Take(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Pending events are processed first, so the widget is laid out and painted as it now appears
// before it is grabbed. The file's suffix picks the image format, and a write that fails is
// reported on stderr and returns false.
bool Save(QWidget& widget, const QDir& folder, const char* name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (widget.grab().save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

void FillCalculator(TForm1& form) {
    CalcPage& page = *form.TabSheet4;
    // Sets both operand boxes and then clicks the page's button, so the screenshot shows the
    // computed result beside its operands.
    const auto click = [](QPlainTextEdit* a, QPlainTextEdit* b, QPushButton* button, const char* x, const char* y) {
        a->setPlainText(QString::fromLatin1(x));
        b->setPlainText(QString::fromLatin1(y));
        button->click();
    };
    click(page.Memo1, page.Memo2, page.Button6, "123456789012345678901234567890", "987654321098765432109876543210");
    click(page.Memo4, page.Memo5, page.Button7, "3", "5");
    click(page.Memo7, page.Memo8, page.Button8, "1234567890123456789012345678901234567890",
          "98765432109876543210987654321098765432109876543210");
    click(page.Memo10, page.Memo11, page.Button9, "1000000000000000000000000000000", "007");
}

int Run(const QDir& folder) {
    ScriptPlatform platform;
    TForm1 form(platform);
    TForm2 form2;
    form.SetHowToWindow(&form2);
    form.show();
    FillCalculator(form);

    bool ok = true;
    const char* pages[] = {"page1-key-creation.png", "page2-encryption.png", "page3-decryption.png",
                           "page4-calculator.png"};
    // Save comes before "&& ok", so a failed page still lets the later pages be written.
    for (int i = 0; i < 4; ++i) {
        form.TPageControl->setCurrentIndex(i);
        ok = Save(form, folder, pages[i]) && ok;
    }
    // The how-to window is shown only long enough to be grabbed, then hidden again.
    form2.show();
    ok = Save(form2, folder, "how-to.png") && ok;
    form2.hide();

    // The box is shown non-modally, so grabbing it does not block the way exec() would.
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), QStringLiteral("さよ～な～ら～"), QMessageBox::Ok, &form);
    box.show();
    ok = Save(box, folder, "message-box.png") && ok;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Exit codes are 2 for wrong usage, 1 when the folder cannot be made or any file is not
    // written, and 0 when every image was saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltrim-screenshots FOLDER\n");
        return 2;
    }
    // The style is set before any window is built, so every page renders in Fusion whatever the
    // desktop's default style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    veltrim::SetUpFonts();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) return 1;
    return veltrim::Run(folder);
}
