#include "ui/number_box.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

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
}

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
    textCursor().insertText(InPieces(text));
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
    auto* copy = new QAction(QStringLiteral("Copy number"), menu.get());
    copy->setObjectName(QStringLiteral("CopyNumber"));
    copy->setEnabled(!document()->isEmpty());
    connect(copy, &QAction::triggered, this, [this] { CopyNumber(); });
    menu->insertAction(first, copy);
    if (first != nullptr) menu->insertSeparator(first);
    menu->exec(event->globalPos());
}

}  // namespace veltrim
