#include "ui/number_box.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include <memory>

#include "ui/controls.h"

namespace veltrim {

QString InPieces(const QString& text) {
    bool long_line = false;
    qsizetype line_start = 0;
    for (qsizetype i = 0; i <= text.size() && !long_line; ++i) {
        if (i == text.size() || text[i] == u'\n') {
            long_line = i - line_start > kPieceLength;
            line_start = i + 1;
        }
    }
    if (!long_line) return text;
    QString out;
    out.reserve(text.size() + text.size() / kPieceLength + 1);
    qsizetype run = 0;  // characters since the last line break
    for (const QChar c : text) {
        if (c == u'\n') {
            run = 0;
        } else if (run == kPieceLength) {
            out += u'\n';
            run = 1;
        } else {
            ++run;
        }
        out += c;
    }
    return out;
}

NumberBox::NumberBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Digits have no word boundaries: breaking anywhere keeps laying out a
    // long line linear in its length.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { Follow(position, removed, added); });
}

namespace {

// The characters toPlainText() turns into others, turned the same way.
void AsPlainText(QString& text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
            case 0xfdd0:
            case 0xfdd1:
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
                c = u'\n';
                break;
            case QChar::Nbsp:
                c = u' ';
                break;
            default:
                break;
        }
    }
}

}  // namespace

void NumberBox::Follow(int position, int removed, int added) {
    if (isReadOnly()) return;  // a result box: never an operand, so its text is not kept twice
    const qsizetype count = document()->characterCount();
    if (position < 0 || removed < 0 || added < 0 || position + qsizetype(removed) > text_.size() ||
        text_.size() - removed + added != count) {
        // Emptying the document (clear, setPlainText) is told with lengths
        // that do not add up: the text is read anew, which costs little
        // right after emptying.
        text_ = toPlainText() + u'\n';
        return;
    }
    QString inserted;
    if (!inserting_.isNull() && inserting_.size() == added) {
        inserted = inserting_;
    } else if (added > 0) {
        // The document's last character, the end of its last block, cannot
        // be selected: it is always a line break.
        const qsizetype end = std::min<qsizetype>(position + added, count - 1);
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        inserted = cursor.selectedText();
        AsPlainText(inserted);
        if (position + added == count) inserted += u'\n';
    }
    text_.replace(position, removed, inserted);
}

QString NumberBox::Text() const {
    if (!TextFollowed()) text_ = toPlainText() + u'\n';
    return text_;
}

bool NumberBox::TextFollowed() const { return text_.size() == document()->characterCount(); }

QString NumberBox::Number() const {
    QString number;
    for (const QString& line : BoxLines(*this)) {
        if (line.isEmpty()) break;
        number += line;
    }
    return number;
}

void NumberBox::CopyNumber() const { QGuiApplication::clipboard()->setText(Number()); }

void NumberBox::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || isReadOnly()) return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString pieces = InPieces(text);
    inserting_ = pieces;
    AsPlainText(inserting_);         // as the box gives its text back:
    inserting_.replace(u'\r', u'\n');  // a lone CR ends a line too
    textCursor().insertText(pieces);
    inserting_ = QString();
    ensureCursorVisible();
}

QMimeData* NumberBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const bool whole = cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1;
    if (!whole) return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(Number());
    return data;
}

void NumberBox::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    auto* copy = new QAction(QCoreApplication::translate("NumberBox", "Copy number"), menu.get());
    copy->setObjectName(QStringLiteral("CopyNumber"));
    copy->setEnabled(!document()->isEmpty());
    connect(copy, &QAction::triggered, this, [this] { CopyNumber(); });
    menu->insertAction(first, copy);
    if (first != nullptr) menu->insertSeparator(first);
    menu->exec(event->globalPos());
}

}  // namespace veltrim
