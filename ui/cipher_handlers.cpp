// The click handlers of the encryption and decryption pages.  Each reads its
// boxes and file, calls one cipher function, then shows and saves the result;
// the cipher core checks the typed keys and gives every error's text.  The
// file is read and the cipher run off the user-interface thread, under a
// progress dialog; a cancel leaves the page as it was.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cipher/cipher.h"
#include "cipher/cipher_key.h"
#include "ui/Unit1.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/display_text.h"

namespace veltrim {
namespace {

// Files are read in slices of this many bytes, asking `progress` between.
constexpr qint64 kReadSlice = 16 * 1024 * 1024;

// The whole file, or nullopt when it cannot be read.  A cancel between
// slices stops the reading (what is returned then is unused);
// the reading counts as none of the file's bytes done yet.
std::optional<QByteArray> ReadWholeFile(const QString& path, Progress& progress) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.isSequential()) {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return std::nullopt;
        return bytes;
    }
    QByteArray bytes;
    bytes.reserve(file.size());
    while (progress.Report(0, std::uint64_t(file.size()))) {
        const QByteArray slice = file.read(kReadSlice);
        if (file.error() != QFileDevice::NoError) return std::nullopt;
        if (slice.isEmpty()) break;
        bytes += slice;
    }
    return bytes;
}

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// A cipher result as bytes, without a copy: valid while `bytes` lives unchanged.
QByteArray Bytes(const std::string& bytes) { return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())); }

// What one run of the cipher gives: the input (nullopt when the file cannot
// be read), the result, and the steady times around the cipher.
struct CipherRun {
    std::optional<QByteArray> input;
    CipherResult result;
    std::chrono::steady_clock::time_point start, end;
};

using CipherFunction = CipherResult (*)(std::string_view, const CipherKey&, Progress*);

// Reads the file at `path` and runs `cipher` over it under a progress dialog
// showing `what`.  nullopt when the user cancelled.
std::optional<CipherRun> RunCipher(TForm1& form, const QString& what, const QString& path, CipherFunction cipher,
                                   const CipherKey& key) {
    CipherRun run;
    const bool done = form.RunLongWork(what, WorkUnit::kBytes, [&](Progress& progress) {
        run.input = ReadWholeFile(path, progress);
        if (!run.input) return;
        run.start = form.platform().SteadyNow();
        run.result = cipher(View(*run.input), key, &progress);
        run.end = form.platform().SteadyNow();
    });
    if (!done) return std::nullopt;
    return run;
}

// The part of a file that is shown: its first kShowLimit + 1 bytes (one more
// than is shown tells that the file is cut), and its whole size; nullopt when
// it cannot be read.  The work reads the whole file when it needs it.
struct FileHead {
    QByteArray bytes;
    qsizetype size = 0;
};

std::optional<FileHead> ReadHead(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    FileHead head;
    head.bytes = file.isSequential() ? file.readAll() : file.read(kShowLimit + 1);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    head.size = file.isSequential() ? head.bytes.size() : std::max<qsizetype>(file.size(), head.bytes.size());
    return head;
}

// Shows bytes as text in an emptied box, in pieces or whole; of more than
// kShowLimit bytes only the beginning is shown, under a line that says so.
// `size` is the whole size of what `bytes` begins.
void ShowBytes(const QByteArray& bytes, qsizetype size, QPlainTextEdit& box, bool in_pieces) {
    box.clear();
    const QString text = DisplayText(bytes);
    if (in_pieces) {
        ShowInPieces(text, box);
    } else {
        box.setPlainText(text);
    }
    if (size > kShowLimit) QTextCursor(box.document()).insertText(CutNote(kShowLimit, size) + u'\n');
}

// Choosing a file: the box is emptied; a cancelled dialog changes nothing
// more.  A file that cannot be read is an error, and the remembered path
// stays the former one.
void ChooseFile(TForm1& form, QPlainTextEdit& view, QLabel& path_label, QString& path, const QString& message) {
    view.clear();
    const QString chosen = form.platform().RunOpenDialog(&form, form.OpenDialog1);
    if (chosen.isEmpty()) return;
    const std::optional<FileHead> head = ReadHead(chosen);
    if (!head) throw HandlerError(QStringLiteral("ファイルを読み込めませんでした。\n%1").arg(chosen));
    path = chosen;
    ShowBytes(head->bytes, head->size, view, false);
    SetCaption(path_label, path);
    form.platform().ShowMessage(&form, QStringLiteral("ファイルの内容をプログラムが覚えました。\n") + message);
}

// The typed keys, or nullopt after the core's refusal has been shown.
std::optional<CipherKey> TypedKey(TForm1& form, const QLineEdit& exponent, const QLineEdit& modulus,
                                  Direction direction) {
    const KeyCheck check = CheckKey(exponent.text().toStdString(), modulus.text().toStdString(), direction);
    if (!check.key) form.platform().ShowMessage(&form, QString::fromStdString(check.error.message));
    return check.key;
}

// What the encryption and decryption clicks differ in.
struct CipherClick {
    const QLineEdit& exponent;
    const QLineEdit& modulus;
    Direction direction;
    CipherFunction cipher;
    const QString& path;
    QString working;  // the progress dialog's text
    QString no_file;  // no file chosen, or it cannot be read
    QLineEdit& seconds;
    QPlainTextEdit& result;
    SaveTexts save;
    FileForm form;
};

// The course of an encryption or decryption click: the typed keys, the file,
// the cipher, then the seconds, the result shown and the save flow.
void RunCipherClick(TForm1& form, const CipherClick& click) {
    const std::optional<CipherKey> key = TypedKey(form, click.exponent, click.modulus, click.direction);
    if (!key) return;
    std::optional<CipherRun> run = RunCipher(form, click.working, click.path, click.cipher, *key);
    if (!run) return;
    if (!run->input) {
        form.platform().ShowMessage(&form, click.no_file);
        return;
    }
    run->input.reset();
    if (!run->result.ok()) throw HandlerError(QString::fromStdString(run->result.error.message));
    form.StartTime = run->start;
    form.EndTime = run->end;

    form.ShowSeconds(click.seconds);
    const QByteArray bytes = Bytes(run->result.bytes);
    ShowBytes(bytes, bytes.size(), click.result, true);
    // Decrypted bytes are what the sender protected: a new file is for its owner only.
    form.SaveWithDialog(click.save, bytes, click.form,
                        click.direction == Direction::kDecrypt ? fileio::kPrivateFile : fileio::kOrdinaryFile);
}

}  // namespace

void TForm1::Button2Click() {
    EncryptPage& page = *TabSheet2;
    ChooseFile(*this, *page.RichEdit1, *page.Label36, EncryptPath,
               QStringLiteral("鍵を入力し暗号化ボタンを押してください。"));
}

void TForm1::Button3Click() {
    EncryptPage& page = *TabSheet2;
    RunCipherClick(*this, {*page.Edit8, *page.Edit9, Direction::kEncrypt, &Encrypt, EncryptPath,
                           QStringLiteral("暗号化しています。"), QStringLiteral("暗号化したいファイルを選択してください。"),
                           *page.Edit11, *page.RichEdit2,
                           {QStringLiteral("暗号化されたデータを保存します。"), QStringLiteral("暗号化されたデータは、"),
                            QStringLiteral("保存しないのかよ！")},
                           FileForm::kText});
}

void TForm1::Button4Click() {
    DecryptPage& page = *TabSheet3;
    ChooseFile(*this, *page.RichEdit3, *page.Label39, DecryptPath,
               QStringLiteral("秘密鍵と公開鍵2を入力し、復号化ボタンを押してください。"));
}

void TForm1::Button5Click() {
    DecryptPage& page = *TabSheet3;
    RunCipherClick(*this, {*page.Edit6, *page.Edit7, Direction::kDecrypt, &Decrypt, DecryptPath,
                           QStringLiteral("復号化しています。"), QStringLiteral("復号化したいファイルを選択してください。"),
                           *page.Edit12, *page.RichEdit4,
                           {QStringLiteral("復号化されたデータを保存します。"), QStringLiteral("復号化されたデータは、"),
                            QStringLiteral("保存しないのかよ！")},
                           FileForm::kRawBytes});
}

}  // namespace veltrim
