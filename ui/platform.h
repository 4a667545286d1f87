// The window program's platform layer: the message box, the error box, the
// Open and Save dialogs, showing a window modally, the progress dialog of
// long work, the wall clock and the steady clock, and the toolkit's
// conversions between numbers and text.
//
// Everything modal goes through `Platform`, so that the window can be driven
// by a scripted platform in tests and never blocks on a dialog there.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "keys/key_clock.h"

class QDialog;
class QWidget;

namespace veltrim {

class LongWork;

// An error that ends a click handler.  The window's handler guard catches it
// and shows its message in the error box; the rest of the handler is skipped.
class HandlerError : public std::runtime_error {
public:
    explicit HandlerError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// What an Open or Save dialog keeps between uses: its file types, and the
// file name and type last chosen in it.
struct FileDialog {
    // Pairs of description and pattern, every element separated by '|'.
    QString filter;
    QString file_name;     // full path last chosen; empty before the first use
    int filter_index = 0;  // type last chosen, counted from 0: the first type at first use

    QStringList Descriptions() const;
    QStringList Patterns() const;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Modal message: the text (a line feed starts a new line), one OK button,
    // no icon, titled with the application's name.  Returns when dismissed.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;

    // Modal error box: the same with a stop icon.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;

    // Modal question: the text with a question icon and one button per
    // caption, in order, the first the default.  Returns the index of the
    // button pressed, or -1 when the box was closed without one (Escape
    // presses the last button).
    virtual int Ask(QWidget* parent, const QString& text, const QStringList& buttons) = 0;

    // Runs the dialog, opened on dialog.file_name (a name ending in '/' is a
    // folder only: no file is proposed) and dialog.filter_index.  Returns the
    // chosen full path and remembers it and its type in `dialog`; returns the
    // empty text when the user cancels, leaving `dialog` as it was.  The Save
    // dialog asks before replacing an existing file (the platform's usual
    // question) and adds no extension.
    virtual QString RunOpenDialog(QWidget* parent, FileDialog& dialog) = 0;
    virtual QString RunSaveDialog(QWidget* parent, FileDialog& dialog) = 0;

    // Shows `window` modally; returns when the user has closed it.
    virtual void ShowModal(QDialog& window) = 0;

    // Starts `work` and shows its progress modally until it ends or the user
    // cancels it (work.Cancel()); returns then, the work possibly still
    // running after a cancel.  Work that ends within about half a second shows
    // no dialog.  The window repaints meanwhile and takes no other input.
    virtual void ShowProgress(QWidget* parent, LongWork& work) = 0;

    // The wall clock in whole seconds, as key creation reads it.  Read on the
    // thread of long work.
    virtual KeyClock& Clock() = 0;

    // The steady clock that times the work whose seconds a page shows.  Read
    // on the thread of long work.
    virtual std::chrono::steady_clock::time_point SteadyNow() = 0;
};

// The title of every message and error box.
QString ApplicationTitle();

// Decimal text to a 32-bit signed integer: an optional sign and the digits
// 0-9, nothing else, within the range.  Throws HandlerError
// "'%s' は整数ではありません" with the text in place of %s otherwise.
int StrToInt(const QString& text);

// The general floating-point-to-text conversion: up to 15 significant digits,
// no thousands separators, no trailing zeros ("0", "125", "0.004").
QString FloatToStr(double value);

}  // namespace veltrim
