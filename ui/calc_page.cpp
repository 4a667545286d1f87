#include "ui/calc_page.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

#include "arith/calculator.h"
#include "ui/controls.h"
#include "ui/number_box.h"
#include "ui/page_services.h"

namespace veltrim {
namespace {

// The controls one group's click works on.  The remainder ones are null
// except in "Divide".
struct CalcGroup {
    QGroupBox* group;
    QPlainTextEdit *first, *second, *result, *remainder;
    QLabel *first_count, *second_count, *result_count, *remainder_count;
};

// A group box whose caption is blue while its labels keep the window-text colour.
QGroupBox* MakeCalcGroup(QWidget* page, const char* name, int y, int height, const QString& title) {
    QGroupBox* box = MakeGroupBox(page, name, 0, y, 489, height, title);
    box->setFont(WindowFont(13));
    SetColor(*box, QPalette::WindowText, colors::kBlue);
    return box;
}

QLabel* MakeCalcLabel(QWidget* parent, const char* name, int x, int y, const QString& text = {},
                      const QColor& color = colors::kWindowText) {
    QLabel* label = text.isEmpty() ? MakeLabel(parent, name, x, y, text) : MakeLabel(parent, name, x, y, text, 16, 16);
    SetColor(*label, QPalette::WindowText, color);
    return label;
}

QPushButton* MakeEquals(QWidget* parent, const char* name, int x, int y) {
    QPushButton* button = MakeButton(parent, name, x, y, 25, 25, QStringLiteral("＝"));
    SetColor(*button, QPalette::ButtonText, ReadableOn(colors::kGradientActiveCaption, kButtonFaceShade));
    return button;
}

// A count label ending at `right`, wide enough for counts up to 10^9
// figures, its text kept to the right so it grows leftwards.
QLabel* MakeCountLabel(QWidget* parent, const char* name, int right, int y) {
    QLabel* label = MakeCalcLabel(parent, name, right, y);
    const QFontMetrics metrics = label->fontMetrics();
    const int width = metrics.horizontalAdvance(FiguresText(1000000000)) + 4;
    label->setGeometry(right - width, y, width, metrics.height());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The operator sign stays clear of the second operand's count, which ends
// at the operand box's right edge.
void KeepSignClear(QLabel& sign, const QLabel& count) {
    if (sign.geometry().right() + 4 >= count.x()) sign.move(std::max(8, count.x() - sign.width() - 4), sign.y());
}

// The group's result boxes take the room the page gains: the page's growth
// shared among the four groups, each getting a quarter of the height.
void StretchGroup(QGroupBox& group, int index) { Anchor(group, {0, index / 4.0, 1, 0.25}); }

QPlainTextEdit* MakeNumberBox(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* box = new NumberBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, w, h);
    return box;
}

QString RefusalMessage(const CalcGroup& group, const CalcOutcome& outcome) {
    switch (outcome.error) {
        case CalcError::kNotDigits:
            return (outcome.refused_operand == 1
                        ? CalcPage::tr("「%1」の上の欄には、半角の数字（0～9）だけを入力してください。")
                        : CalcPage::tr("「%1」の下の欄には、半角の数字（0～9）だけを入力してください。"))
                .arg(group.group->title());
        case CalcError::kNoDivisor:
            return CalcPage::tr("「%1」の下の欄に、割る数を入力してください。").arg(group.group->title());
        case CalcError::kDivisionByZero:
            return CalcPage::tr("0で割ることはできません。");
        case CalcError::kOutOfRange:
            return CalcPage::tr("「%1」の上の欄に、引かれる数を入力してください。").arg(group.group->title());
        default:
            return {};
    }
}

// The course of a click: read both operands, compute off the user-interface
// thread, then empty the result boxes and show the counts and the results.  A
// refused operand gets a message and leaves the result boxes empty and the
// count labels as they were; a cancelled calculation stops part-way and
// leaves the page as it was.
void RunGroup(PageServices& services, CalcOperation operation, const CalcGroup& group) {
    // Only the boxes' texts are taken here, on the window's thread, and the
    // number boxes keep theirs ready to share; cutting them at the first
    // blank line, turning them into digits and checking them is long work
    // like the calculation, so that operands of millions of digits never
    // hold the window up.
    const auto text_of = [](const QPlainTextEdit& box) {
        const auto* number_box = dynamic_cast<const NumberBox*>(&box);
        return number_box != nullptr ? number_box->Text() : box.toPlainText();
    };
    const QString first_text = text_of(*group.first);
    const QString second_text = text_of(*group.second);
    std::string a, b;

    CalcOutcome outcome;
    const bool done = services.RunLongWork(
        CalcPage::tr("計算しています。"), WorkUnit::kNone,
        [&outcome, operation, &a, &b, &first_text, &second_text](Progress& progress) {
            // Asked between the pieces of the work: a cancel stops it within
            // a fraction of a second.
            try {
                a = OperandOf(first_text, &progress);
                b = OperandOf(second_text, &progress);
                outcome = Calculate(operation, a, b, 0, &progress);
            } catch (const Stopped&) {
                // cancelled: the page stays as it was
            }
        });
    if (!done) return;

    group.result->clear();
    if (group.remainder != nullptr) group.remainder->clear();
    if (outcome.error != CalcError::kNone) {
        services.ShowMessage(RefusalMessage(group, outcome));
        return;
    }
    ShowFigures(*group.first_count, a);
    ShowFigures(*group.second_count, b);
    ShowFigures(*group.result_count, outcome.result);
    ShowInPieces(QString::fromStdString(outcome.result), *group.result);
    if (group.remainder != nullptr) {
        ShowFigures(*group.remainder_count, outcome.remainder);
        ShowInPieces(QString::fromStdString(outcome.remainder), *group.remainder);
    }
}

}  // namespace

CalcPage::CalcPage(PageServices& services) : services_(services) {
    setObjectName(QStringLiteral("TabSheet4"));

    // "Sum" and "Subtract" share a layout but for the button's top.
    struct TwoRowIds {
        const char *box, *title, *a, *a_count, *sign_name, *sign, *b_count, *b, *button, *r_count, *r;
        int y, button_y;
    };
    const auto make_small = [this](const TwoRowIds& ids, QGroupBox*& box, QPlainTextEdit*& a, QLabel*& a_count,
                                   QLabel*& sign, QLabel*& b_count, QPlainTextEdit*& b, QPushButton*& button,
                                   QLabel*& r_count, QPlainTextEdit*& r) {
        box = MakeCalcGroup(this, ids.box, ids.y, 145, tr(ids.title));
        a = MakeNumberBox(box, ids.a, 8, 24, 169, 49);
        a_count = MakeCountLabel(box, ids.a_count, 177, 8);
        sign = MakeCalcLabel(box, ids.sign_name, 72, 72, QString::fromUtf8(ids.sign));
        b_count = MakeCountLabel(box, ids.b_count, 177, 72);
        KeepSignClear(*sign, *b_count);
        b = MakeNumberBox(box, ids.b, 8, 88, 169, 49);
        button = MakeEquals(box, ids.button, 184, ids.button_y);
        r_count = MakeCountLabel(box, ids.r_count, 481, 8);
        r = MakeNumberBox(box, ids.r, 216, 24, 265, 113);
        Anchor(*r_count, {1, 0, 0, 0});
        Anchor(*r, {0, 0, 1, 1});
    };
    make_small({"GroupBox9", QT_TRANSLATE_NOOP("CalcPage", "Sum"), "Memo1", "Label17", "Label2", "＋", "Label19",
                "Memo2", "Button6", "Label21", "Memo3", 0, 64},
               GroupBox9, Memo1, Label17, Label2, Label19, Memo2, Button6, Label21, Memo3);
    make_small({"GroupBox10", QT_TRANSLATE_NOOP("CalcPage", "Subtract"), "Memo4", "Label23", "Label18", "－",
                "Label26", "Memo5", "Button7", "Label27", "Memo6", 144, 56},
               GroupBox10, Memo4, Label23, Label18, Label26, Memo5, Button7, Label27, Memo6);

    GroupBox11 = MakeCalcGroup(this, "GroupBox11", 288, 169, tr("Multi"));
    Memo7 = MakeNumberBox(GroupBox11, "Memo7", 8, 24, 169, 65);
    Label28 = MakeCountLabel(GroupBox11, "Label28", 177, 8);
    Label20 = MakeCalcLabel(GroupBox11, "Label20", 72, 88, QStringLiteral("×"));
    Label29 = MakeCountLabel(GroupBox11, "Label29", 177, 88);
    KeepSignClear(*Label20, *Label29);
    Memo8 = MakeNumberBox(GroupBox11, "Memo8", 8, 104, 169, 57);
    Button8 = MakeEquals(GroupBox11, "Button8", 184, 80);
    Label30 = MakeCountLabel(GroupBox11, "Label30", 481, 8);
    Memo9 = MakeNumberBox(GroupBox11, "Memo9", 216, 24, 265, 137);
    Anchor(*Label30, {1, 0, 0, 0});
    Anchor(*Memo9, {0, 0, 1, 1});

    GroupBox12 = MakeCalcGroup(this, "GroupBox12", 456, 169, tr("Divide"));
    Memo10 = MakeNumberBox(GroupBox12, "Memo10", 8, 24, 169, 65);
    Label31 = MakeCountLabel(GroupBox12, "Label31", 177, 8);
    Label22 = MakeCalcLabel(GroupBox12, "Label22", 72, 88, QStringLiteral("÷"));
    Label32 = MakeCountLabel(GroupBox12, "Label32", 177, 88);
    KeepSignClear(*Label22, *Label32);
    Memo11 = MakeNumberBox(GroupBox12, "Memo11", 8, 104, 169, 57);
    Button9 = MakeEquals(GroupBox12, "Button9", 184, 80);
    Label33 = MakeCountLabel(GroupBox12, "Label33", 481, 8);
    Memo12 = MakeNumberBox(GroupBox12, "Memo12", 216, 24, 265, 65);
    Label24 = MakeCalcLabel(GroupBox12, "Label24", 216, 8, {}, colors::kBtnText);
    SetCaption(*Label24, tr("Quotient"));
    Label25 = MakeCalcLabel(GroupBox12, "Label25", 216, 88, {}, colors::kBtnText);
    SetCaption(*Label25, tr("Remainder"));
    Label34 = MakeCountLabel(GroupBox12, "Label34", 481, 88);
    Memo13 = MakeNumberBox(GroupBox12, "Memo13", 216, 104, 265, 57);
    // Quotient and remainder share the room the group gains.
    Anchor(*Label33, {1, 0, 0, 0});
    Anchor(*Memo12, {0, 0, 1, 0.5});
    Anchor(*Label25, {0, 0.5, 0, 0});
    Anchor(*Label34, {1, 0.5, 0, 0});
    Anchor(*Memo13, {0, 0.5, 1, 0.5});

    // What is typed into a result box would never be read, and a count
    // label would no longer match it: the results are selectable only.
    for (QPlainTextEdit* result : {Memo3, Memo6, Memo9, Memo12, Memo13}) MakeResultBox(*result);

    StretchGroup(*GroupBox9, 0);
    StretchGroup(*GroupBox10, 1);
    StretchGroup(*GroupBox11, 2);
    StretchGroup(*GroupBox12, 3);

    services_.BindClick(*Button6, [this] { Button6Click(); });
    services_.BindClick(*Button7, [this] { Button7Click(); });
    services_.BindClick(*Button8, [this] { Button8Click(); });
    services_.BindClick(*Button9, [this] { Button9Click(); });
}

std::string OperandOf(const QString& text, Progress* stop) {
    // The text up to its first empty line: up to the first "\n\n", or to a
    // "\n" that begins the text.
    qsizetype end = text.startsWith(u'\n') ? 0 : text.indexOf(QStringLiteral("\n\n"));
    if (end < 0) end = text.size();
    const QStringView lines = QStringView(text).first(end);
    // The lines joined end to end, converted in one pass: an operand is
    // digits, ASCII, and millions of them should cost one copy.
    std::string operand;
    operand.reserve(std::size_t(lines.size()));
    constexpr qsizetype kSlice = 1 << 20;  // characters between two looks at `stop`
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i % kSlice == kSlice - 1) PollStop(stop);
        const QChar c = lines[i];
        if (c.unicode() >= 0x80) {  // anything else keeps its characters, in UTF-8
            operand = lines.toString().toStdString();
            std::erase(operand, '\n');
            return operand;
        }
        if (c != u'\n') operand += char(c.unicode());
    }
    return operand;
}

std::string ReadOperand(const QPlainTextEdit& box) { return OperandOf(box.toPlainText()); }

void ShowFigures(QLabel& label, const std::string& number) {
    const std::size_t count = number.size() - (number.starts_with('-') ? 1 : 0);
    label.setText(FiguresText(count));  // the label is sized for any count
}

QString FiguresText(std::size_t count) {
    // Counted forms need an int; a count beyond it keeps the one form.
    if (count > std::size_t(std::numeric_limits<int>::max())) return CalcPage::tr("%1 figures").arg(count);
    return CalcPage::tr("%n figures", nullptr, int(count));
}

std::vector<QWidget*> CalcPage::TabOrder() const {
    // Group by group: the operands, the "＝" they feed, then the results.
    return {Memo1,  Memo2,  Button6, Memo3, Memo4,   Memo5,  Button7, Memo6,
            Memo7,  Memo8,  Button8, Memo9, Memo10,  Memo11, Button9, Memo12, Memo13};
}

void CalcPage::Button6Click() {
    RunGroup(services_, CalcOperation::kSum,
             {GroupBox9, Memo1, Memo2, Memo3, nullptr, Label17, Label19, Label21, nullptr});
}

void CalcPage::Button7Click() {
    RunGroup(services_, CalcOperation::kDifference,
             {GroupBox10, Memo4, Memo5, Memo6, nullptr, Label23, Label26, Label27, nullptr});
}

void CalcPage::Button8Click() {
    RunGroup(services_, CalcOperation::kProduct,
             {GroupBox11, Memo7, Memo8, Memo9, nullptr, Label28, Label29, Label30, nullptr});
}

void CalcPage::Button9Click() {
    RunGroup(services_, CalcOperation::kDivision,
             {GroupBox12, Memo10, Memo11, Memo12, Memo13, Label31, Label32, Label33, Label34});
}

}  // namespace veltrim
