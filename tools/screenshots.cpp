// veltrim-screenshots: renders each page of the main window, the how-to
// window, a message box and the About box to PNG files in the folder given,
// for the README: also the 256 byte values decrypted, a product of a million
// digits and a larger window.
// Dialogs are answered by script, so it runs unattended (under Xvfb, see
// scripts/screenshots.sh).  `--lang en` renders the window in English.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/scripted_platform.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/about_box.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/key_page.h"
#include "ui/break_key_dialog.h"
#include "ui/controls.h"
#include "ui/language.h"
#include "ui/page_services.h"
#include "ui/sieve_picture.h"
#include "ui/working_view.h"

namespace veltrim {
namespace {

bool Save(QWidget& widget, const QDir& folder, const char* name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (widget.grab().save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

void FillCalculator(TForm1& form) {
    CalcPage& page = *form.TabSheet4;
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

// A real exchange: a key pair, a short Japanese letter encrypted with its
// public numbers, and the cipher text decrypted with its private number.
bool RunExchange(TForm1& form, ScriptedPlatform& platform, const QDir& work) {
    KeyPage& keys = *form.TabSheet1;
    keys.ComboBox1->setCurrentIndex(keys.ComboBox1->findText(QStringLiteral("8")));
    keys.ComboBox2->setCurrentIndex(keys.ComboBox2->findText(QStringLiteral("9")));
    platform.save_answers = {work.filePath(QStringLiteral("key.txt"))};
    keys.Button1->click();

    const QString letter = work.filePath(QStringLiteral("letter.txt"));
    QFile file(letter);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QString text = CurrentLanguage() == kEnglish
                             ? QStringLiteral("Hello,\nI made a key and encrypted this file with it.\nVeltrim\n")
                             : QStringLiteral("こんにちは。\n鍵を作って、このファイルを暗号化しました。\nVeltrim\n");
    file.write(text.toUtf8());
    file.close();

    EncryptPage& enc = *form.TabSheet2;
    platform.open_answers = {letter};
    enc.Button2->click();
    enc.Edit8->setText(keys.Edit2->text());
    enc.Edit9->setText(keys.Edit3->text());
    platform.save_answers = {work.filePath(QStringLiteral("letter.cipher"))};
    enc.Button3->click();

    DecryptPage& dec = *form.TabSheet3;
    platform.open_answers = {work.filePath(QStringLiteral("letter.cipher"))};
    dec.Button4->click();
    dec.Edit6->setText(keys.Edit1->text());
    dec.Edit7->setText(keys.Edit3->text());
    platform.save_answers = {work.filePath(QStringLiteral("letter.out"))};
    dec.Button5->click();
    return dec.RichEdit4->toPlainText() == enc.RichEdit1->toPlainText();
}

// Every byte value, 0 to 255, encrypted and decrypted with the key on the
// key page: the decryption page then shows the control characters' pictures.
bool RunAllBytes(TForm1& form, ScriptedPlatform& platform, const QDir& work) {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const QString plain = work.filePath(QStringLiteral("all-bytes.bin"));
    QFile file(plain);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    EncryptPage& enc = *form.TabSheet2;
    platform.open_answers = {plain};
    enc.Button2->click();
    platform.save_answers = {work.filePath(QStringLiteral("all-bytes.cipher"))};
    enc.Button3->click();
    DecryptPage& dec = *form.TabSheet3;
    platform.open_answers = {work.filePath(QStringLiteral("all-bytes.cipher"))};
    dec.Button4->click();
    platform.save_answers = {work.filePath(QStringLiteral("all-bytes.out"))};
    dec.Button5->click();
    QFile back(work.filePath(QStringLiteral("all-bytes.out")));
    return back.open(QIODevice::ReadOnly) && back.readAll() == bytes;
}

// The working window's tabs after the exchange: the key, the records, the
// practice, a broken key and the size chart from a short series measured
// here (the points differ from machine to machine).
bool WorkingViews(TForm1& form, ScriptedPlatform& platform, const QDir& folder) {
    WorkingWindow& view = *form.Working1;
    form.ShowWorking1->trigger();
    view.resize(820, 700);
    bool ok = true;
    const char* names[] = {"working-key.png", "working-encryption.png", "working-decryption.png"};
    for (int i = 0; i < 3; ++i) {
        view.Tabs->setCurrentIndex(i);
        ok = Save(view, folder, names[i]) && ok;
    }
    view.Tabs->setCurrentIndex(0);
    QApplication::processEvents();
    view.KeyText->verticalScrollBar()->setValue(view.KeyText->verticalScrollBar()->maximum());
    ok = Save(view, folder, "working-key-table.png") && ok;

    view.Practice->setChecked(true);
    view.KeyPractice->AnswerBox(0)->setText(form.TabSheet1->Edit3->text());
    view.KeyPractice->Check(0);
    view.KeyPractice->AnswerBox(1)->setText(QStringLiteral("123456789"));
    view.KeyPractice->Check(1);
    QApplication::processEvents();
    view.KeyText->verticalScrollBar()->setValue(view.KeyText->verticalScrollBar()->maximum());
    ok = Save(view, folder, "working-practice.png") && ok;
    view.Practice->setChecked(false);

    PageServices services{platform, form};
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(form.TabSheet1->Edit2->text());
    dialog.PublicKey2->setText(form.TabSheet1->Edit3->text());
    dialog.Break->click();
    view.Tabs->setCurrentIndex(3);
    ok = Save(view, folder, "working-break.png") && ok;
    // A modulus of 49 digits, which the sieve splits: its relations drawn.
    dialog.PublicKey2->setText(QStringLiteral("2449489742783178098197381714378437998516709830551"));
    dialog.Break->click();
    QApplication::processEvents();
    ok = Save(view, folder, "working-break-sieve.png") && ok;
    // One of 63 digits, a few seconds' sieving, caught under the real
    // progress dialog once the sieve has half the relations it needs: the
    // picture as it grows.
    platform.show_progress_dialog = true;
    bool caught = false;
    QTimer catcher;
    catcher.setInterval(50);
    QObject::connect(&catcher, &QTimer::timeout, &view, [&] {
        const std::shared_ptr<const ProgressTrace>& trace = view.Sieve->Trace();
        if (caught || trace == nullptr) return;
        const std::vector<ProgressTrace::StageMark> stages = trace->Stages();
        const std::vector<ProgressTrace::Sample> samples = trace->Samples();
        if (stages.empty() || stages.back().stage != factor::FactorStage::kQuadraticSieve || samples.empty() ||
            samples.back().done * 2 < samples.back().total) {
            return;
        }
        caught = true;
        ok = Save(view, folder, "working-break-live.png") && ok;
    });
    catcher.start();
    dialog.PublicKey2->setText(QStringLiteral("853973422267356706546355086957229859513542152600850901582280981"));
    dialog.Break->click();
    catcher.stop();
    platform.show_progress_dialog = false;
    if (!caught) {
        std::fprintf(stderr, "the sieve's picture was not caught half way\n");
        ok = false;
    }

    view.Tabs->setCurrentIndex(4);
    view.MeasureClick(12);
    ok = Save(view, folder, "working-size-chart.png") && ok;
    view.hide();
    return ok;
}

// A product of a million digits: two numbers of 500,000 digits.
void MillionDigitProduct(TForm1& form) {
    CalcPage& page = *form.TabSheet4;
    QString a(500'000, u'9'), b(500'000, u'0');
    for (qsizetype i = 0; i < b.size(); ++i) b[i] = QChar(char16_t(u'1' + i * 7 % 9));
    page.Memo7->setPlainText(a);
    page.Memo8->setPlainText(b);
    page.Button8->click();
}

int Run(const QDir& folder) {
    // The dialogs answer by script and nothing modal shows.  The times shown
    // are measured on the real steady clock; the key comes from a fixed
    // second, so it is the same from run to run.
    ScriptedPlatform platform;
    platform.real_steady_clock = true;
    platform.clock.Restart(1'700'000'000);
    platform.on_event = [](const std::string& event) {
        if (event.starts_with("error: ")) std::fprintf(stderr, "%s\n", event.c_str());
    };
    TForm1 form(platform);
    TForm2 form2;
    form.SetHowToWindow(&form2);
    form.show();
    FillCalculator(form);
    // Open before the exchange, so that the key page keeps its working.
    form.ShowWorking1->trigger();
    QTemporaryDir work;
    if (!work.isValid() || !RunExchange(form, platform, QDir(work.path()))) {
        std::fprintf(stderr, "the exchange did not come back whole\n");
        return 1;
    }

    bool ok = true;
    const char* pages[] = {"page1-key-creation.png", "page2-encryption.png", "page3-decryption.png",
                           "page4-calculator.png"};
    for (int i = 0; i < 4; ++i) {
        form.TPageControl->setCurrentIndex(i);
        ok = Save(form, folder, pages[i]) && ok;
    }
    ok = WorkingViews(form, platform, folder) && ok;

    if (!RunAllBytes(form, platform, QDir(work.path()))) {
        std::fprintf(stderr, "the 256 byte values did not come back whole\n");
        return 1;
    }
    form.TPageControl->setCurrentIndex(2);
    ok = Save(form, folder, "page3-all-bytes.png") && ok;

    MillionDigitProduct(form);
    form.TPageControl->setCurrentIndex(3);
    ok = Save(form, folder, "page4-million-digits.png") && ok;

    // A larger window: the result boxes take the room.
    form.resize(form.width() + 260, form.height() + 160);
    form.TPageControl->setCurrentIndex(2);
    ok = Save(form, folder, "page3-larger-window.png") && ok;
    form2.show();
    ok = Save(form2, folder, "how-to.png") && ok;
    form2.hide();

    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), TForm1::tr("さよ～な～ら～"), QMessageBox::Ok, &form);
    box.show();
    ok = Save(box, folder, "message-box.png") && ok;
    box.hide();

    const std::unique_ptr<QMessageBox> about(NewAboutBox(&form));
    about->show();
    ok = Save(*about, folder, "about.png") && ok;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool english = argc == 4 && std::string(argv[1]) == "--lang" && std::string(argv[2]) == "en";
    if (argc != 2 && !english) {
        std::fprintf(stderr, "usage: veltrim-screenshots [--lang en] FOLDER\n");
        return 2;
    }
    if (english && !veltrim::InstallLanguage(veltrim::kEnglish, {QStringLiteral(VELTRIM_QM_DIR)})) {
        std::fprintf(stderr, "no English translation in %s\n", VELTRIM_QM_DIR);
        return 1;
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    veltrim::SetUpFonts();
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) return 1;
    return veltrim::Run(folder);
}
