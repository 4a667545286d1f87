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

protected:
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// `text` with every line longer than kPieceLength cut into lines of
// kPieceLength characters; shorter lines and the line breaks stay.
QString InPieces(const QString& text);

}  // namespace veltrim
