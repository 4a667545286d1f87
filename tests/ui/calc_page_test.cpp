// The calculator page through its boxes and "＝" buttons.
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QTest>
#include <QTextCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "arith/progress.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"
#include "ui/calc_page.h"
#include "ui/number_box.h"

namespace veltrim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The controls of one group, as the tests drive them.
struct Group {
    // Operands a and b, the quotient or result box and the remainder box; only the Division group
    // has a remainder, and the other groups leave it null.
    QPlainTextEdit *a, *b, *result, *remainder;
    // The figure-count labels under each box, in the same order as the boxes above;
    // remainder_count is null wherever remainder is.
    QLabel *a_count, *b_count, *result_count, *remainder_count;
    QPushButton* button;
};

// Every test gets a fresh scripted platform and a window built on it. The members must stay in
// this order: form is constructed from platform, and page refers into form.
class CalcPageTest : public ::testing::Test {
protected:
    ScriptedPlatform platform;
    TForm1 form{platform};
    CalcPage& page = *form.TabSheet4;

    // These three groups pass nullptr for the remainder and its count, so any code that walks a
    // Group must check both before using them.
    Group Sum() { return {page.Memo1, page.Memo2, page.Memo3, nullptr, page.Label17, page.Label19, page.Label21, nullptr, page.Button6}; }
    Group Difference() { return {page.Memo4, page.Memo5, page.Memo6, nullptr, page.Label23, page.Label26, page.Label27, nullptr, page.Button7}; }
    Group Product() { return {page.Memo7, page.Memo8, page.Memo9, nullptr, page.Label28, page.Label29, page.Label30, nullptr, page.Button8}; }
    Group Division() { return {page.Memo10, page.Memo11, page.Memo12, page.Memo13, page.Label31, page.Label32, page.Label33, page.Label34, page.Button9}; }

    // Any character other than '+', '-' or '*' falls to Division, which is how the rows written
    // with '/' reach it.
    Group ByName(char op) {
        switch (op) {
            case '+': return Sum();
            case '-': return Difference();
            case '*': return Product();
            default: return Division();
        }
    }

    // Replaces the whole text of both operand boxes before the click, so nothing from an earlier
    // click carries over into the operands.
    static void Click(const Group& group, const char* a, const char* b) {
        group.a->setPlainText(QString::fromUtf8(a));
        group.b->setPlainText(QString::fromUtf8(b));
        group.button->click();
    }
};

// Each row drives one group and checks the result, the remainder where the group has one, and
// every figure count.
TEST_F(CalcPageTest, ResultsAndFigures) {
    struct Row {
        char op;
        const char* a;
        const char* b;
        const char* result;
        const char* remainder;
        const char* counts;  // first, second, result[, remainder]
    };
    const Row rows[] = {
        {'+', "123", "877", "1000", "", "3 3 4"},
        {'+', "05", "1", "06", "", "2 1 2"},          // high zeros carried through
        {'+', "", "", "", "", "0 0 0"},
        {'+', "12\n34", "1", "1235", "", "4 1 4"},    // lines joined
        {'+', "12\n\n34", "1", "13", "", "2 1 2"},    // a blank line ends the operand
        {'-', "1000", "999", "1", "", "4 3 1"},
        {'-', "5", "5", "0", "", "1 1 1"},
        {'-', "100", "1", "99", "", "3 1 2"},
        {'-', "42", "", "42", "", "2 0 2"},
        {'-', "3", "5", "-2", "", "1 1 1"},           // the true negative difference
        {'*', "12", "34", "408", "", "2 2 3"},
        {'*', "0", "34", "0", "", "1 2 1"},
        {'/', "17", "5", "3", "2", "2 1 1 1"},
        {'/', "2048", "10", "204", "8", "4 2 3 1"},
        {'/', "5", "7", "0", "5", "1 1 1 1"},
        {'/', "100", "007", "14", "2", "3 3 2 1"},    // the divisor read by its value
        {'/', "", "5", "0", "", "0 1 1 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + ' ' + row.op + ' ' + row.b);
        const Group group = ByName(row.op);
        Click(group, row.a, row.b);
        // A valid click raises no platform event at all: no message and no question.
        EXPECT_THAT(platform.TakeEvents(), IsEmpty());
        EXPECT_EQ(group.result->toPlainText(), QString::fromLatin1(row.result));
        QStringList counts{group.a_count->text(), group.b_count->text(), group.result_count->text()};
        if (group.remainder != nullptr) {
            EXPECT_EQ(group.remainder->toPlainText(), QString::fromLatin1(row.remainder));
            counts << group.remainder_count->text();
        }
        // The label texts are joined with spaces and " figures" is stripped, so "3 figures", "3
        // figures", "4 figures" becomes "3 3 4", matching the counts column.
        EXPECT_EQ(counts.join(u' ').remove(QStringLiteral(" figures")), QString::fromLatin1(row.counts));
    }
}

// Each refused input is checked against a page that already holds a result, so the test also shows
// that a refusal clears the result boxes but leaves the result count as it was.
TEST_F(CalcPageTest, RefusedOperandsGetAMessageAndNoResult) {
    struct Row {
        char op;
        const char* a;
        const char* b;
        const char* message;
    };
    const Row rows[] = {
        {'+', "1 2", "3", "「Sum」の上の欄には、半角の数字（0～9）だけを入力してください。"},
        {'-', "12", "+3", "「Subtract」の下の欄には、半角の数字（0～9）だけを入力してください。"},
        {'*', "１２", "3", "「Multi」の上の欄には、半角の数字（0～9）だけを入力してください。"},
        {'/', "7", "x", "「Divide」の下の欄には、半角の数字（0～9）だけを入力してください。"},
        {'/', "7", "", "「Divide」の下の欄に、割る数を入力してください。"},
        {'/', "7", "0", "0で割ることはできません。"},
        {'/', "7", "00", "0で割ることはできません。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + ' ' + row.op + ' ' + row.b);
        const Group group = ByName(row.op);
        // The valid 6 and 3 click gives a result count to compare against later. The TakeEvents
        // call right after drops its events, so only the refused click's message is left to check.
        Click(group, "6", "3");  // a former result, whose counts stay
        platform.TakeEvents();
        const QString former_count = group.result_count->text();
        Click(group, row.a, row.b);
        EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QString::fromUtf8(row.message))));
        EXPECT_EQ(group.result->toPlainText(), QString());
        if (group.remainder != nullptr) {
            EXPECT_EQ(group.remainder->toPlainText(), QString());
        }
        EXPECT_EQ(group.result_count->text(), former_count);
    }
}

// Each pair has the same value despite leading zeros, and the difference always shows as the
// single figure "0".
TEST_F(CalcPageTest, EqualValuesDifferToZero) {
    for (const auto& [a, b] : {std::pair{"05", "5"}, {"000", "0"}, {"10", "010"}, {"100", "0100"}}) {
        SCOPED_TRACE(std::string(a) + " - " + b);
        Click(Difference(), a, b);
        EXPECT_EQ(Difference().result->toPlainText(), QStringLiteral("0"));
        EXPECT_EQ(Difference().result_count->text(), QStringLiteral("1 figures"));
    }
    EXPECT_THAT(platform.TakeEvents(), IsEmpty());
}

// The refused click must not touch the counts: a_count still shows 1 figure, from the "9" of the
// click before.
TEST_F(CalcPageTest, EmptyMinuendWithASubtrahendIsRefused) {
    const Group group = Difference();
    Click(group, "9", "3");
    Click(group, "", "5");
    EXPECT_THAT(platform.TakeEvents(),
                ElementsAre(Message(QStringLiteral("「Subtract」の上の欄に、引かれる数を入力してください。"))));
    EXPECT_EQ(group.result->toPlainText(), QString());
    EXPECT_EQ(group.a_count->text(), QStringLiteral("1 figures"));  // the previous click's
    // The window stays usable.
    Click(group, "9", "3");
    EXPECT_EQ(group.result->toPlainText(), QStringLiteral("6"));
}

// 2000 nines squared is 10^4000 - 2*10^2000 + 1, a 4000-digit number. It is shown as one line of
// 3000 digits and one of 1000.
TEST_F(CalcPageTest, LongResultInLinesOf3000) {
    const Group group = Product();
    const std::string nines(2000, '9');
    Click(group, nines.c_str(), nines.c_str());
    const QStringList lines = group.result->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 3000);
    EXPECT_EQ(lines[1].size(), 1000);
    EXPECT_EQ(lines[0].left(4), QStringLiteral("9999"));  // 10^4000 - 2*10^2000 + 1
    EXPECT_EQ(lines[1].right(4), QStringLiteral("0001"));
    EXPECT_EQ(group.result_count->text(), QStringLiteral("4000 figures"));
}

// A number of a million digits on one line, pasted, is taken in lines of
// 3000 that lay out one by one; the operand, its count and the result are
// those of the digits themselves.
TEST_F(CalcPageTest, PastedLongNumberIsTakenInLinesAndReadWhole) {
    // Position i holds '1' + i % 9, so the last position, 7000, has 7000 % 9 = 7 and holds '8'.
    // Adding 1 turns it into '9' with no carry.
    QString digits(7001, u'0');
    for (qsizetype i = 0; i < digits.size(); ++i) digits[i] = QChar(char16_t(u'1' + i % 9));
    const Group group = Sum();
    QGuiApplication::clipboard()->setText(digits);
    group.a->paste();
    group.b->setPlainText(QStringLiteral("1"));
    // The pasted single line of 7001 digits is cut into lines of 3000, 3000 and 1001 digits.
    EXPECT_THAT(group.a->toPlainText().split(u'\n'), ElementsAre(digits.left(3000), digits.mid(3000, 3000), digits.mid(6000)));
    group.button->click();
    EXPECT_EQ(group.a_count->text(), QStringLiteral("7001 figures"));
    // The line breaks are removed before comparing, because the result box also shows its number
    // in lines.
    EXPECT_TRUE(group.result->toPlainText().remove(u'\n') == digits.chopped(1) + QStringLiteral("9"));  // ...8 + 1

    // Pasted into a line, with line breaks of its own: only lines over 3000 are cut.
    group.b->setPlainText(QStringLiteral("12"));
    // The cursor sits after the first character of "12". The pasted "34\r\n56" lands between '1'
    // and '2', and its CR LF becomes a single line break, giving "134\n562".
    QTextCursor cursor = group.b->textCursor();
    cursor.setPosition(1);
    group.b->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(QStringLiteral("34\r\n56"));
    group.b->paste();
    EXPECT_EQ(group.b->toPlainText(), QStringLiteral("134\n562"));
}

// Copying gives the number without the line breaks it is shown in: the
// context menu's "Copy number" and Ctrl+C on the whole text.  Part of a
// text copies as it stands.
TEST_F(CalcPageTest, CopyTheNumberWithoutLineBreaks) {
    const Group group = Product();
    const std::string nines(2000, '9');
    Click(group, nines.c_str(), nines.c_str());
    const QString product = group.result->toPlainText();
    ASSERT_TRUE(product.contains(u'\n'));
    // The cast relies on the Product result box being a NumberBox, the class that provides
    // CopyNumber.
    auto& box = static_cast<NumberBox&>(*group.result);
    box.CopyNumber();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(product).remove(u'\n'));

    QGuiApplication::clipboard()->clear();
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(product).remove(u'\n'));

    // Positions 2998 to 3003 take the last two digits of line one, the line break at 3000 and two
    // digits of line two. That is 5 characters, with the break kept in the copy.
    QTextCursor part = box.textCursor();
    part.setPosition(2998);
    part.setPosition(3003, QTextCursor::KeepAnchor);
    box.setTextCursor(part);
    box.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 5);
}

// The operand of a box's text, as the long work reads it: lines joined up
// to the first empty line, other characters kept (in UTF-8) for the check
// that refuses them.
TEST(OperandOf, JoinsTheLinesUpToTheFirstEmptyOne) {
    // An empty first line gives an empty operand, as in "\n12". Spaces, minus signs and full-width
    // digits pass through into the operand, so the later check can refuse them.
    const struct {
        const char *text, *operand;
    } rows[] = {{"", ""},           {"12\n34", "1234"}, {"12\n\n34", "12"}, {"\n12", ""},
                {"12\n", "12"},      {" 1\n-2", " 1-2"}, {"１２\n3", "１２3"}, {"1\n２\n\n3", "1２"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(OperandOf(QString::fromUtf8(row.text)), std::string(row.operand));
    }
    // A long text is read in slices, and a cancel between them stops it.
    struct Answers final : Progress {
        explicit Answers(bool go_on) : go_on(go_on) {}
        bool Report(std::uint64_t, std::uint64_t) override {
            ++asked;
            return go_on;
        }
        bool go_on;
        int asked = 0;
    };
    // 3 << 20 is 3,145,728 characters. Reading the text whole is expected to ask three times,
    // while a false answer throws Stopped after the first ask.
    const QString long_text(3 << 20, u'7');
    Answers going_on(true), stopping(false);
    EXPECT_EQ(OperandOf(long_text, &going_on), std::string(3 << 20, '7'));
    EXPECT_EQ(going_on.asked, 3);
    EXPECT_THROW(OperandOf(long_text, &stopping), Stopped);
    EXPECT_EQ(stopping.asked, 1);
}

// The text a number box keeps ready for a calculation follows every kind of
// edit, character for character, without being read anew.
TEST_F(CalcPageTest, NumberBoxKeepsItsTextAsItChanges) {
    // The cast relies on Memo1 being a NumberBox. The edits below run in order on this one box,
    // each building on the text the one before left.
    auto& box = *static_cast<NumberBox*>(page.Memo1);
    const auto paste = [&box](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        box.paste();
    };
    const QString long_line(7000, u'4');
    // The selection from 2 to 3010 spans the line breaks that cut the pasted 7000-character line,
    // so the delete removes a part that crosses lines.
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"type", [&] { QTest::keyClicks(&box, QStringLiteral("12")); }},
        {"Return and type", [&] {
             QTest::keyClick(&box, Qt::Key_Return);
             QTest::keyClicks(&box, QStringLiteral("34"));
         }},
        {"paste a long line", [&] { paste(long_line); }},
        {"paste CR LF, a lone CR and a no-break space", [&] { paste(QStringLiteral("5\r\n6\r7\u00a08")); }},
        {"go to the start and type", [&] {
             box.moveCursor(QTextCursor::Start);
             QTest::keyClicks(&box, QStringLiteral("9"));
         }},
        {"select a part across lines and delete it", [&] {
             QTextCursor cursor = box.textCursor();
             cursor.setPosition(2);
             cursor.setPosition(3010, QTextCursor::KeepAnchor);
             box.setTextCursor(cursor);
             QTest::keyClick(&box, Qt::Key_Delete);
         }},
        {"undo", [&] { box.undo(); }},
        {"redo", [&] { box.redo(); }},
        {"Backspace at the end", [&] {
             box.moveCursor(QTextCursor::End);
             QTest::keyClick(&box, Qt::Key_Backspace);
         }},
        {"select all and type", [&] {
             box.selectAll();
             QTest::keyClicks(&box, QStringLiteral("7"));
         }},
        {"setPlainText", [&] { box.setPlainText(QStringLiteral("1\n\n2")); }},
        {"clear", [&] { box.clear(); }},
        {"undo the clear", [&] { box.undo(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit();
        EXPECT_TRUE(box.TextFollowed());
        // Text() is the shown text plus one final newline.
        EXPECT_EQ(box.Text(), box.toPlainText() + u'\n');
    }
}

// Tab leaves every box of the page instead of typing a tab into a number.
TEST_F(CalcPageTest, TabMovesTheFocusOn) {
    // Every plain text edit on the page is checked, not just the operand boxes.
    for (QPlainTextEdit* box : page.findChildren<QPlainTextEdit*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->tabChangesFocus());
    }
    // The window is shown and activated so the key event goes to Memo1 as it would for a user. An
    // empty box after the Tab shows that no tab character was typed into it.
    form.show();
    form.activateWindow();
    page.Memo1->setFocus();
    QTest::keyClick(page.Memo1, Qt::Key_Tab);
    EXPECT_EQ(page.Memo1->toPlainText(), QString());
}

// Each group is clicked once, and the checks show that the later clicks in other groups left 10 -
// 4 = 6, 3 * 4 = 12 and 9 mod 2 = 1 in place.
TEST_F(CalcPageTest, AClickLeavesTheOtherGroupsAlone) {
    Click(Difference(), "10", "4");
    Click(Product(), "3", "4");
    Click(Division(), "9", "2");
    Click(Sum(), "1", "1");
    EXPECT_EQ(Difference().result->toPlainText(), QStringLiteral("6"));
    EXPECT_EQ(Product().result->toPlainText(), QStringLiteral("12"));
    EXPECT_EQ(Division().remainder->toPlainText(), QStringLiteral("1"));
    EXPECT_EQ(Sum().result->toPlainText(), QStringLiteral("2"));
}

// A count of up to 10^9 figures shows whole, inside its group, clear of the
// sign, the button and the boxes.
TEST_F(CalcPageTest, CountsUpToABillionFiguresShowWhole) {
    // Each group's boxes share one group box as parent; its name labels the failures.
    for (const Group& group : {Sum(), Difference(), Product(), Division()}) {
        QWidget* box = group.a->parentWidget();
        SCOPED_TRACE(box->objectName().toStdString());
        // Only Division has a remainder count; the other groups skip the null.
        for (QLabel* count : {group.a_count, group.b_count, group.result_count, group.remainder_count}) {
            if (count == nullptr) continue;
            count->setText(QStringLiteral("1000000000 figures"));
            EXPECT_LE(count->sizeHint().width(), count->width()) << count->objectName().toStdString();
            EXPECT_TRUE(box->rect().contains(count->geometry())) << count->objectName().toStdString();
            for (QWidget* other : box->findChildren<QWidget*>()) {
                // Only direct children of the group box are compared with the label, so widgets
                // nested deeper are not checked.
                if (other == count || other->parentWidget() != box) continue;
                // A pixel's touch of the box above, as the design has it, is no cover.
                EXPECT_FALSE(count->geometry().adjusted(0, 2, 0, 0).intersects(other->geometry()))
                    << count->objectName().toStdString() << " covers " << other->objectName().toStdString();
            }
        }
    }
}

// A larger window gives its room to the result boxes.
TEST_F(CalcPageTest, ResultBoxesTakeTheRoomOfALargerWindow) {
    // The window must be shown with this page current, and its events processed, before the sizes
    // are read; until then the layout has not been applied.
    form.show();
    form.TPageControl->setCurrentWidget(&page);
    QCoreApplication::processEvents();
    const QSize memo3 = page.Memo3->size(), memo1 = page.Memo1->size(), memo13 = page.Memo13->size();
    // 200 pixels wider and 400 taller, divided among the four groups.
    form.resize(form.width() + 200, form.height() + 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.Memo3->width(), memo3.width() + 200);
    EXPECT_EQ(page.Memo3->height(), memo3.height() + 100);  // a quarter of the height for each group
    EXPECT_EQ(page.Memo13->height(), memo13.height() + 50);  // half the Divide group's share
    EXPECT_EQ(page.Memo1->size(), memo1);
    // The count label ends at the right edge of the widened result box, so it moves along with the
    // box.
    EXPECT_EQ(page.Label21->geometry().right(), page.Memo3->geometry().right());
}

// Child geometries are relative to their group box. Neighbouring group boxes overlap by one pixel:
// GroupBox9 covers y 0 to 144, and GroupBox10 starts at 144.
TEST_F(CalcPageTest, LayoutOfThePage) {
    const struct {
        const char* name;
        QRect place;
    } rows[] = {
        {"GroupBox9", {0, 0, 489, 145}},     {"GroupBox10", {0, 144, 489, 145}},
        {"GroupBox11", {0, 288, 489, 169}},  {"GroupBox12", {0, 456, 489, 169}},
        {"Memo1", {8, 24, 169, 49}},         {"Memo2", {8, 88, 169, 49}},
        {"Memo3", {216, 24, 265, 113}},      {"Button6", {184, 64, 25, 25}},
        {"Button7", {184, 56, 25, 25}},      {"Memo7", {8, 24, 169, 65}},
        {"Memo8", {8, 104, 169, 57}},        {"Memo9", {216, 24, 265, 137}},
        {"Button9", {184, 80, 25, 25}},      {"Memo12", {216, 24, 265, 65}},
        {"Memo13", {216, 104, 265, 57}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* widget = page.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), row.place);
    }
    EXPECT_EQ(page.GroupBox11->title(), QStringLiteral("Multi"));
    // The group titles are blue, the color set on GroupBox9's WindowText role.
    EXPECT_EQ(page.GroupBox9->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(page.Label2->text(), QStringLiteral("＋"));
    EXPECT_EQ(page.Label18->text(), QStringLiteral("－"));
    EXPECT_EQ(page.Label24->text(), QStringLiteral("Quotient"));
    EXPECT_EQ(page.Label24->pos(), QPoint(216, 8));
    // The boxes use a font sized in pixels rather than points, 13 here.
    EXPECT_EQ(page.Memo1->font().pixelSize(), 13);
}

}  // namespace
}  // namespace veltrim
