// The key, encryption and decryption pages through their controls, with
// scripted dialogs and a clock that stands still.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <utility>

#include "cipher/messages.h"
#include "keys/key_file.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/display_text.h"
#include "ui/key_page.h"
#include "ui/page_services.h"

namespace veltrim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a QString from UTF-8 with an explicit length, because a string_view need not end in a NUL
// and the message constants are taken as views.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Every TEST_F here gets a fresh window from the fixture, so no state carries over between tests.
// Scripted dialog answers are queued on `platform` before the click that opens the dialog. An
// empty QString answer acts as a cancelled dialog.
class PagesTest : public WindowFixture {
protected:
    // Shortcuts to the window's three tab pages: key creation, encryption and decryption. They
    // refer into `form` and are valid only as long as the fixture lives.
    KeyPage& keys = *form.TabSheet1;
    EncryptPage& enc = *form.TabSheet2;
    DecryptPage& dec = *form.TabSheet3;

    // Expected events of a save that went through: the announcement message, the Save dialog, then
    // a message naming the path between `prefix` and the fixed ending.
    static std::vector<std::string> Saved(const QString& announcement, const QString& prefix, const QString& path) {
        return {Message(announcement), "save", Message(prefix + path + QStringLiteral("\nに保存されました。"))};
    }
    // The answer is queued first because the click opens the Open dialog at once, and that dialog
    // takes the queued path.
    void ChooseForEncryption(const QString& path) {
        platform.open_answers = {path};
        enc.Button2->click();
    }
    void ChooseForDecryption(const QString& path) {
        platform.open_answers = {path};
        dec.Button4->click();
    }
    // The key boxes take ASCII digits only, so Latin-1 is enough here. The save answer is queued
    // because a successful encryption goes straight on to its Save dialog.
    void Encrypt(const char* e, const char* n, const QString& save_to) {
        enc.Edit8->setText(QString::fromLatin1(e));
        enc.Edit9->setText(QString::fromLatin1(n));
        platform.save_answers = {save_to};
        enc.Button3->click();
    }
    // Mirrors Encrypt on the decryption page: d and n go in the key boxes, then Button5 runs the
    // decryption and its Save dialog.
    void Decrypt(const char* d, const char* n, const QString& save_to) {
        dec.Edit6->setText(QString::fromLatin1(d));
        dec.Edit7->setText(QString::fromLatin1(n));
        platform.save_answers = {save_to};
        dec.Button5->click();
    }
};

// 667 = 23 * 29, (23 - 1)(29 - 1) = 616, and 13 * 237 = 5 * 616 + 1.
constexpr const char* kE = "13";
// n = 667 is at least 256, the smallest modulus the encryption page accepts, so every byte value
// 0..255 can come back.
constexpr const char* kN = "667";
// With these numbers "Hi" encrypts to "574138"; later tests use that text as their known cipher
// file.
constexpr const char* kD = "237";

// Index 1 of the digit-count list is 4 digits. The test checks the key boxes and the key file's
// exact bytes, then builds a second window to show the key depends only on the clock.
TEST_F(PagesTest, KeyCreationShowsAndSavesTheKey) {
    keys.ComboBox1->setCurrentIndex(1);  // 4 digits
    platform.save_answers = {Path("key.txt")};
    keys.Button1->click();
    EXPECT_EQ(platform.TakeEvents(), Saved(QStringLiteral("鍵情報を保存します。"), QStringLiteral("鍵情報は"), Path("key.txt")));

    // The boxes are p = Edit4, q = Edit5, d = Edit1 and n = Edit3. e (Edit2) is always 13, as the
    // check below shows.
    const QString p = keys.Edit4->text(), q = keys.Edit5->text(), d = keys.Edit1->text(), n = keys.Edit3->text();
    // With 4 digits chosen, p has 4 or 5 digits and q has 3 or 4. The two primes are never equal.
    EXPECT_THAT(p.size(), ::testing::AllOf(::testing::Ge(4), ::testing::Le(5)));
    EXPECT_THAT(q.size(), ::testing::AllOf(::testing::Ge(3), ::testing::Le(4)));
    EXPECT_NE(p, q);
    EXPECT_EQ(keys.Edit2->text(), QStringLiteral("13"));
    EXPECT_EQ(keys.Label41->text(), QStringLiteral("4bits"));
    EXPECT_TRUE(keys.Label42->text().endsWith(QStringLiteral("bits")));
    EXPECT_FALSE(keys.Label43->text().contains(u' '));
    EXPECT_FALSE(keys.Edit10->text().isEmpty());

    // 秘密鍵＝d CR LF 公開鍵1＝13 CR LF 公開鍵2＝n, the labels in Shift-JIS.
    const QByteArray expected = QByteArray("\x94\xE9\x96\xA7\x8C\xAE\x81\x81") + d.toLatin1() +
                                QByteArray("\r\n\x8C\xF6\x8A\x4A\x8C\xAE" "1\x81\x81" "13\r\n") +
                                QByteArray("\x8C\xF6\x8A\x4A\x8C\xAE" "2\x81\x81") + n.toLatin1();
    // The file is written with CR LF line ends and no line end after n.
    EXPECT_EQ(Read(Path("key.txt")), expected);
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The key file must not be readable by group or others; only the owner bits may be set.
    EXPECT_EQ(QFileInfo(Path("key.txt")).permissions() & others, QFileDevice::Permissions{});

    // The same clock gives the same key.
    ScriptedPlatform again;
    // A second window with its own scripted dialogs. The fixture's clock stands still, so it must
    // draw the same p, d and n.
    TForm1 form2(again);
    form2.TabSheet1->ComboBox1->setCurrentIndex(1);
    // Cancelled so that the second window writes no file.
    again.save_answers = {QString()};
    form2.TabSheet1->Button1->click();
    EXPECT_EQ(form2.TabSheet1->Edit1->text(), d);
    EXPECT_EQ(form2.TabSheet1->Edit3->text(), n);
    EXPECT_EQ(form2.TabSheet1->Edit4->text(), p);
}

// Cancelling the Save dialog gives a warning, yet the key stays on the page and the temporary
// folder stays empty.
TEST_F(PagesTest, KeyCreationSaveCancelledKeepsTheKeyOnThePage) {
    platform.save_answers = {QString()};
    keys.Button1->click();
    EXPECT_THAT(platform.TakeEvents(),
                ElementsAre(Message(QStringLiteral("鍵情報を保存します。")), "save",
                            Message(QStringLiteral("鍵情報を保存しないと復号化するときに困るよ。"))));
    EXPECT_FALSE(keys.Edit3->text().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PagesTest, KeyCreationWithNoCountSelectedChangesNothing) {
    // 14 entries running up to "16" match the allowed range 3..16, since 16 - 3 + 1 = 14.
    EXPECT_EQ(keys.ComboBox2->count(), 14);
    EXPECT_EQ(keys.ComboBox2->itemText(13), QStringLiteral("16"));
    // With no entry chosen the list's text is empty. Reading it as a number then fails, and that
    // failure goes to the error box as an Error, not a Message.
    keys.ComboBox2->setCurrentIndex(-1);
    keys.Button1->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Error(QStringLiteral("'' は整数ではありません"))));
    EXPECT_TRUE(keys.Edit1->text().isEmpty());
    EXPECT_TRUE(keys.Edit10->text().isEmpty());
}

// A typed count is read like a picked one; outside 3..16, or no number, it
// is refused before any work.
TEST_F(PagesTest, TypedDigitCounts) {
    // "20" is above 16, "2" and "0" are below 3, and "x" is no number. All four give the same
    // message. No progress run starts and no key appears.
    for (const char* typed : {"20", "2", "x", "0"}) {
        SCOPED_TRACE(typed);
        keys.ComboBox1->setEditText(QString::fromLatin1(typed));
        keys.Button1->click();
        EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("桁数は3から16の間で選んでください。"))));
        EXPECT_TRUE(platform.progress_runs.empty());
        EXPECT_TRUE(keys.Edit1->text().isEmpty());
    }
    keys.ComboBox1->setEditText(QStringLiteral("5"));
    platform.save_answers = {QString()};
    keys.Button1->click();
    // A typed "5" behaves like the picked count: p then has 5 or 6 digits.
    EXPECT_THAT(keys.Edit4->text().size(), ::testing::AllOf(::testing::Ge(5), ::testing::Le(6)));
}

// The full path through both pages with the small key. The file is chosen, encrypted and saved,
// then read back, decrypted and saved. Both the boxes and the saved bytes are checked.
TEST_F(PagesTest, WorkedExampleBothWays) {
    const QString plain = Write("hi.txt", "Hi");
    ChooseForEncryption(plain);
    EXPECT_THAT(platform.TakeEvents(),
                ElementsAre("open", Message(QStringLiteral("ファイルの内容をプログラムが覚えました。\n"
                                                           "鍵を入力し暗号化ボタンを押してください。"))));
    // The label shows the chosen path and the upper box shows the file's contents.
    EXPECT_EQ(enc.Label36->text(), plain);
    EXPECT_EQ(enc.RichEdit1->toPlainText(), QStringLiteral("Hi"));

    Encrypt(kE, kN, Path("hi.cipher"));
    EXPECT_EQ(platform.TakeEvents(), Saved(QStringLiteral("暗号化されたデータを保存します。"),
                                           QStringLiteral("暗号化されたデータは、"), Path("hi.cipher")));
    EXPECT_EQ(enc.RichEdit2->toPlainText(), QStringLiteral("574138"));
    EXPECT_EQ(Read(Path("hi.cipher")), QByteArray("574138"));
    // A successful encryption fills Edit11, while every refusal below leaves it empty.
    EXPECT_FALSE(enc.Edit11->text().isEmpty());

    ChooseForDecryption(Path("hi.cipher"));
    EXPECT_THAT(platform.TakeEvents(),
                ElementsAre("open", Message(QStringLiteral("ファイルの内容をプログラムが覚えました。\n"
                                                           "秘密鍵と公開鍵2を入力し、復号化ボタンを押してください。"))));
    Decrypt(kD, kN, Path("hi.out"));
    EXPECT_EQ(platform.TakeEvents(), Saved(QStringLiteral("復号化されたデータを保存します。"),
                                           QStringLiteral("復号化されたデータは、"), Path("hi.out")));
    EXPECT_EQ(dec.RichEdit4->toPlainText(), QStringLiteral("Hi"));
    EXPECT_EQ(Read(Path("hi.out")), QByteArray("Hi"));
}

// All 256 byte values, twice over (512 bytes), must survive encryption and decryption unchanged,
// including NUL and bytes that are not valid text.
TEST_F(PagesTest, EveryByteValueComesBackExactly) {
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    ChooseForEncryption(Write("all.bin", bytes));
    Encrypt(kE, kN, Path("all.cipher"));
    ChooseForDecryption(Path("all.cipher"));
    Decrypt(kD, kN, Path("all.out"));
    EXPECT_EQ(Read(Path("all.out")), bytes);
    EXPECT_TRUE(dec.RichEdit4->toPlainText().contains(QChar(0x2400)));  // NUL shown visibly
}

// Each row is one click on the encrypt button. The order of the rows shows the order of the
// checks: key present, digits only, modulus length, n at least 256, e at least 1, and only then
// the file. No row may leave a result behind.
TEST_F(PagesTest, EncryptionRefusalsInOrder) {
    const struct {
        std::string e;
        std::string n;
        QString message;
    } rows[] = {
        {"", "", Q(messages::kEnterKey)},  // the key before the file
        {"13", "", Q(messages::kEnterKey)},
        {"1x", "667", Q(messages::kKeyNotDigits)},
        {"13", "1" + std::string(205, '0'), Q(messages::kModulusTooLong)},
        {"13", "200", QStringLiteral("公開鍵2は256以上の数にしてください。")},  // the file could never come back
        {"0", "667", QStringLiteral("公開鍵1は1以上の数にしてください。")},
        {"13", "667", QStringLiteral("暗号化したいファイルを選択してください。")},
    };
    // Nothing is chosen yet, so the last row is turned away because no file has been chosen.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.e + " / " + row.n);
        enc.Edit8->setText(QString::fromStdString(row.e));
        enc.Edit9->setText(QString::fromStdString(row.n));
        enc.Button3->click();
        EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(row.message)));
        EXPECT_TRUE(enc.Edit11->text().isEmpty());
        EXPECT_TRUE(enc.RichEdit2->toPlainText().isEmpty());
    }
    // A chosen file that has gone since.
    const QString gone = Write("gone.txt", "x");
    ChooseForEncryption(gone);
    // The path is still remembered after the file is deleted, so the check must look at the file
    // itself when encryption runs.
    QFile::remove(gone);
    // Clears the open dialog and the 'file read' message so that only the refusal is compared.
    platform.TakeEvents();
    enc.Button3->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("暗号化したいファイルを選択してください。"))));
}

// First the simple refusals, which come as messages: n missing, full-width digits that are not
// counted as digits, and no file. After a good decryption, each damaged cipher file gives an error
// in the error box instead.
TEST_F(PagesTest, DecryptionRefusalsAndErrors) {
    dec.Edit6->setText(QString::fromLatin1(kD));
    dec.Button5->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(Q(messages::kEnterKey))));
    dec.Edit7->setText(QStringLiteral("６６７"));  // full-width digits
    dec.Button5->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(Q(messages::kKeyNotDigits))));
    dec.Edit7->setText(QString::fromLatin1(kN));
    dec.Button5->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("復号化したいファイルを選択してください。"))));

    // A former good decryption, which the failures below leave in place.
    ChooseForDecryption(Write("good.cipher", "574138"));
    // An empty save answer keeps this setup to one decryption with no file written. Its "Hi" and
    // its time in Edit12 are the baseline for the rows.
    Decrypt(kD, kN, QString());
    platform.TakeEvents();
    const QString seconds = dec.Edit12->text();

    const struct {
        const char* what;
        QByteArray cipher;
        const char* d;
        QString error;
    } rows[] = {
        {"a line end added", "574138\r\n", kD,
         Q(messages::kExtraBytesAtEnd) + QStringLiteral("\n'' は整数ではありません")},
        {"not cipher text", "4ab", kD, Q(messages::kNotCipherText) + QStringLiteral("\n'ab' は整数ではありません")},
        {"a plain text: 'H' states 22 digits", "Hi there", kD, Q(messages::TooManyDigits(1, 22, 3))},
        {"wrong key", "574138", "13", Q(messages::WrongKey(1))},
        {"cut off", "574138" "574", kD, Q(messages::kCutOff)},
    };
    // Every damaged file must leave the former plain text and the former time as they were, so a
    // failure never shows a partial result.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ChooseForDecryption(Write("bad.cipher", row.cipher));
        platform.TakeEvents();
        dec.Edit6->setText(QString::fromLatin1(row.d));
        dec.Button5->click();
        // Each failure comes as an Error, and its text is built from the shared message constants.
        // Some rows add the integer-parse detail on a second line.
        EXPECT_THAT(platform.TakeEvents(), ElementsAre(Error(row.error)));
        EXPECT_EQ(dec.RichEdit4->toPlainText(), QStringLiteral("Hi"));
        EXPECT_EQ(dec.Edit12->text(), seconds);
    }
}

// A cancelled Save dialog on either cipher page gives the same complaint but keeps the result
// shown. Only the two input files end up in the folder.
TEST_F(PagesTest, SavesCancelledKeepTheResultShown) {
    ChooseForEncryption(Write("hi.txt", "Hi"));
    platform.TakeEvents();
    Encrypt(kE, kN, QString());
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("暗号化されたデータを保存します。")), "save",
                                                   Message(QStringLiteral("保存しないのかよ！"))));
    EXPECT_EQ(enc.RichEdit2->toPlainText(), QStringLiteral("574138"));

    ChooseForDecryption(Write("hi.cipher", "574138"));
    platform.TakeEvents();
    Decrypt(kD, kN, QString());
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("復号化されたデータを保存します。")), "save",
                                                   Message(QStringLiteral("保存しないのかよ！"))));
    EXPECT_EQ(dec.RichEdit4->toPlainText(), QStringLiteral("Hi"));
    EXPECT_FALSE(dec.Edit12->text().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // the two chosen files only
}

// After a cancelled Save dialog, File's save items run the same save flow
// again for the result the page holds; the key is not made anew.
TEST_F(PagesTest, SaveAgainFromTheFileMenu) {
    EXPECT_FALSE(form.SaveKey1->isEnabled());
    EXPECT_FALSE(form.SaveCipher1->isEnabled());
    EXPECT_FALSE(form.SaveDecrypted1->isEnabled());

    platform.save_answers = {QString()};
    keys.Button1->click();
    const QString d = keys.Edit1->text();
    // ASSERT, because triggering a disabled action would do nothing and the checks after it would
    // mislead.
    ASSERT_TRUE(form.SaveKey1->isEnabled());
    platform.TakeEvents();
    platform.save_answers = {Path("key.txt")};
    form.SaveKey1->trigger();
    EXPECT_EQ(platform.TakeEvents(), Saved(QStringLiteral("鍵情報を保存します。"), QStringLiteral("鍵情報は"), Path("key.txt")));
    // Saving again writes the key already shown; d is unchanged, so the key was not made anew.
    EXPECT_EQ(keys.Edit1->text(), d);
    EXPECT_TRUE(Read(Path("key.txt")).contains(d.toLatin1()));

    ChooseForEncryption(Write("hi.txt", "Hi"));
    Encrypt(kE, kN, QString());
    ASSERT_TRUE(form.SaveCipher1->isEnabled());
    // An encryption enables only the cipher save item, never the one for decrypted data.
    EXPECT_FALSE(form.SaveDecrypted1->isEnabled());
    platform.TakeEvents();
    platform.save_answers = {Path("hi.cipher")};
    form.SaveCipher1->trigger();
    EXPECT_EQ(platform.TakeEvents(), Saved(QStringLiteral("暗号化されたデータを保存します。"),
                                           QStringLiteral("暗号化されたデータは、"), Path("hi.cipher")));
    EXPECT_EQ(Read(Path("hi.cipher")), QByteArray("574138"));

    ChooseForDecryption(Path("hi.cipher"));
    Decrypt(kD, kN, QString());
    ASSERT_TRUE(form.SaveDecrypted1->isEnabled());
    platform.TakeEvents();
    platform.save_answers = {Path("hi.back")};
    form.SaveDecrypted1->trigger();
    EXPECT_EQ(Read(Path("hi.back")), QByteArray("Hi"));
}

// Key files as key creation writes them (CR LF) or as an editor keeps them
// (LF) fill the pages' key boxes; anything else is refused with a message
// and leaves the boxes as they were.
TEST_F(PagesTest, ReadKeyFile) {
    const QByteArray label_d = QByteArray::fromStdString(KeyFileBytes("732", "31", "766"));  // d 237, e 13, n 667
    const QString crlf = Write("key.txt", label_d);
    QByteArray lf = label_d;
    // The same key file with LF line ends and a trailing LF, as an editor might save it.
    lf.replace("\r\n", "\n");
    const QString lf_path = Write("key-lf.txt", lf + "\n");

    platform.open_answers = {crlf};
    enc.ReadKeyButton->click();
    EXPECT_EQ(enc.Edit8->text(), QStringLiteral("13"));
    EXPECT_EQ(enc.Edit9->text(), QStringLiteral("667"));
    platform.open_answers = {lf_path};
    dec.ReadKeyButton->click();
    EXPECT_EQ(dec.Edit6->text(), QStringLiteral("237"));
    EXPECT_EQ(dec.Edit7->text(), QStringLiteral("667"));
    EXPECT_THAT(platform.TakeEvents(), ElementsAre("open", "open"));

    // Not the key-file format, so reading it gives a refusal that names the path. d = 237 from the
    // last read stays in Edit6.
    const QString plain = Write("plain.txt", "d=237\ne=13\nn=667");
    platform.open_answers = {plain};
    dec.ReadKeyButton->click();
    const std::vector<std::string> events = platform.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(QString::fromStdString(events[1]).contains(plain)) << events[1];
    EXPECT_EQ(dec.Edit6->text(), QStringLiteral("237"));

    // A cancelled Open dialog is the only event: no message and no change.
    platform.open_answers = {QString()};
    enc.ReadKeyButton->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre("open"));
}

// The Open dialogs start on every file, and "Read key file…" keeps a
// choice of its own: it never proposes the plain or cipher file just opened,
// only its folder, until a key file has been read.
TEST_F(PagesTest, OpenDialogsStartOnAllFilesAndKeyFilesHaveTheirOwnChoice) {
    const QString cipher = Write("letter.ct", "574138");
    const QString key = Write("key.txt", QByteArray::fromStdString(KeyFileBytes("732", "31", "766")));
    ChooseForDecryption(cipher);
    platform.open_answers = {key};
    dec.ReadKeyButton->click();
    platform.open_answers = {QString()};
    enc.ReadKeyButton->click();
    // Filter index 3 is the all-files entry, and every dialog starts on it.
    const int all_files = 3;  // "すべてのファイル（*.*）"
    // First choice: nothing is proposed. Key read on decryption: the cipher's folder with a
    // trailing slash, not the cipher file. Key read on encryption afterwards: the key file just
    // read, so the key-file choice is shared by both pages.
    EXPECT_THAT(platform.open_proposals,
                ElementsAre(std::pair{QString(), all_files}, std::pair{QFileInfo(cipher).absolutePath() + u'/', all_files},
                            std::pair{QFileInfo(key).absoluteFilePath(), all_files}));
    EXPECT_EQ(dec.Edit6->text(), QStringLiteral("237"));
}

// "Use this key" puts the key just made into both cipher pages, and the two
// round-trip a file.
TEST_F(PagesTest, UseThisKey) {
    EXPECT_FALSE(keys.UseKeyButton->isEnabled());
    platform.save_answers = {QString()};
    keys.Button1->click();
    ASSERT_TRUE(keys.UseKeyButton->isEnabled());
    platform.TakeEvents();
    keys.UseKeyButton->click();
    EXPECT_EQ(enc.Edit8->text(), keys.Edit2->text());
    EXPECT_EQ(enc.Edit9->text(), keys.Edit3->text());
    EXPECT_EQ(dec.Edit6->text(), keys.Edit1->text());
    EXPECT_EQ(dec.Edit7->text(), keys.Edit3->text());
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("この鍵を暗号化と復号化のページに入力しました。"))));

    ChooseForEncryption(Write("hi.txt", "Hi"));
    platform.save_answers = {Path("hi.cipher")};
    enc.Button3->click();
    ChooseForDecryption(Path("hi.cipher"));
    platform.save_answers = {Path("hi.back")};
    dec.Button5->click();
    EXPECT_EQ(Read(Path("hi.back")), QByteArray("Hi"));
}

// A page needs only the services the window gives it: it binds its own
// buttons, each click runs its handler once behind the guard (an error goes
// to the error box), and the window hears of every click through its
// after-handler.  "Use this key" hands the key made to the key user.
TEST(PagesOnTheirOwn, BindTheirOwnButtons) {
    ScriptedPlatform platform;
    QWidget window;
    PageServices services(platform, window);
    int handled = 0;
    services.SetAfterHandler([&handled] { ++handled; });
    KeyPage keys(services);
    CalcPage calc(services);
    std::vector<QString> used;  // the modulus of each key handed on
    // KeyPair holds its digits reversed, so ReverseText gives n as shown in Edit3.
    keys.SetKeyUser([&used](const KeyPair& key) { used.push_back(QString::fromStdString(ReverseText(key.n))); });

    // click() on a disabled button emits nothing, so this adds nothing to `handled`.
    keys.UseKeyButton->click();  // disabled: no key yet
    keys.ComboBox1->setCurrentIndex(-1);
    keys.Button1->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Error(QStringLiteral("'' は整数ではありません"))));
    calc.Memo1->setPlainText(QStringLiteral("2"));
    calc.Memo2->setPlainText(QStringLiteral("3"));
    calc.Button6->click();
    EXPECT_EQ(calc.Memo3->toPlainText(), QStringLiteral("5"));
    // Two handlers ran: the key creation that failed and the sum 2 + 3 = 5.
    EXPECT_EQ(handled, 2);

    keys.ComboBox1->setCurrentIndex(0);
    platform.save_answers = {QString()};
    keys.Button1->click();
    keys.UseKeyButton->click();
    EXPECT_THAT(used, ElementsAre(keys.Edit3->text()));
    // The key creation and the hand-over add two more, giving 4. `used` holds one modulus, the one
    // in Edit3.
    EXPECT_EQ(handled, 4);
}

// A file dropped on a cipher page, also on its boxes, is chosen as the Open
// dialog chooses it; a drag of no local file is not taken.
TEST_F(PagesTest, DropAFileToChooseIt) {
    const QString path = Write("dropped.txt", "dropped");
    const auto drop = [](QWidget& target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
        return true;
    };
    EXPECT_FALSE(drop(enc, {QUrl(QStringLiteral("https://example.org/x.txt"))}));
    EXPECT_TRUE(drop(enc, {QUrl::fromLocalFile(path)}));
    EXPECT_EQ(enc.ChosenPath(), path);
    EXPECT_EQ(enc.RichEdit1->toPlainText(), QStringLiteral("dropped"));
    // The text box does not take drops itself, so a drop on it is left for the page and not pasted
    // as text.
    EXPECT_FALSE(enc.RichEdit1->acceptDrops());
    EXPECT_TRUE(drop(dec, {QUrl::fromLocalFile(path)}));
    EXPECT_EQ(dec.ChosenPath(), path);
    // A drop opens no dialog, so only messages may have been recorded.
    EXPECT_THAT(platform.TakeEvents(), ::testing::Each(::testing::StartsWith("message: ")));
}

// Names and bytes are shown as text, never read as markup.
TEST_F(PagesTest, PathsAndBytesAreShownAsText) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub<b>dir")));
    const QString path = dir.filePath(QStringLiteral("sub<b>dir/a<i>.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<b>bold</b>");
    }
    ChooseForEncryption(path);
    EXPECT_EQ(enc.Label36->text(), path);
    // The label also keeps the full path in a "path" property, apart from what it displays.
    EXPECT_EQ(enc.Label36->property("path").toString(), path);
    // Every label in the window is plain text, not only the path labels, so no rich-text guess can
    // turn bytes into markup.
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(enc.RichEdit1->toPlainText(), QStringLiteral("<b>bold</b>"));
}

// A long path is elided in its middle, whole in the tooltip.
TEST_F(PagesTest, LongPathIsElidedInTheMiddle) {
    // Two folders of 60 characters each make a path too wide for the label.
    const QString deep = dir.filePath(QString(60, u'd') + QStringLiteral("/") + QString(60, u'e'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString path = deep + QStringLiteral("/end.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ChooseForDecryption(path);
    const QString shown = dec.Label39->text();
    EXPECT_LT(shown.size(), path.size());
    EXPECT_TRUE(shown.endsWith(QStringLiteral("end.txt")));
    // U+2026 is the ellipsis that marks the cut in the middle, and the file name at the end stays
    // whole.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    // The shortened label still ends within the frame drawn behind it (Bevel7).
    EXPECT_LE(dec.Label39->geometry().right(), dec.Bevel7->geometry().right());
    EXPECT_TRUE(dec.Label39->toolTip().contains(path));
}

// Cancelling keeps the former choice. A path that can't be read is refused with an error, and the
// former choice stays.
TEST_F(PagesTest, ChoosingAFile) {
    const QString first = Write("first.txt", "first");
    ChooseForEncryption(first);
    platform.TakeEvents();

    // Cancelled: the box is emptied, the path kept, and encryption uses it.
    ChooseForEncryption(QString());
    EXPECT_THAT(platform.TakeEvents(), ElementsAre("open"));
    EXPECT_TRUE(enc.RichEdit1->toPlainText().isEmpty());
    EXPECT_EQ(enc.Label36->text(), first);
    EXPECT_EQ(enc.ChosenPath(), first);

    // Unreadable: the error box, and the former path stays.
    ChooseForEncryption(dir.path());
    EXPECT_THAT(platform.TakeEvents(), ElementsAre("open", Error(QStringLiteral("ファイルを読み込めませんでした。\n") + dir.path())));
    EXPECT_EQ(enc.ChosenPath(), first);
    EXPECT_EQ(enc.Label36->text(), first);
}

// 4000 bytes give a cipher text of many lines. The later short result must replace it whole, with
// no old lines left below.
TEST_F(PagesTest, ANewResultReplacesALongerFormerOne) {
    ChooseForEncryption(Write("long.txt", QByteArray(4000, 'x')));
    Encrypt(kE, kN, QString());
    ASSERT_GT(enc.RichEdit2->toPlainText().count(u'\n'), 0);
    ChooseForEncryption(Write("short.txt", "Hi"));
    Encrypt(kE, kN, QString());
    EXPECT_EQ(enc.RichEdit2->toPlainText(), QStringLiteral("574138"));
}

// Each row is a widget's exact place, as QRect(x, y, width, height), within its page.
TEST_F(PagesTest, LayoutOfThePages) {
    const struct {
        QWidget* page;
        const char* name;
        QRect place;
    } rows[] = {
        {&keys, "GroupBox3", {136, 48, 233, 105}},
        {&keys, "Button1", {184, 184, 129, 25}},    {&keys, "GroupBox2", {16, 224, 465, 97}},
        {&keys, "GroupBox1", {16, 352, 465, 169}},
        {&keys, "Edit1", {104, 117, 337, 20}},      {&keys, "GroupBox4", {168, 536, 185, 41}},
        {&keys, "Edit10", {8, 16, 65, 20}},         {&enc, "Button2", {248, 16, 225, 25}},
        {&enc, "RichEdit1", {16, 72, 457, 177}},    {&enc, "Edit9", {8, 77, 433, 20}},
        {&enc, "GroupBox5", {208, 368, 161, 41}},   {&enc, "Button3", {376, 376, 97, 25}},
        {&enc, "RichEdit2", {16, 408, 457, 217}},   {&dec, "Bevel7", {16, 48, 457, 25}},
        {&dec, "Edit6", {8, 32, 433, 20}},          {&dec, "RichEdit4", {16, 408, 457, 217}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* widget = row.page->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), row.place);
    }
    // GroupBox2's background must be exactly this blue.
    EXPECT_EQ(keys.GroupBox2->palette().color(QPalette::Window), QColor(166, 202, 240));
    // The lists start after their captions, which show whole.
    EXPECT_GE(keys.ComboBox1->x(), 112);
    // A list must start right of its caption, and the caption keeps its full hinted width, so no
    // text is clipped.
    EXPECT_GT(keys.ComboBox1->x(), keys.Label5->geometry().right());
    EXPECT_GT(keys.ComboBox2->x(), keys.Label7->geometry().right());
    EXPECT_EQ(keys.Label5->width(), keys.Label5->sizeHint().width());
    EXPECT_GT(keys.Edit4->x(), keys.Label1->geometry().right());
    EXPECT_GT(keys.Edit5->x(), keys.Label4->geometry().right());
    // Right edge of Edit5 = x + width - 1 = 104 + 337 - 1 = 440, the same right edge as Edit1.
    EXPECT_EQ(keys.Edit5->geometry().right(), 104 + 337 - 1);
    // Red, darkened to read on sky blue.
    const QColor bits = keys.Label42->palette().color(QPalette::WindowText);
    // Hue 0 is red. Its contrast with GroupBox1's background must reach kReadableContrast.
    EXPECT_EQ(bits.hue(), 0);
    EXPECT_GE(ContrastRatio(bits, keys.GroupBox1->palette().color(QPalette::Window)), kReadableContrast);
    // The caption has a full-width space before the full-width colon.
    EXPECT_EQ(enc.Label35->text(), QStringLiteral("File pas　："));
    EXPECT_TRUE(keys.Button1->font().bold());
    EXPECT_FALSE(dec.Edit12->isEnabled());
}

// DisplayText turns UTF-8, and Shift-JIS bytes that are not UTF-8, into text with CR LF made LF.
// Control bytes become their visible symbols, so NUL is U+2400, ESC U+241B, DEL U+2421 and a lone
// CR U+240D, while tab stays. Bytes that fit neither encoding become U+FFFD or, for 0xFF, U+00FF.
TEST(DisplayText, DecodesAndShowsControlsVisibly) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;
    } rows[] = {
        {"UTF-8", QStringLiteral("秘密鍵＝1\r\n2").toUtf8(), QStringLiteral("秘密鍵＝1\n2")},
        {"Shift-JIS", QByteArray("\x94\xE9\x96\xA7\x8C\xAE\x81\x81" "1"), QStringLiteral("秘密鍵＝1")},
        {"controls", QByteArray("a\0b\x1b\x7f\tc\rd", 9), QStringLiteral("a\u2400b\u241b\u2421\tc\u240dd")},
        {"bytes", QByteArray("\x81\xff\x41\x85", 4), QStringLiteral("\uFFFD\u00FFA\uFFFD")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(DisplayText(row.bytes), row.shown);
    }
    // Cut within a UTF-8 character: the half character is left out.
    EXPECT_EQ(DisplayText(QStringLiteral("ab鍵").toUtf8(), 3), QStringLiteral("ab"));
}

// A file 10 bytes over kShowLimit shows as two lines: a note giving the limit and the full size,
// then exactly kShowLimit characters.
TEST_F(PagesTest, ALargeFileIsShownInPartWithANote) {
    QByteArray big(kShowLimit + 10, 'a');
    ChooseForEncryption(Write("big.txt", big));
    const QStringList lines = enc.RichEdit1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], CutNote(kShowLimit, big.size()));
    EXPECT_EQ(lines[1].size(), kShowLimit);
}

// A FIFO tells no size: it is read to its end, both to be shown when chosen
// and for the work, each time from a writer of its own.
TEST_F(PagesTest, AFifoIsReadToItsEnd) {
    const QString fifo = Path("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each writer thread owns its copy of the path and bytes. Opening for writing blocks until the
    // page opens the FIFO for reading, and the QFile closes when the thread ends, which gives the
    // reader its end of file.
    const auto writer = [&fifo](QByteArray bytes) {
        return std::thread([path = fifo, bytes = std::move(bytes)] {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        });
    };
    // 100 KiB = 102400 bytes, more than one piece of the reading, so the loop must read repeatedly
    // and not stop after one piece.
    const QByteArray shown(100 * 1024, 'a');  // more than one piece of the reading
    std::thread first = writer(shown);
    ChooseForEncryption(fifo);
    // Joined only after the choice returns. The page's read unblocks the writer, so joining first
    // could wait forever.
    first.join();
    EXPECT_EQ(enc.ChosenPath(), fifo);
    EXPECT_EQ(enc.RichEdit1->toPlainText().toLatin1(), shown);

    // The encryption reads the FIFO again from its start, so it needs a new writer. "Hi" then
    // gives the known "574138".
    std::thread second = writer("Hi");
    Encrypt(kE, kN, QString());
    second.join();
    EXPECT_EQ(enc.RichEdit2->toPlainText(), QStringLiteral("574138"));
}

}  // namespace
}  // namespace veltrim
