#include "ui/cipher_pages.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cipher/cipher.h"
#include "cipher/cipher_key.h"
#include "cipher/cipher_shape.h"
#include "cipher/messages.h"
#include "fileio/input_file.h"
#include "keys/key_file.h"
#include "keys/key_pair.h"
#include "ui/controls.h"
#include "ui/display_text.h"
#include "ui/page_services.h"
#include "ui/time_box.h"

namespace veltrim {
namespace {

// Both pages' texts are translated under one name.
struct CipherPages {
    Q_DECLARE_TR_FUNCTIONS(CipherPages)
};

// The window's text for a message of the cipher core, which gives it in
// Japanese: the translation the core's texts have under "CipherMessages".
QString CoreMessage(std::string_view message) {
    return QCoreApplication::translate("CipherMessages", std::string(message).c_str());
}

// Names and captions of one cipher page; both pages share the layout.
struct CipherPageIds {
    const char *choose, *bevel, *path_caption, *path, *file_view;
    const char *key_group, *key1_caption, *key1, *key2_caption, *key2;
    const char *time_group, *time, *time_unit, *run, *result_caption, *result;
    QString choose_text, key1_text, time_text, run_text, result_text;
    bool coloured_buttons;
};

struct CipherPageControls {
    QPushButton* choose;
    QFrame* bevel;
    QLabel *path_caption, *path;
    QPlainTextEdit* file_view;
    QGroupBox* key_group;
    QLabel* key1_caption;
    QLineEdit* key1;
    QLabel* key2_caption;
    QLineEdit* key2;
    QGroupBox* time_group;
    TimeBox time;
    QPushButton* run;
    QLabel* result_caption;
    QPlainTextEdit* result;
};

QPushButton* MakeBoldButton(QWidget* page, const char* name, int x, int y, int w, const QString& text,
                            bool coloured) {
    QPushButton* button = MakeButton(page, name, x, y, w, 25, text);
    button->setFont(WindowFont(16, true));
    if (coloured) SetColor(*button, QPalette::ButtonText, ReadableOn(colors::kGradientActiveCaption, kButtonFaceShade));
    return button;
}

CipherPageControls MakeCipherPage(QWidget* page, const CipherPageIds& ids) {
    CipherPageControls c;
    c.choose = MakeBoldButton(page, ids.choose, 248, 16, 225, ids.choose_text, ids.coloured_buttons);
    c.bevel = MakeBevel(page, ids.bevel, 16, 48, 457, 25);
    c.path_caption = MakeLabel(page, ids.path_caption, 24, 56, CipherPages::tr("File pas　："));
    c.path = MakeLabel(page, ids.path, 96, 56, {});
    c.file_view = MakeMemo(page, ids.file_view, 16, 72, 457, 177);

    c.key_group = MakeGroupBox(page, ids.key_group, 16, 256, 457, 105, CipherPages::tr("Key input column"),
                               &colors::kSilver);
    c.key1_caption = MakeLabel(c.key_group, ids.key1_caption, 16, 16, ids.key1_text);
    c.key1 = MakeEdit(c.key_group, ids.key1, 8, 32, 433, 20);
    c.key2_caption = MakeLabel(c.key_group, ids.key2_caption, 16, 64, CipherPages::tr("Public key 2"));
    c.key2 = MakeEdit(c.key_group, ids.key2, 8, 77, 433, 20);

    c.time_group = MakeGroupBox(page, ids.time_group, 208, 368, 161, 41, ids.time_text, &colors::kMoneyGreen);
    c.time = MakeTimeBox(c.time_group, ids.time, ids.time_unit);
    c.run = MakeBoldButton(page, ids.run, 376, 376, 97, ids.run_text, ids.coloured_buttons);
    c.result_caption = MakeLabel(page, ids.result_caption, 16, 392, ids.result_text);
    c.result = MakeMemo(page, ids.result, 16, 408, 457, 217);
    // Both boxes are views of bytes the page holds: selectable, never typed into.
    MakeResultBox(*c.file_view);
    MakeResultBox(*c.result);

    // A larger window gives the file and the result the room, half each.
    Anchor(*c.choose, {1, 0, 0, 0});
    Anchor(*c.bevel, {0, 0, 1, 0});
    Anchor(*c.file_view, {0, 0, 1, 0.5});
    Anchor(*c.key_group, {0, 0.5, 1, 0});
    Anchor(*c.key1, {0, 0, 1, 0});
    Anchor(*c.key2, {0, 0, 1, 0});
    Anchor(*c.time_group, {1, 0.5, 0, 0});
    Anchor(*c.run, {1, 0.5, 0, 0});
    Anchor(*c.result_caption, {0, 0.5, 0, 0});
    Anchor(*c.result, {0, 0.5, 1, 0.5});
    return c;
}

// What the clicks share: reading the chosen file, running the cipher as long
// work, showing bytes, and the course of a click.

// The whole file, or nullopt when it cannot be read.  A cancel between
// slices stops the reading (nullopt then too, unused: the work ends as
// cancelled); the reading counts as none of the file's bytes done yet.
std::optional<std::string> ReadWholeFile(const QString& path, Progress& progress) {
    if (path.isEmpty()) return std::nullopt;
    // The reading's reports, each passed on as none of the file's bytes done.
    class Reading final : public Progress {
    public:
        explicit Reading(Progress& outer) : outer_(outer) {}
        bool Report(std::uint64_t, std::uint64_t size) override { return outer_.Report(0, size); }

    private:
        Progress& outer_;
    } reading(progress);
    fileio::WholeFile whole =
        fileio::ReadWholeFile(path.toStdString(), std::numeric_limits<std::uint64_t>::max(), &reading);
    if (whole.status != fileio::ReadStatus::kDone) return std::nullopt;
    return std::move(whole.bytes);
}

// A cipher result as bytes, without a copy: valid while `bytes` lives unchanged.
QByteArray Bytes(const std::string& bytes) { return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())); }

// What one run of the cipher gives: the input (nullopt when the file cannot
// be read), the result, and the time the cipher took on the steady clock.
struct CipherRun {
    std::optional<std::string> input;
    CipherResult result;
    std::chrono::steady_clock::duration elapsed{};
};

using CipherFunction = CipherResult (*)(std::string_view, const CipherKey&, Progress*);

// Reads the file at `path` and runs `cipher` over it under a progress dialog
// showing `what`.  nullopt when the user cancelled.
std::optional<CipherRun> RunCipher(PageServices& services, const QString& what, const QString& path,
                                   CipherFunction cipher, const CipherKey& key) {
    CipherRun run;
    Platform& platform = services.platform();
    const bool done = services.RunLongWork(what, WorkUnit::kBytes, [&](Progress& progress) {
        run.input = ReadWholeFile(path, progress);
        if (!run.input) return;
        const auto start = platform.SteadyNow();
        run.result = cipher(*run.input, key, &progress);
        run.elapsed = platform.SteadyNow() - start;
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

// A FIFO's or a device's bytes are read in pieces of this many.
constexpr qsizetype kReadPiece = 64 * 1024;

std::optional<FileHead> ReadHead(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    int error_number = 0;
    std::optional<fileio::InputFile> file = fileio::InputFile::Open(path.toStdString(), error_number);
    if (!file) return std::nullopt;
    // A FIFO or a device tells no size: all of it is read to know it.
    const qsizetype piece = file->regular() ? kShowLimit + 1 : kReadPiece;
    FileHead head;
    while (true) {
        const qsizetype read = head.bytes.size();
        head.bytes.resize(read + piece);
        const std::optional<std::size_t> got =
            file->Read(std::span<char>(head.bytes.data() + read, std::size_t(piece)), error_number);
        if (!got) return std::nullopt;
        head.bytes.resize(read + qsizetype(*got));
        if (file->regular() || qsizetype(*got) < piece) break;
    }
    head.size = std::max<qsizetype>(qsizetype(file->size()), head.bytes.size());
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

// The width a path label has: up to the right edge of its bevel, which is
// its sibling under it.
int PathWidth(const QLabel& label) {
    const QWidget* parent = label.parentWidget();
    for (const QFrame* bevel : parent->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        if (bevel->frameShape() == QFrame::Box && bevel->geometry().contains(label.pos()))
            return bevel->geometry().right() - label.x() - 4;
    }
    return label.width();
}

// Choosing a file: the box is emptied; a cancelled dialog (an empty
// `chosen`) changes nothing more.  A file that cannot be read is an error,
// and the remembered path stays the former one.
void ShowChosenFile(PageServices& services, const QString& chosen, QPlainTextEdit& view, QLabel& path_label,
                    QString& path, const QString& message) {
    view.clear();
    if (chosen.isEmpty()) return;
    const std::optional<FileHead> head = ReadHead(chosen);
    if (!head) throw HandlerError(CipherPages::tr("ファイルを読み込めませんでした。\n%1").arg(chosen));
    path = chosen;
    ShowBytes(head->bytes, head->size, view, false);
    ShowPath(path_label, path, PathWidth(path_label));
    services.ShowMessage(CipherPages::tr("ファイルの内容をプログラムが覚えました。\n") + message);
}

// The first local file of a drag, or the empty text.
QString DraggedFile(const QMimeData* data) {
    if (data == nullptr) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

// The key file the user picks, read and checked; nullopt when the dialog is
// cancelled or after the message that the file is no key file.
std::optional<KeyFileContents> PickKeyFile(PageServices& services) {
    const QString path = services.RunKeyFileDialog();
    if (path.isEmpty()) return std::nullopt;
    constexpr std::uint64_t kLargestKeyFile = 64 * 1024;  // three lines of at most a few hundred digits
    const fileio::WholeFile file = fileio::ReadWholeFile(path.toStdString(), kLargestKeyFile);
    KeyFileContents key;
    if (file.status == fileio::ReadStatus::kTooLarge) {
        key.error = "too large";
    } else if (file.status != fileio::ReadStatus::kDone) {
        key.error = "cannot be read";
    } else {
        key = ParseKeyFile(file.bytes);
    }
    if (!key.error.empty()) {
        services.ShowMessage(CipherPages::tr("次のファイルは鍵ファイルとして読めませんでした。\n%1\n"
                                             "鍵の作成で保存した、秘密鍵・公開鍵1・公開鍵2の3行のファイルを選んでください。")
                                 .arg(path));
        return std::nullopt;
    }
    return key;
}

QString Written(const DigitString& number) { return QString::fromStdString(ReverseText(number)); }

// The typed keys, or nullopt after the core's refusal has been shown.
std::optional<CipherKey> TypedKey(const PageServices& services, const QLineEdit& exponent, const QLineEdit& modulus,
                                  Direction direction) {
    const KeyCheck check = CheckKey(exponent.text().toStdString(), modulus.text().toStdString(), direction);
    if (!check.key) services.ShowMessage(CoreMessage(check.error.message));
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

// A failed cipher's text in the window's language, put together from the
// core's texts and the error's numbers.
QString FailureText(const CipherError& error, std::string_view input, const CipherKey& key) {
    const auto number = [](std::uint64_t value) { return QString::number(value); };
    const auto not_an_integer = [](const std::string& text) {
        return CoreMessage(messages::kNotAnIntegerTemplate).arg(QString::fromStdString(PrintableText(text)));
    };
    QString message;
    switch (error.problem) {
        case CipherProblem::kNotAnInteger: message = not_an_integer(error.text); break;
        case CipherProblem::kTooManyDigits:
            message = CoreMessage(messages::kTooManyDigitsTemplate)
                          .arg(number(error.record), number(error.digits), number(error.modulus_digits));
            break;
        case CipherProblem::kWrongKey: message = CoreMessage(messages::kWrongKeyTemplate).arg(number(error.record)); break;
        case CipherProblem::kWrongKeyNoInteger:
            message = CoreMessage(messages::kWrongKeyTemplate).arg(number(error.record)) + u'\n' +
                      not_an_integer(error.text);
            break;
        default: message = CoreMessage(error.message); break;
    }
    const std::string_view first = DecryptionShapeLine(error, input, key);
    return first.empty() ? message : CoreMessage(first) + u'\n' + message;
}

// The course of an encryption or decryption click: the typed keys, the file,
// the cipher, then the seconds and the result shown, kept in `kept` for the
// save flow, which follows.
void RunCipherClick(PageServices& services, const CipherClick& click, std::string& kept, bool& has_result,
                    std::shared_ptr<const CipherRunUsed>& used) {
    const std::optional<CipherKey> key = TypedKey(services, click.exponent, click.modulus, click.direction);
    if (!key) return;
    std::optional<CipherRun> run = RunCipher(services, click.working, click.path, click.cipher, *key);
    if (!run) return;
    if (!run->input) {
        services.ShowMessage(click.no_file);
        return;
    }
    if (!run->result.ok()) throw HandlerError(FailureText(run->result.error, *run->input, *key));
    // The input is kept, not copied, for the working of this run.
    used = std::make_shared<const CipherRunUsed>(CipherRunUsed{*key, std::move(*run->input)});
    run->input.reset();

    ShowSeconds(click.seconds, run->elapsed);
    kept = std::move(run->result.bytes);
    has_result = true;
    const QByteArray bytes = Bytes(kept);
    ShowBytes(bytes, bytes.size(), click.result, true);
    // Decrypted bytes are what the sender protected: a new file is for its owner only.
    services.SaveWithDialog(click.save, bytes, click.form,
                            click.direction == Direction::kDecrypt ? fileio::kPrivateFile : fileio::kOrdinaryFile);
}

SaveTexts EncryptedTexts() {
    return {CipherPages::tr("暗号化されたデータを保存します。"), CipherPages::tr("暗号化されたデータは、"),
            CipherPages::tr("保存しないのかよ！")};
}

SaveTexts DecryptedTexts() {
    return {CipherPages::tr("復号化されたデータを保存します。"), CipherPages::tr("復号化されたデータは、"),
            CipherPages::tr("保存しないのかよ！")};
}

QPushButton* MakeReadKeyButton(QGroupBox* key_group) {
    QPushButton* button = MakeButton(key_group, "ReadKeyButton", 331, 6, 118, 22, CipherPages::tr("Read key file…"));
    Anchor(*button, {1, 0, 0, 0});
    return button;
}

bool AcceptFileDrag(QDragEnterEvent* event) {
    if (DraggedFile(event->mimeData()).isEmpty()) return false;
    event->acceptProposedAction();
    return true;
}

}  // namespace

EncryptPage::EncryptPage(PageServices& services) : services_(services) {
    setObjectName(QStringLiteral("TabSheet2"));
    setFont(WindowFont(12));
    SetColor(*this, QPalette::WindowText, colors::kWindowText);
    const CipherPageControls c = MakeCipherPage(
        this, {"Button2", "Bevel4", "Label35", "Label36", "RichEdit1", "GroupBox7", "Label14", "Edit8", "Label15",
               "Edit9", "GroupBox5", "Edit11", "Label12", "Button3", "Label37", "RichEdit2",
               CipherPages::tr("A file to encipher is chosen"), CipherPages::tr("Public key 1"),
               CipherPages::tr("Time concerning encryption"), CipherPages::tr("Encryption"),
               CipherPages::tr("The enciphered character"), false});
    Button2 = c.choose;
    Bevel4 = c.bevel;
    Label35 = c.path_caption;
    Label36 = c.path;
    RichEdit1 = c.file_view;
    GroupBox7 = c.key_group;
    Label14 = c.key1_caption;
    Edit8 = c.key1;
    Label15 = c.key2_caption;
    Edit9 = c.key2;
    GroupBox5 = c.time_group;
    Edit11 = c.time.box;
    Label12 = c.time.unit;
    Button3 = c.run;
    Label37 = c.result_caption;
    RichEdit2 = c.result;
    ReadKeyButton = MakeReadKeyButton(GroupBox7);
    services_.BindClick(*Button2, [this] { Button2Click(); });
    services_.BindClick(*Button3, [this] { Button3Click(); });
    services_.BindClick(*ReadKeyButton, [this] { ReadKeyFileClick(); });
    setAcceptDrops(true);
    RichEdit1->setAcceptDrops(false);  // a file dropped on the view is chosen by the page
    RichEdit2->setAcceptDrops(false);
}

DecryptPage::DecryptPage(PageServices& services) : services_(services) {
    setObjectName(QStringLiteral("TabSheet3"));
    // Label3 lies under the file box, so it never takes the box's clicks.
    Label3 = MakeLabel(this, "Label3", 120, 216, {});
    Label3->setFont(WindowFont(12, true));
    const CipherPageControls c = MakeCipherPage(
        this, {"Button4", "Bevel7", "Label40", "Label39", "RichEdit3", "GroupBox8", "Label8", "Edit6", "Label13",
               "Edit7", "GroupBox6", "Edit12", "Label16", "Button5", "Label38", "RichEdit4",
               CipherPages::tr("A file to decrypt is chosen"), CipherPages::tr("Private key"),
               CipherPages::tr("Time concerning decryption"), CipherPages::tr("Decryption"),
               CipherPages::tr("The decrypted character"), true});
    Button4 = c.choose;
    Bevel7 = c.bevel;
    Label40 = c.path_caption;
    Label39 = c.path;
    RichEdit3 = c.file_view;
    GroupBox8 = c.key_group;
    Label8 = c.key1_caption;
    Edit6 = c.key1;
    Label13 = c.key2_caption;
    Edit7 = c.key2;
    GroupBox6 = c.time_group;
    Edit12 = c.time.box;
    Label16 = c.time.unit;
    Button5 = c.run;
    Label38 = c.result_caption;
    RichEdit4 = c.result;
    ReadKeyButton = MakeReadKeyButton(GroupBox8);
    services_.BindClick(*Button4, [this] { Button4Click(); });
    services_.BindClick(*Button5, [this] { Button5Click(); });
    services_.BindClick(*ReadKeyButton, [this] { ReadKeyFileClick(); });
    setAcceptDrops(true);
    RichEdit3->setAcceptDrops(false);
    RichEdit4->setAcceptDrops(false);
}

std::vector<QWidget*> EncryptPage::TabOrder() const {
    return {Button2, RichEdit1, ReadKeyButton, Edit8, Edit9, Button3, RichEdit2};
}

void EncryptPage::Button2Click() { ChooseFile(services_.RunOpenDialog()); }

void EncryptPage::ChooseFile(const QString& path) {
    ShowChosenFile(services_, path, *RichEdit1, *Label36, EncryptPath,
                   CipherPages::tr("鍵を入力し暗号化ボタンを押してください。"));
}

void EncryptPage::Button3Click() {
    RunCipherClick(services_,
                   {*Edit8, *Edit9, Direction::kEncrypt, &Encrypt, EncryptPath, CipherPages::tr("暗号化しています。"),
                    CipherPages::tr("暗号化したいファイルを選択してください。"), *Edit11, *RichEdit2, EncryptedTexts(),
                    FileForm::kText},
                   result_, has_result_, last_run_);
}

void EncryptPage::SaveResult() {
    if (has_result_) services_.SaveWithDialog(EncryptedTexts(), Bytes(result_), FileForm::kText);
}

void EncryptPage::ReadKeyFileClick() {
    if (const std::optional<KeyFileContents> key = PickKeyFile(services_)) {
        Edit8->setText(Written(key->e));
        Edit9->setText(Written(key->n));
    }
}

void EncryptPage::UseKey(const KeyPair& key) {
    Edit8->setText(Written(key.e));
    Edit9->setText(Written(key.n));
}

std::pair<QString, QString> EncryptPage::TypedPublicKey() const { return {Edit8->text(), Edit9->text()}; }

void EncryptPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowPath(*Label36, Label36->property("path").toString(), PathWidth(*Label36));
}

void EncryptPage::dragEnterEvent(QDragEnterEvent* event) {
    if (!AcceptFileDrag(event)) QWidget::dragEnterEvent(event);
}

void EncryptPage::dropEvent(QDropEvent* event) {
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    services_.Guard([this, path] { ChooseFile(path); });
}

std::vector<QWidget*> DecryptPage::TabOrder() const {
    return {Button4, RichEdit3, ReadKeyButton, Edit6, Edit7, Button5, RichEdit4};
}

void DecryptPage::Button4Click() { ChooseFile(services_.RunOpenDialog()); }

void DecryptPage::ChooseFile(const QString& path) {
    ShowChosenFile(services_, path, *RichEdit3, *Label39, DecryptPath,
                   CipherPages::tr("秘密鍵と公開鍵2を入力し、復号化ボタンを押してください。"));
}

void DecryptPage::Button5Click() {
    RunCipherClick(services_,
                   {*Edit6, *Edit7, Direction::kDecrypt, &Decrypt, DecryptPath, CipherPages::tr("復号化しています。"),
                    CipherPages::tr("復号化したいファイルを選択してください。"), *Edit12, *RichEdit4, DecryptedTexts(),
                    FileForm::kRawBytes},
                   result_, has_result_, last_run_);
}

void DecryptPage::SaveResult() {
    if (has_result_) services_.SaveWithDialog(DecryptedTexts(), Bytes(result_), FileForm::kRawBytes, fileio::kPrivateFile);
}

void DecryptPage::ReadKeyFileClick() {
    if (const std::optional<KeyFileContents> key = PickKeyFile(services_)) {
        Edit6->setText(Written(key->d));
        Edit7->setText(Written(key->n));
    }
}

void DecryptPage::UseKey(const KeyPair& key) { UseKey(Written(key.d), Written(key.n)); }

void DecryptPage::UseKey(const QString& private_key, const QString& modulus) {
    Edit6->setText(private_key);
    Edit7->setText(modulus);
}

void DecryptPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowPath(*Label39, Label39->property("path").toString(), PathWidth(*Label39));
}

void DecryptPage::dragEnterEvent(QDragEnterEvent* event) {
    if (!AcceptFileDrag(event)) QWidget::dragEnterEvent(event);
}

void DecryptPage::dropEvent(QDropEvent* event) {
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    services_.Guard([this, path] { ChooseFile(path); });
}

}  // namespace veltrim
