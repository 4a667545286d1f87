// The window in each of its languages: every page's captions, the menus, the
// how-to window, messages made by the pages and by the cipher core, and the
// number forms; choosing the language in the menu and on the command line.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "cipher/messages.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit2.h"
#include "ui/about_box.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/key_page.h"
#include "ui/language.h"

#ifndef VELTRIM_QM_DIR
#error "VELTRIM_QM_DIR names the folder of the built translation files"
#endif

namespace veltrim {
namespace {

using ::testing::ElementsAre;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Installs a language for one test's window, and Japanese again after it.
class InLanguage {
public:
    // Installs from the build's translation folder; EXPECT_TRUE records a failed install but lets
    // the test go on, and the language name is added to the failure text.
    explicit InLanguage(const QString& language) {
        EXPECT_TRUE(InstallLanguage(language, {QStringLiteral(VELTRIM_QM_DIR)})) << language.toStdString();
    }
    // Puts Japanese back with its result unchecked, so the tests after this one start from the
    // Japanese texts that InJapanese and the fixtures expect.
    ~InLanguage() { InstallLanguage(kJapanese); }
};

// Tries QLabel, then QAbstractButton, then QGroupBox. Any other widget gives the "<no text>"
// marker, which matches no caption, so a control of an unexpected type fails the comparison
// instead of crashing.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    return QStringLiteral("<no text>");
}

// One row per control. The page is looked up by object name under the window, and the control by
// object name under that page. Both expected texts are UTF-8.
struct Caption {
    const char* page;  // object name of the page, or "Form1" for the window's own
    const char* control;
    // The text expected when Japanese is installed.
    const char* ja;
    // The text expected when English is installed.
    const char* en;
};

// Every caption of the four pages and of the window's frame.
const Caption kCaptions[] = {
    {"TabSheet1", "GroupBox3", "The number selection of beams", "Digits of the primes"},
    {"TabSheet1", "Label5", "Prime number 1", "Prime number 1"},
    {"TabSheet1", "Label7", "Prime number 2", "Prime number 2"},
    {"TabSheet1", "Button1", "Key creation", "Create key"},
    {"TabSheet1", "UseKeyButton", "Use this key", "Use this key"},
    {"TabSheet1", "GroupBox2", "The generated prime numbers", "The two primes"},
    {"TabSheet1", "Label1", "Prime number 1", "Prime number 1"},
    {"TabSheet1", "GroupBox1", "The generated prime keys", "The key numbers"},
    {"TabSheet1", "Label9", "Public key 1", "Public key 1"},
    {"TabSheet1", "Label10", "Public key 2", "Public key 2"},
    {"TabSheet1", "Label6", "Private key", "Private key"},
    {"TabSheet1", "GroupBox4", "Time concerning key generation", "Time to create the key"},
    {"TabSheet1", "Label11", "seconds", "seconds"},
    {"TabSheet2", "Button2", "A file to encipher is chosen", "Choose a file to encrypt"},
    {"TabSheet2", "Label35", "File pas　：", "File:"},
    {"TabSheet2", "GroupBox7", "Key input column", "Key"},
    {"TabSheet2", "Label14", "Public key 1", "Public key 1"},
    {"TabSheet2", "Label15", "Public key 2", "Public key 2"},
    {"TabSheet2", "ReadKeyButton", "Read key file…", "Read key file…"},
    {"TabSheet2", "GroupBox5", "Time concerning encryption", "Time to encrypt"},
    {"TabSheet2", "Button3", "Encryption", "Encrypt"},
    {"TabSheet2", "Label37", "The enciphered character", "The cipher text"},
    {"TabSheet3", "Button4", "A file to decrypt is chosen", "Choose a file to decrypt"},
    {"TabSheet3", "Label40", "File pas　：", "File:"},
    {"TabSheet3", "GroupBox8", "Key input column", "Key"},
    {"TabSheet3", "Label8", "Private key", "Private key"},
    {"TabSheet3", "Label13", "Public key 2", "Public key 2"},
    {"TabSheet3", "GroupBox6", "Time concerning decryption", "Time to decrypt"},
    {"TabSheet3", "Button5", "Decryption", "Decrypt"},
    {"TabSheet3", "Label38", "The decrypted character", "The decrypted file"},
    {"TabSheet4", "GroupBox9", "Sum", "Sum"},
    {"TabSheet4", "GroupBox10", "Subtract", "Difference"},
    {"TabSheet4", "GroupBox11", "Multi", "Product"},
    {"TabSheet4", "GroupBox12", "Divide", "Division"},
    {"TabSheet4", "Label24", "Quotient", "Quotient"},
    {"TabSheet4", "Label25", "Remainder", "Remainder"},
    {"TabSheet4", "Button6", "＝", "＝"},
    {"TabSheet4", "Label2", "＋", "＋"},
};

// One parameter per language. `tabs` is in page order, and `menus` is the flattened menu bar in
// the layout built by the test. The how-to title and its first line come from TForm2.
struct LanguageCase {
    QString language;
    QStringList tabs;
    QStringList menus;
    QString how_to_title, how_to_first_line;
};

// Lets gtest print a failing parameter as its language name instead of as raw bytes.
void PrintTo(const LanguageCase& lang, std::ostream* os) { *os << lang.language.toStdString(); }

// The fixture's own `form` is built before the test body runs, so each test here makes a second
// window after InLanguage has installed the language.
class LanguageTest : public WindowFixture, public ::testing::WithParamInterface<LanguageCase> {};
class LanguageMessages : public WindowFixture {};

// SCOPED_TRACE names the control in any failure. ASSERT_NE ends the test at the first missing page
// or control, because dereferencing it would crash.
TEST_P(LanguageTest, EveryCaptionOfTheWindow) {
    const LanguageCase& lang = GetParam();
    const InLanguage installed(lang.language);
    ScriptedPlatform scripted;
    TForm1 window(scripted);
    // Any language other than English is compared against the ja column.
    const bool english = lang.language == kEnglish;
    for (const Caption& caption : kCaptions) {
        SCOPED_TRACE(caption.control);
        const auto* page = window.findChild<QWidget*>(QString::fromLatin1(caption.page));
        ASSERT_NE(page, nullptr);
        const auto* control = page->findChild<QWidget*>(QString::fromLatin1(caption.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(TextOf(control), QString::fromUtf8(english ? caption.en : caption.ja));
    }
    QStringList tabs, menus;
    for (int i = 0; i < window.TPageControl->count(); ++i) tabs << window.TPageControl->tabText(i);
    EXPECT_EQ(tabs, lang.tabs);
    // Each menu-bar title is followed by its submenu's items, each prefixed by two spaces, with
    // separators skipped. Every menu-bar action must carry a submenu, because menu() is
    // dereferenced.
    for (const QAction* menu : window.menuBar()->actions()) {
        menus << menu->text();
        for (const QAction* item : menu->menu()->actions())
            if (!item->isSeparator()) menus << QStringLiteral("  ") + item->text();
    }
    EXPECT_EQ(menus, lang.menus);

    // Also built after the install, so its title and memo are in the case's language.
    TForm2 how_to;
    EXPECT_EQ(how_to.windowTitle(), lang.how_to_title);
    // section(u'\n', 0, 0) keeps only the text before the first newline.
    EXPECT_EQ(how_to.Memo1->toPlainText().section(u'\n', 0, 0), lang.how_to_first_line);
    EXPECT_EQ(how_to.Memo1->toPlainText().count(u'\n'), 23);  // the same 24 lines in either language
}

// Fourteen entries: the File menu and its four items (0–4), Tools and one item (5–6), View and two
// items (7–9), and Help and three items (10–13). The language entry is the same in both languages.
const QStringList kMenusJa{QStringLiteral("&File"), QStringLiteral("  Save key file…"),
                           QStringLiteral("  Save cipher text…"), QStringLiteral("  Save decrypted file…"),
                           QStringLiteral("  &End"), QStringLiteral("&Tools"),
                           QStringLiteral("  &Break a public key…"), QStringLiteral("&View"),
                           QStringLiteral("  途中の計算を表示(&W)"), QStringLiteral("  &Language / 言語"),
                           QStringLiteral("&Help"), QStringLiteral("  &How to use"),
                           QStringLiteral("  &More features…"), QStringLiteral("  &About Veltrim")};
// English differs only at index 4, the last File item, and index 8, the first View item.
QStringList MenusEn() {
    QStringList menus = kMenusJa;
    menus[4] = QStringLiteral("  &Quit");
    menus[8] = QStringLiteral("  Show the &working");
    return menus;
}

// The name generator makes the language string the test-name suffix, so that string must be a
// valid gtest name.
INSTANTIATE_TEST_SUITE_P(
    BothLanguages, LanguageTest,
    ::testing::Values(LanguageCase{kJapanese,
                                   {QStringLiteral("Key creation"), QStringLiteral("Encryption"),
                                    QStringLiteral("Decryption"), QStringLiteral("Multiple Precision Number")},
                                   kMenusJa, QStringLiteral("使い方"), QStringLiteral("☆大注意事項☆")},
                      LanguageCase{kEnglish,
                                   {QStringLiteral("Create key"), QStringLiteral("Encrypt"), QStringLiteral("Decrypt"),
                                    QStringLiteral("Calculator")},
                                   MenusEn(), QStringLiteral("How to use"), QStringLiteral("★ Most important ★")}),
    [](const auto& info) { return info.param.language.toStdString(); });

// What the pages and the cipher core say, and how counts are written.
TEST_F(LanguageMessages, InEnglish) {
    // Installs English before building the window, so its captions and messages are English.
    const InLanguage installed(kEnglish);
    ScriptedPlatform scripted;
    TForm1 window(scripted);
    CalcPage& calc = *window.TabSheet4;
    // 1234 nines plus 1 is 1 followed by 1234 zeros, which has 1235 digits. English writes these
    // counts with a thousands separator and uses the singular "digit" for 1.
    calc.Memo1->setPlainText(QString(1234, u'9'));
    calc.Memo2->setPlainText(QStringLiteral("1"));
    calc.Button6->click();
    EXPECT_EQ(calc.Label17->text(), QStringLiteral("1,234 digits"));
    EXPECT_EQ(calc.Label19->text(), QStringLiteral("1 digit"));
    EXPECT_EQ(calc.Label21->text(), QStringLiteral("1,235 digits"));
    // The "x" makes the lower input invalid. The message names the group by its English caption in
    // curly quotes.
    calc.Memo2->setPlainText(QStringLiteral("1x"));
    calc.Button6->click();
    EXPECT_THAT(scripted.TakeEvents(),
                ElementsAre(Message(QStringLiteral("The lower box of “Sum” takes the digits 0 to 9 only."))));

    window.TabSheet2->Button3->click();  // no key typed: the core's refusal
    EXPECT_THAT(scripted.TakeEvents(), ElementsAre(Message(QStringLiteral("Please enter the key."))));

    // The chosen file holds "4ab", which is not cipher text. The expected error joins the page's
    // sentence and the core's reason with a newline.
    DecryptPage& dec = *window.TabSheet3;
    scripted.open_answers = {Write("bad.cipher", "4ab")};
    dec.Button4->click();
    // Drops the events from choosing the file, so the next expectation sees only the decryption's
    // events.
    scripted.TakeEvents();
    dec.Edit6->setText(QStringLiteral("237"));
    dec.Edit7->setText(QStringLiteral("667"));
    dec.Button5->click();
    EXPECT_THAT(scripted.TakeEvents(),
                ElementsAre(Error(QStringLiteral("The chosen file does not look like Veltrim cipher text.\n"
                                                 "'ab' is not a whole number"))));
}

// The same in Japanese: the texts the window has always shown, built from the
// same sources.
TEST_F(LanguageMessages, InJapanese) {
    // The fixture's window, built without InLanguage, shows the Japanese texts. Its counts have no
    // separator and keep "figures" even for a single digit.
    CalcPage& calc = *form.TabSheet4;
    calc.Memo1->setPlainText(QString(1234, u'9'));
    calc.Memo2->setPlainText(QStringLiteral("1"));
    calc.Button6->click();
    EXPECT_EQ(calc.Label17->text(), QStringLiteral("1234 figures"));
    EXPECT_EQ(calc.Label19->text(), QStringLiteral("1 figures"));
    calc.Memo2->setPlainText(QStringLiteral("1x"));
    calc.Button6->click();
    EXPECT_THAT(platform.TakeEvents(),
                ElementsAre(Message(QStringLiteral("「Sum」の下の欄には、半角の数字（0～9）だけを入力してください。"))));
    form.TabSheet2->Button3->click();
    // Compared with the core's own constant, so the Japanese text comes straight from
    // messages::kEnterKey.
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(Q(messages::kEnterKey))));
}

TEST(Language, ChosenInTheMenuForTheNextStart) {
    // Qt's test mode sends QStandardPaths to test locations, so OpenSettings doesn't touch the
    // real user's settings.
    QStandardPaths::setTestModeEnabled(true);  // the settings of a test user
    // Japanese is stored first, so the window starts with the Japanese action checked.
    SaveLanguage(*OpenSettings(), kJapanese);
    ScriptedPlatform platform;
    TForm1 form(platform);
    auto* english = form.findChild<QAction*>(QStringLiteral("Language_en"));
    auto* japanese = form.findChild<QAction*>(QStringLiteral("Language_ja"));
    ASSERT_TRUE(english && japanese);
    EXPECT_TRUE(japanese->isChecked());
    // Choosing English saves it and checks its action. It shows a message but does not retranslate
    // the running window, as the tab text below shows.
    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(SavedLanguage(*OpenSettings()), kEnglish);
    EXPECT_THAT(platform.TakeEvents(),
                ElementsAre(Message(QStringLiteral("Veltrim will show its texts in English from its next start."))));
    EXPECT_EQ(form.TPageControl->tabText(0), QStringLiteral("Key creation"));  // this start stays as it was
    japanese->trigger();  // back to the language shown: nothing to say
    EXPECT_EQ(SavedLanguage(*OpenSettings()), kJapanese);
    EXPECT_TRUE(platform.TakeEvents().empty());
}

TEST(Language, CommandLineAndSettings) {
    // LanguageArgument takes the whole argument list, including the program name at index 0.
    const auto arg = [](QStringList args) { return LanguageArgument(QStringList{QStringLiteral("veltrim")} + args); };
    EXPECT_EQ(arg({}), std::nullopt);
    EXPECT_EQ(arg({QStringLiteral("--lang"), QStringLiteral("en")}), kEnglish);
    EXPECT_EQ(arg({QStringLiteral("--lang=ja")}), kJapanese);
    // An unknown language or a missing value after --lang throws std::invalid_argument, whereas no
    // flag at all gives nullopt.
    EXPECT_THROW(arg({QStringLiteral("--lang"), QStringLiteral("fr")}), std::invalid_argument);
    EXPECT_THROW(arg({QStringLiteral("--lang")}), std::invalid_argument);

    // A throwaway INI file, so the saved-language checks start from empty settings.
    const QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("veltrim.conf")), QSettings::IniFormat);
    EXPECT_EQ(SavedLanguage(settings), kJapanese);  // nothing chosen yet
    SaveLanguage(settings, kEnglish);
    EXPECT_EQ(SavedLanguage(settings), kEnglish);
    settings.setValue(QStringLiteral("language"), QStringLiteral("xx"));  // a value no start could use
    // An unknown stored value reads back as Japanese, the same as an empty setting.
    EXPECT_EQ(SavedLanguage(settings), kJapanese);

    // Without its translation file the window stays Japanese.
    EXPECT_FALSE(InstallLanguage(kEnglish, {QStringLiteral("/nonexistent")}));
    // After the failed install the current language is still Japanese, and tr returns its source
    // text unchanged.
    EXPECT_EQ(CurrentLanguage(), kJapanese);
    EXPECT_EQ(TForm1::tr("Key creation"), QStringLiteral("Key creation"));
}

}  // namespace
}  // namespace veltrim
