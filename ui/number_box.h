// The calculator's multi-line number boxes.  A number of millions of digits
// stays quick to paste, show and edit: a long line that is pasted or dropped
// is taken in lines of kPieceLength digits, the way results are shown, so
// each line lays out on its own; the operand read from the box is the same,
// as its lines are joined.  Tab moves the focus on (a tab is never part of a
// number), and the context menu's "Copy number" and Ctrl+C on the whole
// text copy the digits without the line breaks.
#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace veltrim {

class NumberBox : public QPlainTextEdit {
public:
    explicit NumberBox(QWidget* parent);

    // The number the box holds, as a calculation reads it: its lines from the
    // first up to the first empty line, joined.
    QString Number() const;

    // Puts Number() on the clipboard.
    void CopyNumber() const;

    // The box's text as toPlainText() gives it, followed by one '\n' (the
    // end of its last line).  The box keeps this text up to date as it
    // changes, so taking it is a shared copy, whatever the length: a
    // calculation hands millions of digits to its work without copying them
    // on the window's thread.
    QString Text() const;
    // Whether the text kept fits the box, so that Text() need not read it
    // anew (a safeguard: every change is followed as it is made).
    bool TextFollowed() const;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Applies a change of the document to text_.
    void Follow(int position, int removed, int added);

    mutable QString text_{QStringLiteral("\n")};  // the document's characters, a line break for each block's end
    QString inserting_;  // what insertFromMimeData is inserting, or null
};

// `text` with every line longer than kPieceLength cut into lines of
// kPieceLength characters; shorter lines and the line breaks stay.
QString InPieces(const QString& text);

}  // namespace veltrim
