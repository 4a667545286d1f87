// Times the window on a large file: from the click on "Encryption" to the
// cipher text shown, from the click on "Decryption" of that cipher text to
// the bytes shown, and the program's peak memory; then the calculator's
// product and division of numbers of a million digits, click to shown, and
// a paste of a 10^7-digit number into an operand box, and, for a long
// product, the time from the click to its progress dialog and from Cancel to
// an idle window.  The window runs as the
// user sees it (its progress dialog included) on the offscreen platform; the
// message boxes and file dialogs answer by themselves.
//
//   veltrim-measure [MEGABYTES] [DIGITS]
//
// encrypts MEGABYTES (10 when not given) of seeded random bytes with a key of
// two DIGITS-digit primes (16 when not given), then decrypts the result.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

#include "keys/key_pair.h"
#include "tools/scripted_platform.h"
#include "ui/Unit1.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"

namespace veltrim {
namespace {

using Clock = std::chrono::steady_clock;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 FileSize(const QString& path) { return QFile(path).size(); }

struct Seconds {
    double choose;  // the click that chooses the file, to its end
    double shown;   // from the click on the cipher's button to the result shown
    double all;     // to the click's end, the result saved
};

// Chooses `file`, types the key, clicks `run`, and saves to `out`.  The
// first message after the click on `run` is the save flow's announcement,
// which comes right after the result is shown.
Seconds Click(ScriptedPlatform& platform, QPushButton& choose, const QString& file, QLineEdit& key1,
              QLineEdit& key2, const QString& a, const QString& b, QPushButton& run, const QString& out) {
    platform.open_answers = {file};
    const Clock::time_point choose_start = Clock::now();
    choose.click();
    const double choosing = std::chrono::duration<double>(Clock::now() - choose_start).count();
    key1.setText(a);
    key2.setText(b);
    platform.save_answers = {out};
    std::optional<Clock::time_point> shown;
    platform.on_event = [&shown](const std::string& event) {
        if (event.starts_with("error: ")) std::fprintf(stderr, "%s\n", event.c_str());
        if (event.starts_with("message: ") && !shown) shown = Clock::now();
    };
    const Clock::time_point start = Clock::now();
    run.click();
    const Clock::time_point end = Clock::now();
    platform.on_event = nullptr;
    const auto seconds = [start](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
    return {choosing, shown ? seconds(*shown) : -1.0, seconds(end)};
}

// Pastes a one-line number of 10^7 digits into an empty operand box and
// types a digit at its end, each until the box has repainted.
void MeasurePaste(QPlainTextEdit& box, std::mt19937& random) {
    QString digits(10'000'000, u'0');
    for (QChar& c : digits) c = QChar(char16_t(u'0' + random() % 10));
    QGuiApplication::clipboard()->setText(digits);
    box.setFocus();
    const Clock::time_point start = Clock::now();
    box.paste();
    box.repaint();
    QCoreApplication::processEvents();
    const double paste = std::chrono::duration<double>(Clock::now() - start).count();

    box.moveCursor(QTextCursor::End);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    const Clock::time_point type_start = Clock::now();
    QCoreApplication::sendEvent(&box, &press);
    QCoreApplication::sendEvent(&box, &release);
    box.repaint();
    QCoreApplication::processEvents();
    const double typing = std::chrono::duration<double>(Clock::now() - type_start).count();
    const bool whole = ReadOperand(box) == (digits + QStringLiteral("5")).toStdString();
    std::printf("calculator: %.3f s to paste a one-line number of 10,000,000 digits and show it, "
                "%.3f s to type a digit at its end; the box reads %s\n",
                paste, typing, whole ? "every digit" : "OTHER DIGITS");
    box.clear();
}

// Starts a product of two numbers of 20,000,000 digits, clicks Cancel in
// its progress dialog after a second, and times from that click until the
// window is idle again (the click's handler has returned).
void MeasureCancel(CalcPage& page, std::mt19937& random) {
    QString a(20'000'000, u'0'), b(20'000'000, u'0');
    for (QChar& c : a) c = QChar(char16_t(u'1' + random() % 9));
    for (QChar& c : b) c = QChar(char16_t(u'1' + random() % 9));
    page.Memo7->setPlainText(a);
    page.Memo8->setPlainText(b);
    std::optional<Clock::time_point> cancelled, dialog_shown;
    QTimer poll;
    poll.setInterval(20);
    const Clock::time_point start = Clock::now();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && !dialog_shown) dialog_shown = Clock::now();
        if (dialog == nullptr || cancelled || Clock::now() - start < std::chrono::seconds(1)) return;
        cancelled = Clock::now();
        dialog->cancel();
    });
    poll.start();
    page.Button8->click();
    const Clock::time_point idle = Clock::now();
    poll.stop();
    if (!cancelled) {
        std::printf("calculator: the product of 20,000,000 digits ended before it could be cancelled (%.2f s)\n",
                    std::chrono::duration<double>(idle - start).count());
        return;
    }
    // The window waits up to 0.4 s for work that may end at once before it
    // shows the dialog; anything beyond that is the window held up by the click.
    if (dialog_shown) {
        std::printf("calculator: %.3f s from the click on the product's = to its progress dialog "
                    "(0.4 s of it the wait for quick work), operands of 20,000,000 digits\n",
                    std::chrono::duration<double>(*dialog_shown - start).count());
    }
    std::printf("calculator: %.3f s from Cancel to the window idle, a second into a product of 20,000,000 digits\n",
                std::chrono::duration<double>(idle - *cancelled).count());
    page.Memo7->clear();
    page.Memo8->clear();
}

int Measure(int megabytes, int digits) {
    QTemporaryDir dir;
    const QString plain_path = dir.filePath(QStringLiteral("plain.bin"));
    const QString cipher_path = dir.filePath(QStringLiteral("plain.cipher"));
    const QString back_path = dir.filePath(QStringLiteral("plain.back"));
    QByteArray plain(qsizetype(megabytes) * 1024 * 1024, '\0');
    std::mt19937 random(20261217);
    for (char& c : plain) c = static_cast<char>(random() & 0xFF);
    {
        QFile file(plain_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(plain) != plain.size()) return 1;
    }

    SteppingClock key_clock(1'700'000'000);
    const KeyCreation creation = CreateKeyPair(digits, digits, key_clock);
    const QString e = QString::fromStdString(ReverseText(creation.key.e));
    const QString n = QString::fromStdString(ReverseText(creation.key.n));
    const QString d = QString::fromStdString(ReverseText(creation.key.d));

    // The real progress dialog and the real steady clock; the message boxes
    // and file dialogs answer by script.
    ScriptedPlatform platform;
    platform.show_progress_dialog = true;
    platform.real_steady_clock = true;
    platform.clock.Restart(1'700'000'000);
    TForm1 form(platform);
    form.show();
    const long before = PeakKilobytes();
    EncryptPage& enc = *form.TabSheet2;
    const Seconds encryption =
        Click(platform, *enc.Button2, plain_path, *enc.Edit8, *enc.Edit9, e, n, *enc.Button3, cipher_path);
    const long after_encryption = PeakKilobytes();
    DecryptPage& dec = *form.TabSheet3;
    const Seconds decryption =
        Click(platform, *dec.Button4, cipher_path, *dec.Edit6, *dec.Edit7, d, n, *dec.Button5, back_path);

    QFile back(back_path);
    const bool same = back.open(QIODevice::ReadOnly) && back.readAll() == plain;
    std::printf("plain %lld bytes, key %d/%d digits (n has %lld digits), cipher text %lld bytes\n",
                static_cast<long long>(plain.size()), digits, digits, static_cast<long long>(n.size()),
                static_cast<long long>(FileSize(cipher_path)));
    std::printf("encryption: %.2f s to choose the file; %.2f s to the cipher text shown, %.2f s with the file saved\n",
                encryption.choose, encryption.shown, encryption.all);
    std::printf("decryption: %.2f s to choose the file; %.2f s to the bytes shown, %.2f s with the file saved; %s\n",
                decryption.choose, decryption.shown, decryption.all,
                same ? "the bytes came back exactly" : "THE BYTES DIFFER");
    std::printf("peak memory: %ld MB before the clicks, %ld MB after encryption, %ld MB in all\n", before / 1024,
                after_encryption / 1024, PeakKilobytes() / 1024);

    CalcPage& calc = *form.TabSheet4;
    form.TPageControl->setCurrentWidget(&calc);
    MeasurePaste(*calc.Memo1, random);
    MeasureCancel(calc, random);

    // The calculator: operands of 2,000,000 and 1,000,000 digits.
    QString a(2'000'000, u'0'), b(1'000'000, u'0');
    for (QChar& c : a) c = QChar(char16_t(u'0' + random() % 10));
    for (QChar& c : b) c = QChar(char16_t(u'1' + random() % 9));
    const auto time_click = [](QPlainTextEdit& x, QPlainTextEdit& y, const QString& u, const QString& v,
                               QPushButton& button) {
        x.setPlainText(u);
        y.setPlainText(v);
        const Clock::time_point start = Clock::now();
        button.click();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const double product = time_click(*calc.Memo7, *calc.Memo8, a, b, *calc.Button8);
    const double division = time_click(*calc.Memo10, *calc.Memo11, a, b, *calc.Button9);
    std::printf("calculator: %.2f s for the product of 2,000,000 by 1,000,000 digits shown (%lld digits), "
                "%.2f s for their quotient and remainder shown\n",
                product, static_cast<long long>(calc.Memo9->toPlainText().size() - calc.Memo9->blockCount() + 1),
                division);
    return same ? 0 : 1;
}

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    veltrim::SetUpFonts();
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 10;
    const int digits = argc > 2 ? std::atoi(argv[2]) : 16;
    if (megabytes < 0 || digits < veltrim::kMinPrimeDigits || digits > veltrim::kMaxPrimeDigits) {
        std::fprintf(stderr, "usage: veltrim-measure [MEGABYTES] [DIGITS 3-16]\n");
        return 2;
    }
    return veltrim::Measure(megabytes, digits);
}
