// The look of the window's controls and the rules shared by every page for
// showing text: fonts, system colours, control makers, and `ShowInPieces`.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace veltrim {

namespace colors {
inline const QColor kBtnFace{240, 240, 240};
inline const QColor kWindowText{0, 0, 0};
inline const QColor kBtnText{0, 0, 0};
inline const QColor kGradientActiveCaption{185, 209, 234};
inline const QColor kDesktop{0, 0, 0};  // the system desktop colour, clBackground
inline const QColor kBlue{0, 0, 255};
inline const QColor kRed{255, 0, 0};
inline const QColor kSilver{192, 192, 192};
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kMoneyGreen{192, 220, 192};
}  // namespace colors

// The window's face, "ＭＳ Ｐゴシック".  Linux has no such face, so
// SetUpFonts() maps it application-wide to metric-compatible ones.
inline const QString kWindowFace = QStringLiteral("ＭＳ Ｐゴシック");

// Maps kWindowFace to IPAPGothic (then Noto Sans CJK JP) and makes the
// window face at 12 pixels the application's font, so message boxes and
// dialogs use it too.  Call once, after the QApplication exists.
void SetUpFonts();

QFont WindowFont(int pixels, bool bold = false);

// Sets a palette colour on the widget for every state, disabled included.
void SetColor(QWidget& widget, int role, const QColor& color);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on
// white), by their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// Text needs this contrast ratio against what is behind it to be readable.
inline constexpr double kReadableContrast = 4.5;

// `text` darkened in its own hue until it reads on `background` with at
// least kReadableContrast; unchanged when it already does.
QColor ReadableOn(const QColor& text, const QColor& background);

// What text on a push button is read against: the button face, taken a
// little darker than the window's face for the shading of the style.
inline const QColor kButtonFaceShade{224, 224, 224};

// The face of the open page's tab: the captions' hue, dark enough for the
// caption colour kGradientActiveCaption to read on it.
QColor SelectedTabFace();

// Keeps children in place as their parent grows beyond the size their
// places were made for: the parent's size when the first child is anchored,
// or the size SetAnchorBase gives.  Each edge moves by a share of the
// growth: `left` and `top` move the child, `width` and `height` stretch it
// (0 keeps, 1 takes all of the growth, 0.5 half of it).  A parent smaller
// than that size leaves the children where they were made.
struct Stretch {
    double left = 0, top = 0, width = 0, height = 0;
};
void Anchor(QWidget& child, Stretch stretch);
void SetAnchorBase(QWidget& parent, QSize base);

// Control makers: each control gets its object name, its place and size
// within `parent`, and the look every page shares.  Labels size themselves
// to their text when `width` is 0.
QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const QString& text, int width = 0,
                  int height = 0);
QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text);
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& title,
                        const QColor* background = nullptr);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w, int h);
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, int x, int y, int w, int h);
QFrame* MakeBevel(QWidget* parent, const char* name, int x, int y, int w, int h);

// Makes Tab go from each widget of `order` to the next.
void ChainTabOrder(const std::vector<QWidget*>& order);

// Makes a multi-line box a result: it can be selected (by mouse and by
// keyboard) and copied, but not typed, pasted or dropped into.
void MakeResultBox(QPlainTextEdit& box);

// Sets a label's text and fits the label to it.
void SetCaption(QLabel& label, const QString& text);

// Shows a path in a label `width` pixels wide: whole when it fits, else with
// its middle elided; the whole path is in the label's tooltip.
void ShowPath(QLabel& label, const QString& path, int width);

// A multi-line box's lines: the texts between its line breaks.  An empty box
// has none.
QStringList BoxLines(const QPlainTextEdit& box);

// Long texts are shown in pieces of this many characters, one per line.
inline constexpr qsizetype kPieceLength = 3000;

// Writes `text` into `box` in pieces of kPieceLength characters: piece k
// takes the place of the box's former line k, or follows the box's text when
// it had no such line; former lines from the number of pieces on stay after
// the pieces.  The empty text is one empty piece.  A piece never ends between
// the two halves of a surrogate pair.
void ShowInPieces(const QString& text, QPlainTextEdit& box);

}  // namespace veltrim
