/*
 * Builds and styles the window's controls: it maps the window face to substitute faces, sets the
 * application font, sets palette colours, and darkens text colours until they meet a contrast
 * ratio. One Anchors object per parent is found again among the parent's children. It filters the
 * parent's resize events and moves or stretches each registered child by shares of the growth past
 * a base size. The Make functions give each control its object name and geometry through Place,
 * plus the shared look. ShowPath and ShowInPieces write paths and long texts into labels and
 * boxes.
 */
#include "ui/controls.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace veltrim {

void SetUpFonts() {
    // Symbola draws what the Japanese faces lack: the pictures of control
    // characters that the pages show for a file's NUL and control bytes.
    const QStringList substitutes{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                  QStringLiteral("Symbola")};
    // Both face names get the same substitute list, tried in order.
    for (const QString& name : {kWindowFace, QStringLiteral("MS PGothic")})
        QFont::insertSubstitutions(name, substitutes);
    QApplication::setFont(WindowFont(12));
}

QFont WindowFont(int pixels, bool bold) {
    QFont font(kWindowFace);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void SetColor(QWidget& widget, int role, const QColor& color) {
    QPalette palette = widget.palette();
    // QPalette::setColor without a colour group sets every group, which is why disabled widgets
    // get the colour too; callers pass a QPalette::ColorRole as an int.
    palette.setColor(static_cast<QPalette::ColorRole>(role), color);
    widget.setPalette(palette);
}

namespace {

double Luminance(const QColor& color) {
    // Relative luminance: each channel is linearised by the sRGB curve, then weighted by the Rec.
    // 709 coefficients, giving 0 for black and 1 for white.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// Moves and stretches the children registered on one parent as it grows.
class Anchors final : public QObject {
public:
    // base_ is the parent's size when the first child is anchored; as a child QObject of the
    // parent, the Anchors is deleted with it.
    explicit Anchors(QWidget& parent) : QObject(&parent), parent_(parent), base_(parent.size()) {
        parent.installEventFilter(this);
    }

    // The child's place is captured now, so a child must be at its final position before it is
    // anchored; the next Apply overwrites any later setGeometry on it.
    void Add(QWidget& child, Stretch stretch) { children_.push_back({&child, stretch, child.geometry()}); }

    // A hidden parent's size means nothing yet: it is placed when shown.
    void SetBase(QSize base) {
        base_ = base;
        if (parent_.isVisible()) Apply();
    }

    static Anchors& Of(QWidget& parent) {
        // dynamic_cast skips the widget children, so each parent keeps one filter and one base.
        for (QObject* child : parent.children())
            if (auto* anchors = dynamic_cast<Anchors*>(child)) return *anchors;
        return *new Anchors(parent);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &parent_ && event->type() == QEvent::Resize) Apply();
        // Returning false lets the resize still reach the parent.
        return false;
    }

private:
    struct Child {
        QWidget* widget;
        Stretch stretch;
        QRect place;  // where it sits at the parent's first size
    };

    void Apply() {
        // Growth below the base clamps to 0, so a smaller parent puts children back at their
        // places. Example: base 500 wide, parent 700, dx 200; Stretch{0.5,0,0,0} moves the child
        // 100 right, and width 1 widens it by 200.
        const int dx = std::max(0, parent_.width() - base_.width());
        const int dy = std::max(0, parent_.height() - base_.height());
        for (const Child& child : children_) {
            const Stretch& s = child.stretch;
            // int() truncates, so dx 101 with a share of 0.5 moves the child 50.
            child.widget->setGeometry(child.place.x() + int(dx * s.left), child.place.y() + int(dy * s.top),
                                      child.place.width() + int(dx * s.width), child.place.height() + int(dy * s.height));
        }
    }

    QWidget& parent_;
    std::vector<Child> children_;
    QSize base_;  // the parent's size that the children's places were made for
};

template <class W>
W* Place(W* widget, const char* name, int x, int y, int w, int h) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    // White on black gives (1+0.05)/(0+0.05) = 21; a colour against itself gives 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background) {
    QColor color = text;
    while (ContrastRatio(color, background) < kReadableContrast && color.value() > 0) color = color.darker(110);
    return color;
}

QColor SelectedTabFace() {
    // In whole 8-bit channels, as a style sheet gives it and the screen shows it.
    return QColor(ReadableOn(colors::kGradientActiveCaption, colors::kGradientActiveCaption).rgb());
}

void Anchor(QWidget& child, Stretch stretch) {
    // A widget with no parent is not anchored.
    if (QWidget* parent = child.parentWidget()) Anchors::Of(*parent).Add(child, stretch);
}

void SetAnchorBase(QWidget& parent, QSize base) { Anchors::Of(parent).SetBase(base); }

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const QString& text, int width, int height) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // paths and file bytes are never markup
    label->setText(text);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    if (width > 0) {
        label->resize(width, height);
    } else {
        // With width 0 the label fits its text, and height is ignored.
        label->adjustSize();
    }
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text) {
    auto* button = Place(new QPushButton(text, parent), name, x, y, w, h);
    // Return and Enter press a focused button, in the main window as in dialogs.
    button->setAutoDefault(true);
    return button;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& title,
                        const QColor* background) {
    auto* box = Place(new QGroupBox(title, parent), name, x, y, w, h);
    if (background != nullptr) {
        SetColor(*box, QPalette::Window, *background);
        // The Window colour is only painted when the box fills its background.
        box->setAutoFillBackground(true);
    }
    return box;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w, int h) {
    return Place(new QLineEdit(parent), name, x, y, w, h);
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* memo = Place(new QPlainTextEdit(parent), name, x, y, w, h);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // long digit runs wrap too
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

QFrame* MakeBevel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* bevel = Place(new QFrame(parent), name, x, y, w, h);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return bevel;
}

void ChainTabOrder(const std::vector<QWidget*>& order) {
    // Links neighbours from index 1 on; an empty or one-widget list changes nothing.
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MakeResultBox(QPlainTextEdit& box) {
    box.setReadOnly(true);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void SetCaption(QLabel& label, const QString& text) {
    label.setText(text);
    label.adjustSize();
}

void ShowPath(QLabel& label, const QString& path, int width) {
    // The whole path is kept as a property, while the text holds the elided form.
    label.setProperty("path", path);
    label.setText(label.fontMetrics().elidedText(path, Qt::ElideMiddle, width));
    label.resize(width, label.sizeHint().height());
    // Tooltips read markup: the path goes in as escaped text.
    label.setToolTip(path.isEmpty() ? QString()
                                    : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(path.toHtmlEscaped()));
}

QStringList BoxLines(const QPlainTextEdit& box) {
    const QString text = box.toPlainText();
    // Splitting an empty text would give one empty line; an empty box gives none.
    if (text.isEmpty()) return {};
    return text.split(u'\n');
}

void ShowInPieces(const QString& text, QPlainTextEdit& box) {
    const QStringList former = BoxLines(box);
    QStringList lines;
    qsizetype start = 0;
    do {
        qsizetype end = std::min(start + kPieceLength, text.size());
        // A 6001-character text gives pieces [0,3000), [3000,6000) and [6000,6001); if character
        // 2999 is a high surrogate, the first piece grows to 3001. The do-while makes an empty
        // text one empty piece.
        if (end < text.size() && text[end - 1].isHighSurrogate()) ++end;
        lines << text.mid(start, end - start);
        start = end;
    } while (start < text.size());
    for (qsizetype k = lines.size(); k < former.size(); ++k) lines << former[k];
    box.setPlainText(lines.join(u'\n'));
}

}  // namespace veltrim
