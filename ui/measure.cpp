// Times the window on a large file: from the click on "Encryption" to the
// cipher text shown, from the click on "Decryption" of that cipher text to
// the bytes shown, and the program's peak memory.  The window runs as the
// user sees it (its progress dialog included) on the offscreen platform; the
// message boxes and file dialogs answer by themselves.
//
//   veltrim-measure [MEGABYTES] [DIGITS]
//
// encrypts MEGABYTES (10 when not given) of seeded random bytes with a key of
// two DIGITS-digit primes (16 when not given), then decrypts the result.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>

#include "keys/key_pair.h"
#include "ui/Unit1.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/qt_platform.h"

namespace veltrim {
namespace {

using Clock = std::chrono::steady_clock;

// The real progress dialog; messages and file dialogs answer by themselves.
// The first message after a click is the save flow's announcement, which
// comes right after the result is shown.
class MeasurePlatform final : public Platform {
public:
    std::deque<QString> answers;
    std::optional<Clock::time_point> shown;

    void ShowMessage(QWidget*, const QString&) override {
        if (!shown) shown = Clock::now();
    }
    void ShowError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", text.toLocal8Bit().constData());
    }
    QString RunOpenDialog(QWidget*, FileDialog&) override { return Take(); }
    QString RunSaveDialog(QWidget*, FileDialog&) override { return Take(); }
    void ShowModal(QDialog&) override {}
    void ShowProgress(QWidget* parent, LongWork& work) override { ShowProgressDialog(parent, work); }
    KeyClock& Clock() override { return clock_; }
    Clock::time_point SteadyNow() override { return Clock::now(); }

private:
    QString Take() {
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    SteppingClock clock_{1'700'000'000};
};

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 FileSize(const QString& path) { return QFile(path).size(); }

// Chooses `file`, types the key, clicks `run`, and saves to `out`; returns
// the seconds from the click to the result shown and to the click's end.
std::pair<double, double> Click(MeasurePlatform& platform, QPushButton& choose, const QString& file,
                                QLineEdit& key1, QLineEdit& key2, const QString& a, const QString& b,
                                QPushButton& run, const QString& out) {
    platform.answers = {file};
    choose.click();
    key1.setText(a);
    key2.setText(b);
    platform.answers = {out};
    platform.shown.reset();
    const Clock::time_point start = Clock::now();
    run.click();
    const Clock::time_point end = Clock::now();
    const auto seconds = [start](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
    return {platform.shown ? seconds(*platform.shown) : -1.0, seconds(end)};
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
    const QString e = QString::fromStdString(WrittenForm(creation.key.e));
    const QString n = QString::fromStdString(WrittenForm(creation.key.n));
    const QString d = QString::fromStdString(WrittenForm(creation.key.d));

    MeasurePlatform platform;
    TForm1 form(platform);
    form.show();
    const long before = PeakKilobytes();
    EncryptPage& enc = *form.TabSheet2;
    const auto [enc_shown, enc_all] =
        Click(platform, *enc.Button2, plain_path, *enc.Edit8, *enc.Edit9, e, n, *enc.Button3, cipher_path);
    const long after_encryption = PeakKilobytes();
    DecryptPage& dec = *form.TabSheet3;
    const auto [dec_shown, dec_all] =
        Click(platform, *dec.Button4, cipher_path, *dec.Edit6, *dec.Edit7, d, n, *dec.Button5, back_path);

    QFile back(back_path);
    const bool same = back.open(QIODevice::ReadOnly) && back.readAll() == plain;
    std::printf("plain %lld bytes, key %d/%d digits (n has %lld digits), cipher text %lld bytes\n",
                static_cast<long long>(plain.size()), digits, digits, static_cast<long long>(n.size()),
                static_cast<long long>(FileSize(cipher_path)));
    std::printf("encryption: %.2f s to the cipher text shown, %.2f s with the file saved\n", enc_shown, enc_all);
    std::printf("decryption: %.2f s to the bytes shown, %.2f s with the file saved; %s\n", dec_shown, dec_all,
                same ? "the bytes came back exactly" : "THE BYTES DIFFER");
    std::printf("peak memory: %ld MB before the clicks, %ld MB after encryption, %ld MB in all\n", before / 1024,
                after_encryption / 1024, PeakKilobytes() / 1024);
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
