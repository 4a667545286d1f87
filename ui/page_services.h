// What the window gives each page: the platform layer (message boxes, the
// clocks), the window's Open dialog, the runner of long work, and the save
// flow with its Save dialog.  A page knows the window only through this
// object.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>

#include "fileio/output_file.h"
#include "ui/long_work.h"
#include "ui/platform.h"

class QAbstractButton;
class QWidget;

namespace veltrim {

// The texts of one save flow.
struct SaveTexts {
    QString announcement;  // shown before the Save dialog
    QString prefix;        // the confirmation: prefix, path, "\nに保存されました。"
    QString complaint;     // shown when the dialog is cancelled
};

// How content reaches the file: text form stores every line feed as CR LF,
// raw bytes store every byte unchanged.
enum class FileForm { kText, kRawBytes };

// The message shown when a Save target cannot be written; the path and the
// system's reason follow it on lines of their own.
QString SaveFailedMessage();

class PageServices {
public:
    // Message boxes and dialogs are shown over `window`.  Both must outlive
    // this object.
    PageServices(Platform& platform, QWidget& window);
    PageServices(const PageServices&) = delete;
    PageServices& operator=(const PageServices&) = delete;

    Platform& platform() const { return platform_; }

    // A message box over the window.
    void ShowMessage(const QString& text) const;

    // Runs a handler; an error escaping it is shown in the error box (over
    // `over`, or else over the window), so no exception ever reaches the
    // toolkit's event loop.  Then, however the handler ended, runs what the
    // window asked for with SetAfterHandler.
    void Guard(const std::function<void()>& handler, QWidget* over = nullptr) const;

    // How every page and dialog binds its buttons: a click runs `handler`
    // through Guard.
    void BindClick(QAbstractButton& button, std::function<void()> handler, QWidget* over = nullptr) const;

    // What the window does after every guarded handler (its File menu's
    // save items brought up to date with what the pages hold).
    void SetAfterHandler(std::function<void()> after) { after_handler_ = std::move(after); }

    // The window's Open dialog: the chosen path, or the empty text when the
    // user cancelled.  Every page shares its last choice.
    QString RunOpenDialog();

    // The Open dialog of "Read key file…": the same file types, but a
    // choice of its own, so that it never proposes a plain or cipher file.
    QString RunKeyFileDialog();

    // What the Open and Save dialogs keep between uses: their file types,
    // and the file and type last chosen.
    const FileDialog& OpenDialog1() const { return open_dialog_; }
    const FileDialog& SaveDialog1() const { return save_dialog_; }
    const FileDialog& KeyFileDialog() const { return key_dialog_; }

    // Runs `body` off the user-interface thread under a progress dialog
    // showing `what`.  True when it ran to its end (an error escaping it is
    // thrown here); false when the user cancelled it, after the message that
    // says so: the handler then changes nothing.
    bool RunLongWork(const QString& what, WorkUnit unit, LongWork::Body body, OnCancel on_cancel = OnCancel::kStop);

    // The save flow: the announcement, the Save dialog, then either the
    // confirmation (the file written) or the complaint (nothing written).  The
    // Save dialog proposes the file last saved by the same save (each page
    // announces its own), or else only the folder last used, never a file
    // that another page saved.  The file is written by the rules of
    // fileio::OutputFile: beside the target and renamed into place when
    // complete, so a failed write leaves no partial file and the former file
    // intact, with its mode; a target that cannot be written gets a message
    // naming it and the reason, and no confirmation.  The writing is long
    // work: cancelled, it writes nothing, like a failure, and ends with the
    // message that the work was cancelled.  A new file takes `modes`.
    void SaveWithDialog(const SaveTexts& texts, const QByteArray& content, FileForm form,
                        fileio::FileModes modes = fileio::kOrdinaryFile);

private:
    Platform& platform_;
    QWidget& window_;
    FileDialog open_dialog_;
    FileDialog key_dialog_;
    FileDialog save_dialog_;
    QHash<QString, QString> saved_by_;  // the path each save last wrote, by its announcement
    std::function<void()> after_handler_;
    LongWorkRunner long_work_;
};

}  // namespace veltrim
