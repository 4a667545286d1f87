// The calculator page: four groups (sum, difference, product, quotient and
// remainder), each with two operand boxes, a "＝" button, result boxes and
// the labels that count each number's figures; and the four buttons' click
// handlers, which the page binds itself.
#pragma once

#include <QCoreApplication>
#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

#include "arith/progress.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace veltrim {

class PageServices;

class CalcPage : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CalcPage)

public:
    explicit CalcPage(PageServices& services);

    // Each computes its group's result from the group's two operands and
    // shows it with the figure counts.
    void Button6Click();  // sum
    void Button7Click();  // difference
    void Button8Click();  // product
    void Button9Click();  // quotient and remainder

    // The page's controls in keyboard order, as the window chains them.
    std::vector<QWidget*> TabOrder() const;

    // Sum
    QGroupBox* GroupBox9;
    QPlainTextEdit *Memo1, *Memo2, *Memo3;
    QLabel *Label17, *Label2, *Label19, *Label21;
    QPushButton* Button6;
    // Subtract
    QGroupBox* GroupBox10;
    QPlainTextEdit *Memo4, *Memo5, *Memo6;
    QLabel *Label23, *Label18, *Label26, *Label27;
    QPushButton* Button7;
    // Multi
    QGroupBox* GroupBox11;
    QPlainTextEdit *Memo7, *Memo8, *Memo9;
    QLabel *Label28, *Label20, *Label29, *Label30;
    QPushButton* Button8;
    // Divide
    QGroupBox* GroupBox12;
    QPlainTextEdit *Memo10, *Memo11, *Memo12, *Memo13;
    QLabel *Label31, *Label22, *Label32, *Label33, *Label24, *Label25, *Label34;
    QPushButton* Button9;

private:
    PageServices& services_;
};

// The operand a box's text holds: its lines from the first up to, not
// including, the first empty line, joined end to end.  Nothing is trimmed.
// Safe on any thread: it works on a copy of the text.  `stop`, when given,
// is asked between slices of a long text; when it answers that the work must
// stop the reading ends by throwing Stopped.
std::string OperandOf(const QString& text, Progress* stop = nullptr);

// The operand a box holds: OperandOf its text.
std::string ReadOperand(const QPlainTextEdit& box);

// Sets a count label to the number of characters of `number` followed by
// " figures"; a leading minus sign is not counted.  The page's count labels
// are made wide enough for any count.
void ShowFigures(QLabel& label, const std::string& number);

// A count label's text for `count` figures, in the current language.
QString FiguresText(std::size_t count);

}  // namespace veltrim
