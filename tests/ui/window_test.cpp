// The main window's frame, ending the program, the how-to window, and the
// presentation rules every page shares.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/about_box.h"
#include "ui/calc_page.h"
#include "ui/controls.h"
#include "ui/page_services.h"
#include "ui/qt_platform.h"
#include "ui/startup.h"
#include "ui/time_box.h"

namespace veltrim {
namespace {

using ::testing::ElementsAre;

// Builds the window on the scripted platform and checks its frame. The page control is 3 px
// narrower and 2 px shorter than the central widget (500 − 497, 659 − 657). Each of the four tab
// captions must keep the hue of colors::kGradientActiveCaption and still reach kReadableContrast
// against kButtonFaceShade.
TEST(Frame, TitleSizePagesAndMenus) {
    ScriptedPlatform platform;
    TForm1 form(platform);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Veltrim"));
    EXPECT_EQ(form.centralWidget()->size(), QSize(500, 659));
    EXPECT_EQ(form.TPageControl->geometry(), QRect(0, 0, 497, 657));
    const QStringList tabs{QStringLiteral("Key creation"), QStringLiteral("Encryption"), QStringLiteral("Decryption"),
                           QStringLiteral("Multiple Precision Number")};
    ASSERT_EQ(form.TPageControl->count(), 4);
    // Pages are checked by index, so TabSheet1 to TabSheet4 must appear in the same order as the
    // tab texts.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.TPageControl->tabText(i), tabs[i]);
        // The caption colour's hue, dark enough to read.
        const QColor caption = form.TPageControl->tabBar()->tabTextColor(i);
        // Only the hue is pinned, so the caption colour may be darkened until the contrast check
        // on the next line passes.
        EXPECT_EQ(caption.hue(), colors::kGradientActiveCaption.hue());
        EXPECT_GE(ContrastRatio(caption, kButtonFaceShade), kReadableContrast);
        EXPECT_EQ(form.TPageControl->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
    }
    // The key creation page, index 0, must be the one shown on start.
    EXPECT_EQ(form.TPageControl->currentIndex(), 0);
    EXPECT_EQ(form.TPageControl->tabBar()->font().pixelSize(), 16);
    EXPECT_EQ(form.File1->title(), QStringLiteral("&File"));
    EXPECT_EQ(form.N1->text(), QStringLiteral("&End"));
    // F1 on Tutorial1 is the shortcut that HowTo.ShowsItsLinesModallyEveryTime reaches by
    // triggering the action.
    EXPECT_EQ(form.Tutorial1->shortcut(), QKeySequence(Qt::Key_F1));
}

// What a widget's text is drawn on: a button's face, else the nearest
// filled background, else the window's face.
QColor BackgroundOf(const QWidget& widget) {
    // A button is treated as drawing its text on kButtonFaceShade, whatever its parents fill.
    if (qobject_cast<const QAbstractButton*>(&widget) != nullptr) return kButtonFaceShade;
    // The search starts at the parent, not the widget, so a widget's own fill is never taken as
    // its background; the first ancestor that fills its background wins.
    for (const QWidget* w = widget.parentWidget(); w != nullptr; w = w->parentWidget())
        if (w->autoFillBackground()) return w->palette().color(QPalette::Window);
    // No filling ancestor means the text sits on the window's face, colors::kBtnFace.
    return colors::kBtnFace;
}

// Every enabled text of the window reads with a contrast ratio of 4.5 or
// more against what is behind it.
TEST(Frame, EveryTextIsReadable) {
    // Pins the scale of ContrastRatio: black on white gives 21, the top of its range, so the
    // threshold below is read on the same scale.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // The caption colour taken as it is scores about 1.4 against the window face, which is why the
    // tab captions in TitleSizePagesAndMenus keep only its hue.
    EXPECT_NEAR(ContrastRatio(colors::kGradientActiveCaption, colors::kBtnFace), 1.4, 0.1);  // the unreadable one
    ScriptedPlatform platform;
    TForm1 form(platform);
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        // Disabled widgets are exempt, so the disabled how-to memo and the like never fail this
        // check.
        if (!widget->isEnabled()) continue;
        QColor text;
        // Labels and group boxes draw with WindowText and buttons with ButtonText; every other
        // kind of widget, such as edits, is skipped.
        if (qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QGroupBox*>(widget) != nullptr) {
            text = widget->palette().color(QPalette::WindowText);
        } else if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
            text = widget->palette().color(QPalette::ButtonText);
        } else {
            continue;
        }
        // For a group box with a parent, the search starts from that parent, so it ends at the
        // parent's nearest filling ancestor; a button parent gives kButtonFaceShade.
        const QColor background = qobject_cast<const QGroupBox*>(widget) != nullptr && widget->parentWidget()
                                      ? BackgroundOf(*widget->parentWidget())
                                      : BackgroundOf(*widget);
        // The object name in the failure message tells which widget failed.
        EXPECT_GE(ContrastRatio(text, background), kReadableContrast) << widget->objectName().toStdString();
    }
    // Tab captions are colours of the tab bar, not child widgets with palettes, so they are
    // checked here, against the button face.
    for (int i = 0; i < form.TPageControl->count(); ++i)
        EXPECT_GE(ContrastRatio(form.TPageControl->tabBar()->tabTextColor(i), kButtonFaceShade), kReadableContrast);
}

// Depends on the fonts installed where the test runs: QFontInfo reports the face that the font
// request actually matched, not the one asked for.
TEST(Frame, WindowFaceMapsToAMetricCompatibleJapaneseFace) {
    ScriptedPlatform platform;
    TForm1 form(platform);
    EXPECT_EQ(form.font().family(), kWindowFace);
    // The window's font is set in pixels, so its size does not follow the screen's dots per inch.
    EXPECT_EQ(form.font().pixelSize(), 12);
    EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("IPAPGothic"));
}

// The pictures of control characters (U+2400 on) that the cipher pages show
// come from a face the window falls back to: none of the Japanese faces has them.
TEST(Frame, ControlPicturesHaveAFace) {
    // The match is case-insensitive because the substitution list may store the family name in
    // another case.
    EXPECT_TRUE(QFont::substitutes(kWindowFace).contains(QStringLiteral("Symbola"), Qt::CaseInsensitive));
    // QRawFont::fromFont loads the face that really serves the request; it is invalid when no face
    // could be loaded.
    const QRawFont symbols = QRawFont::fromFont(QFont(QStringLiteral("Symbola")));
    ASSERT_TRUE(symbols.isValid()) << "the Symbola font is missing: run scripts/install-deps.sh";
    // Checks the family name too, since a missing Symbola could be quietly replaced by another
    // face that also yields a valid raw font.
    EXPECT_EQ(symbols.familyName(), QStringLiteral("Symbola"));
    // Three samples from the control-picture block; each must have a glyph in the loaded face.
    for (const char32_t picture : {U'\u2400', U'\u241B', U'\u2421'}) EXPECT_TRUE(symbols.supportsCharacter(picture));
}

// A PageServices built on a bare QWidget gives the same dialogs the window's pages get.
TEST(Frame, DialogFileTypes) {
    ScriptedPlatform platform;
    QWidget window;
    const PageServices services(platform, window);  // as the window gives them to its pages
    EXPECT_THAT(services.OpenDialog1().Descriptions(),
                ElementsAre(QStringLiteral("テキストファイル（*.txt）"), QStringLiteral("データファイル（*.dat）"),
                            QStringLiteral("All files (*)"), QStringLiteral("すべてのファイル（*.*）")));
    // The third pattern is "*" rather than "*.*", so names without a dot are offered as well.
    EXPECT_EQ(services.OpenDialog1().Patterns()[2], QStringLiteral("*"));
    EXPECT_THAT(services.SaveDialog1().Descriptions(),
                ElementsAre(QStringLiteral("テキストファイル（*.txt）"), QStringLiteral("データファイル（*.dat）"),
                            QStringLiteral("すべてのファイル(*.*)")));
    EXPECT_THAT(services.SaveDialog1().Patterns(),
                ElementsAre(QStringLiteral("*.txt"), QStringLiteral("*.dat"), QStringLiteral("*.*")));
    EXPECT_EQ(services.OpenDialog1().filter_index, 3);  // every file: a cipher text may have any name
    EXPECT_EQ(services.SaveDialog1().filter_index, 0);
    // The Save dialog starts with no name, which the first save proposal in
    // EachSaveProposesItsOwnLastFileOrTheFolder relies on.
    EXPECT_TRUE(services.SaveDialog1().file_name.isEmpty());
}

// Starts the program as the user would, then does `act` on its main window
// once the message loop runs; the child ends with the program's status and
// reports on stderr the messages it showed.
[[noreturn]] void RunProgramAnd(const std::function<void(TForm1&)>& act) {
    ScriptedPlatform platform;
    // A zero-delay timer fires only once RunVeltrim's message loop is running, when the main
    // window exists among the top-level widgets.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TForm1*>(widget)) act(*form);
    });
    // RunVeltrim blocks until the program's message loop ends and returns its exit status.
    const int status = RunVeltrim(platform);
    // The count comes first, so the stderr pattern pins the number of events as well as their
    // text.
    std::fprintf(stderr, "shown: %zu\n", platform.events.size());
    for (const std::string& event : platform.events) std::fprintf(stderr, "%s\n", event.c_str());
    // std::exit hands the program's status to EXPECT_EXIT, which runs all of this in a child
    // process.
    std::exit(status);
}

TEST(Ending, FileEndSaysGoodbyeThenExitsWithOne) {
    // The expected stderr text is a pattern matched against what the child printed: one message,
    // then exit status 1.
    EXPECT_EXIT(RunProgramAnd([](TForm1& form) { form.N1->trigger(); }), ::testing::ExitedWithCode(1),
                "shown: 1\nmessage: さよ～な～ら～\n");
}

TEST(Ending, ClosingTheWindowExitsWithZeroAndNoMessage) {
    // Closing the window ends the loop normally: status 0 and nothing shown.
    EXPECT_EXIT(RunProgramAnd([](TForm1& form) { form.close(); }), ::testing::ExitedWithCode(0), "shown: 0\n");
}

// Calls `answer` with the first modal window that comes up; fails the test
// and closes every modal window if none comes up within 5 seconds.
void WhenModalAppears(std::function<void(QWidget*)> answer) {
    // Must be called before the blocking call, since both timers only fire inside the modal
    // window's own event loop; the poll looks every 10 ms.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // The guard is single-shot and has no parent; both timers delete themselves through
    // deleteLater.
    auto* guard = new QTimer;
    guard->setSingleShot(true);
    QObject::connect(poll, &QTimer::timeout, [poll, guard, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Both timers are stopped before `answer` runs, so an event loop nested inside
            // `answer` cannot fire the poll or the guard again.
            poll->deleteLater();
            guard->deleteLater();
            poll->stop();
            guard->stop();
            answer(modal);
        }
    });
    // After 5 seconds with no modal window, the test fails and the wait is unblocked.
    QObject::connect(guard, &QTimer::timeout, [poll, guard] {
        ADD_FAILURE() << "no modal window came up";
        poll->deleteLater();
        guard->deleteLater();
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    poll->start();
    guard->start(5000);
}

// Message and error boxes show their text as it is: a path with a tag
// keeps the tag, and a line feed breaks the line.
TEST(MessageBox, ShowsPlainText) {
    // The real QtPlatform is used here, so real QMessageBox windows come up.
    QtPlatform platform;
    QWidget window;
    // The `<b>` in the path would be read as markup if the box guessed the text format; the line
    // feed must stay a line break.
    const QString text = QStringLiteral("鍵情報は/tmp/sub<b>dir/key.txt\nに保存されました。");
    for (const bool error : {false, true}) {
        // Starts at AutoText, so if no message box ever came up the format check fails.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        WhenModalAppears([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                format = box->textFormat();
                shown = box->text();
            }
            // Any modal window is closed, message box or not, so the Show call returns.
            modal->close();
        });
        if (error) {
            platform.ShowError(&window, text);
        } else {
            platform.ShowMessage(&window, text);
        }
        // Both passes, message and error, must use plain text.
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown, text);
    }
}

// Runs on the real platform, so the how-to window is really shown modally and closed from the
// poll.
TEST(HowTo, ShowsItsLinesModallyEveryTime) {
    QtPlatform platform;
    TForm1 form(platform);
    TForm2 form2;
    form.SetHowToWindow(&form2);
    form.show();
    EXPECT_FALSE(form2.isVisible());
    // Two rounds show that the window can be shown again once it has been closed.
    for (int time = 0; time < 2; ++time) {
        QWidget* modal = nullptr;
        QStringList lines;
        WhenModalAppears([&](QWidget* shown) {
            modal = shown;
            // The lines are read while the window is still open, before it is closed.
            lines = BoxLines(*form2.Memo1);
            shown->close();
        });
        form.Tutorial1->trigger();
        EXPECT_EQ(modal, &form2);
        EXPECT_EQ(lines, HowToLines());
        EXPECT_FALSE(form2.isVisible());
    }
    const QStringList expected = HowToLines();
    // The later index checks rely on exactly 24 lines.
    ASSERT_EQ(expected.size(), 24);
    EXPECT_EQ(expected[0], QStringLiteral("☆大注意事項☆"));
    EXPECT_EQ(expected[21].left(2), QStringLiteral(" ☆"));
    EXPECT_EQ(expected[23], QStringLiteral(" "));
    EXPECT_FALSE(form2.Memo1->isEnabled());
    EXPECT_EQ(form2.windowTitle(), QStringLiteral("使い方"));
    EXPECT_EQ(form2.Memo1->geometry(), QRect(16, 16, 625, 545));
    EXPECT_EQ(form2.Memo1->font().pixelSize(), 17);
}

// On the scripted platform, ShowModal records the window's object name instead of blocking.
TEST(HowTo, ReachedFromTheHelpMenu) {
    ScriptedPlatform platform;
    TForm1 form(platform);
    TForm2 form2;
    form.SetHowToWindow(&form2);
    form.Tutorial1->trigger();
    EXPECT_THAT(platform.events, ElementsAre("modal: Form2"));
}

TEST(About, ReachedFromTheHelpMenuWithTheVersionAndLicence) {
    ScriptedPlatform platform;
    TForm1 form(platform);
    EXPECT_EQ(form.About1->text(), QStringLiteral("&About Veltrim"));
    form.About1->trigger();
    EXPECT_THAT(platform.events, ElementsAre("modal: AboutBox"));
    // VELTRIM_VERSION must expand to a string literal, since it is joined to "Veltrim " at compile
    // time inside QStringLiteral.
    EXPECT_TRUE(AboutText().contains(QStringLiteral("Veltrim " VELTRIM_VERSION)));
    EXPECT_TRUE(AboutText().contains(QStringLiteral("Licence: MIT")));
    // The icon must yield a 16×16 picture, which is the size a title bar uses.
    EXPECT_FALSE(VeltrimIcon().pixmap(16, 16).isNull());
}

TEST(ShowInPieces, CutsIntoLinesOf3000AndKeepsLaterFormerLines) {
    const QString a3000(3000, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    struct Row {
        const char* what;
        QString former;
        QString text;
        QString shown;
    };
    const Row rows[] = {
        {"empty into empty", {}, {}, {}},
        {"exactly one piece", {}, a3000, a3000},
        {"one past a piece", {}, a3000 + u'b', a3000 + u'\n' + u'b'},
        {"two whole pieces, no empty third", {}, a3000 + a3000, a3000 + u'\n' + a3000},
        {"more former lines than pieces", QStringLiteral("1\n2\n3\n4"), QStringLiteral("xyz"),
         QStringLiteral("xyz\n2\n3\n4")},
        {"empty text replaces the first line", QStringLiteral("1\n2"), {}, QStringLiteral("\n2")},
        {"pieces keep their own line breaks", QStringLiteral("1\n2\n3"),
         QStringLiteral("ab\ncd") + QString(2995, u'e') + QStringLiteral("fg"),
         QStringLiteral("ab\ncd") + QString(2995, u'e') + QStringLiteral("\nfg\n3")},
        {"no cut inside a surrogate pair", {}, QString(2999, u'a') + emoji + u'b',
         QString(2999, u'a') + emoji + u'\n' + u'b'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh box for each row, so no row sees the lines left by another.
        QPlainTextEdit box;
        box.setPlainText(row.former);
        ShowInPieces(row.text, box);
        EXPECT_EQ(box.toPlainText(), row.shown);
    }
}

// Seconds to the microsecond, never in exponent form: work under a
// millisecond shows its time, not 0.
TEST(ShowSeconds, ToTheMicrosecond) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    // ShowSeconds writes the elapsed time into the line edit.
    QLineEdit box;
    // Under a microsecond shows 0 (999 ns). 347 219 ns shows 0.000347, so digits past the
    // microsecond are dropped. 10 µs shows 0.00001, never 1e-05.
    const struct {
        std::chrono::steady_clock::duration elapsed;
        const char* shown;
    } rows[] = {{nanoseconds(0), "0"},
                {nanoseconds(999), "0"},
                {microseconds(10), "0.00001"},
                {nanoseconds(347'219), "0.000347"},
                {std::chrono::milliseconds(4), "0.004"},
                {std::chrono::milliseconds(1250), "1.25"},
                {std::chrono::seconds(125), "125"},
                {std::chrono::seconds(3723) + microseconds(4), "3723.000004"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        ShowSeconds(box, row.elapsed);
        EXPECT_EQ(box.text(), QString::fromLatin1(row.shown));
    }
}

// Only an optional minus sign followed by ASCII digits within the range of a 32-bit int is
// accepted.
TEST(Conversions, StrToIntTakesSignedDecimalsInRange) {
    EXPECT_EQ(StrToInt(QStringLiteral("3")), 3);
    EXPECT_EQ(StrToInt(QStringLiteral("16")), 16);
    EXPECT_EQ(StrToInt(QStringLiteral("-5")), -5);
    EXPECT_EQ(StrToInt(QStringLiteral("2147483647")), 2147483647);
    // The literal 2147483648 does not fit an int, so the minimum is built as −2147483647 − 1.
    EXPECT_EQ(StrToInt(QStringLiteral("-2147483648")), -2147483647 - 1);
    // Rejects empty text, values one past either end of the range, a trailing letter, a leading
    // space, a lone plus sign and a value too large even for 64 bits.
    for (const char* text : {"", "2147483648", "-2147483649", "1a", " 3", "+", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "taken";
        } catch (const HandlerError& error) {
            // The message quotes the rejected text exactly, even when it is empty.
            EXPECT_EQ(error.Message(), QStringLiteral("'%1' は整数ではありません").arg(QString::fromLatin1(text)));
        }
    }
    // A full-width digit is rejected, even though Unicode classes it as a digit.
    EXPECT_THROW(StrToInt(QStringLiteral("３")), HandlerError);  // full-width digit
}

// Whole values show no decimal point, and 1234567.891 keeps every digit with no exponent form.
TEST(Conversions, FloatToStr) {
    EXPECT_EQ(FloatToStr(0.0), QStringLiteral("0"));
    EXPECT_EQ(FloatToStr(125.0), QStringLiteral("125"));
    EXPECT_EQ(FloatToStr(0.004), QStringLiteral("0.004"));
    EXPECT_EQ(FloatToStr(-3.0), QStringLiteral("-3"));
    EXPECT_EQ(FloatToStr(1234567.891), QStringLiteral("1234567.891"));
}

// The save flow as the window gives it to its pages.
class SaveFlow : public WindowFixture {
protected:
    // The services act on the fixture's window and platform, so dialog answers come from
    // platform.save_answers.
    PageServices services{platform, form};
    // The three texts are the announcement shown first, the prefix placed before the saved path,
    // and the complaint shown on cancel.
    const SaveTexts texts{QStringLiteral("保存します。"), QStringLiteral("データは、"), QStringLiteral("保存しないの？")};

    // The events of a save that succeeded: the announcement, the Save dialog, then the prefix, the
    // path and the closing line.
    std::vector<std::string> Confirmed(const QString& path) const {
        return {Message(texts.announcement), "save", Message(texts.prefix + path + QStringLiteral("\nに保存されました。"))};
    }
};

TEST_F(SaveFlow, TextFormStoresLineFeedsAsCrLf) {
    platform.save_answers = {Path("out.txt")};
    services.SaveWithDialog(texts, QByteArray("a\nb\n"), FileForm::kText);
    EXPECT_EQ(platform.events, Confirmed(Path("out.txt")));
    // Text form turns each line feed into CR LF, so the 4 bytes "a\nb\n" are stored as 6.
    EXPECT_EQ(Read(Path("out.txt")), QByteArray("a\r\nb\r\n"));
    // The chosen path is kept in the dialog, so the next save of these texts proposes it.
    EXPECT_EQ(services.SaveDialog1().file_name, Path("out.txt"));
}

TEST_F(SaveFlow, RawBytesAreStoredUnchanged) {
    // The length is given explicitly because the leading NUL would otherwise end the literal at
    // once.
    const QByteArray bytes("\0\n\r\xff", 4);
    platform.save_answers = {Path("out.dat")};
    services.SaveWithDialog(texts, bytes, FileForm::kRawBytes);
    EXPECT_EQ(Read(Path("out.dat")), bytes);
}

// The question before replacing is the Save dialog's (QtPlatformSaveDialog
// below); the file replaced keeps its mode, whatever the umask.
TEST_F(SaveFlow, ReplacesAnExistingFileKeepingItsMode) {
    // Runs once with no umask and once with a mask that clears group and other bits; 0640 must
    // survive both.
    for (const mode_t mask : {000, 077}) {
        SCOPED_TRACE(mask);
        // The former content is longer than "new", so reading back "new" also proves the file was
        // cut short.
        Write("old.txt", "a much longer former content");
        ASSERT_EQ(chmod(Path("old.txt").toLocal8Bit().constData(), 0640), 0);
        // umask returns the previous mask, which is restored straight after the save so later
        // tests see the usual mask.
        const mode_t before = umask(mask);
        platform.save_answers = {Path("old.txt")};
        services.SaveWithDialog(texts, QByteArray("new"), FileForm::kText);
        umask(before);
        EXPECT_EQ(platform.TakeEvents(), Confirmed(Path("old.txt")));
        EXPECT_EQ(Read(Path("old.txt")), QByteArray("new"));
        struct stat info {};
        ASSERT_EQ(stat(Path("old.txt").toLocal8Bit().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
    }
}

// Each save proposes its own last file, or only the folder: a key file
// saved on one page is never one Enter away from another page's content.
TEST_F(SaveFlow, EachSaveProposesItsOwnLastFileOrTheFolder) {
    const SaveTexts other{QStringLiteral("別の保存です。"), QStringLiteral("別のは、"), QStringLiteral("保存しないの？")};
    // The fourth answer is empty and cancels, so cipher.txt keeps its first content. Proposals:
    // nothing for the first save; the folder with a trailing slash for the first save of the other
    // texts; then each save's own last file.
    platform.save_answers = {Path("key.txt"), Path("cipher.txt"), Path("key.txt"), QString()};
    services.SaveWithDialog(texts, QByteArray("key"), FileForm::kText);
    services.SaveWithDialog(other, QByteArray("cipher"), FileForm::kText);
    services.SaveWithDialog(texts, QByteArray("key 2"), FileForm::kText);
    services.SaveWithDialog(other, QByteArray("cipher 2"), FileForm::kText);
    EXPECT_THAT(platform.save_proposals,
                ElementsAre(QString(), QDir(dir.path()).absolutePath() + u'/', Path("key.txt"), Path("cipher.txt")));
    EXPECT_EQ(Read(Path("cipher.txt")), QByteArray("cipher"));
}

TEST_F(SaveFlow, EmptyContentMakesAnEmptyFile) {
    platform.save_answers = {Path("empty.txt")};
    services.SaveWithDialog(texts, QByteArray(), FileForm::kText);
    EXPECT_TRUE(QFileInfo::exists(Path("empty.txt")));
    EXPECT_EQ(QFileInfo(Path("empty.txt")).size(), 0);
}

// A cancelled save shows the complaint instead of the confirmation and leaves the folder empty.
TEST_F(SaveFlow, CancelledComplainsAndWritesNothing) {
    platform.save_answers = {QString()};
    services.SaveWithDialog(texts, QByteArray("x"), FileForm::kText);
    EXPECT_THAT(platform.events, ElementsAre(Message(texts.announcement), "save", Message(texts.complaint)));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SaveFlow, UnwritableTargetGetsAMessageNamingItAndTheReason) {
    // A path inside a folder that does not exist, and the folder itself; each must give a message
    // with the failure text, the target and the system's reason, each on its own line.
    const std::pair<QString, QString> cases[] = {{Path("no-such-folder/out.txt"), QStringLiteral("No such file or directory")},
                                                 {dir.path(), QStringLiteral("Is a directory")}};
    for (const auto& [target, reason] : cases) {
        SCOPED_TRACE(target.toStdString());
        platform.save_answers = {target};
        services.SaveWithDialog(texts, QByteArray("x"), FileForm::kText);
        EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(texts.announcement), "save",
                                                       Message(SaveFailedMessage() + u'\n' + target + u'\n' + reason)));
    }
    // Neither failed attempt leaves any file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SaveFlow, OwnerOnlyPermissions) {
    platform.save_answers = {Path("key.txt")};
    // The extra fileio::kOwnerOnlyFile argument must leave no read or write bit for the group or
    // for others.
    services.SaveWithDialog(texts, QByteArray("secret"), FileForm::kText, fileio::kOwnerOnlyFile);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(Path("key.txt")).permissions() & others, QFileDevice::Permissions{});
    EXPECT_EQ(Read(Path("key.txt")), QByteArray("secret"));
}

// The real Save dialog, offered an existing file, asks before replacing it;
// answered No, it stays open, and nothing is chosen.
TEST(QtPlatformSaveDialog, AsksBeforeReplacingAnExistingFile) {
    // Uses the real Save dialog on an existing empty file, proposed as the name.
    QTemporaryDir dir;
    QFile old(dir.filePath(QStringLiteral("old.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    FileDialog dialog;
    // The filter holds the description and the pattern, split by '|'.
    dialog.filter = QStringLiteral("すべてのファイル(*.*)|*.*");
    dialog.file_name = old.fileName();
    QString question;
    // This timer fires inside the Save dialog's own modal loop, started by RunSaveDialog below.
    QTimer::singleShot(0, [&] {
        auto* save = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (save == nullptr) {  // never leave a dialog waiting for input
            ADD_FAILURE() << "no Save dialog";
            QApplication::closeAllWindows();
            return;
        }
        // Queued before accept, so it runs inside the loop of the question that accept brings up
        // about replacing the file.
        QTimer::singleShot(0, [&, save] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            }
            // The dialog is rejected only after the No answer has closed the question, so
            // RunSaveDialog returns with nothing chosen.
            QTimer::singleShot(0, save, &QDialog::reject);
        });
        save->accept();  // Enter on the proposed name
    });
    QtPlatform platform;
    // An empty result means that no file was chosen.
    EXPECT_EQ(platform.RunSaveDialog(nullptr, dialog), QString());
    EXPECT_TRUE(question.contains(QStringLiteral("old.txt"))) << question.toStdString();
}

}  // namespace
}  // namespace veltrim
