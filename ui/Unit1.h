// The main window: its frame (menu, the four pages, the Open and Save
// dialogs), the state it keeps between clicks, every click handler, and the
// presentation rules the pages share (elapsed seconds, the save flow).
//
// Each page's controls live in the page's own class; the handlers that work
// on a page are defined in that page's source file.  Every handler runs
// behind a guard that shows an escaping error in the error box, so no
// exception ever reaches Qt's event loop.  Work that may take long runs
// through RunLongWork(), off the user-interface thread, with a progress
// dialog and a Cancel button.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <chrono>

#include "fileio/output_file.h"
#include "ui/long_work.h"
#include "ui/platform.h"

class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace veltrim {

class CalcPage;
class DecryptPage;
class EncryptPage;
class KeyPage;
class TForm2;

// The texts of one save flow.
struct SaveTexts {
    QString announcement;  // shown before the Save dialog
    QString prefix;        // the confirmation: prefix, path, "\nに保存されました。"
    QString complaint;     // shown when the dialog is cancelled
};

// How content reaches the file: text form stores every line feed as CR LF,
// raw bytes store every byte unchanged.
enum class FileForm { kText, kRawBytes };

class TForm1 : public QMainWindow {
public:
    explicit TForm1(Platform& platform);
    ~TForm1() override;

    // The how-to window that Tutorial1Click shows; set at start-up.
    void SetHowToWindow(TForm2* form2) { Form2 = form2; }

    // Frame.
    QTabWidget* TPageControl = nullptr;
    KeyPage* TabSheet1 = nullptr;
    EncryptPage* TabSheet2 = nullptr;
    DecryptPage* TabSheet3 = nullptr;
    CalcPage* TabSheet4 = nullptr;
    QMenu* File1 = nullptr;
    QAction* N1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Tutorial1 = nullptr;
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;

    // State kept between clicks.  The times come from a steady clock, so a
    // clock set back never gives a negative duration.
    std::chrono::steady_clock::time_point StartTime{};
    std::chrono::steady_clock::time_point EndTime{};
    QString EncryptPath;
    QString DecryptPath;

    // Click handlers, each run through Guard() when bound to its control.
    void N1Click();
    void Tutorial1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    // Writes EndTime - StartTime in seconds, to the millisecond, into `box`.
    void ShowSeconds(QLineEdit& box);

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

    // Runs `body` off the user-interface thread under a progress dialog
    // showing `what`.  True when it ran to its end (an error escaping it is
    // thrown here); false when the user cancelled it, after the message that
    // says so: the handler then changes nothing.
    bool RunLongWork(const QString& what, WorkUnit unit, LongWork::Body body, OnCancel on_cancel = OnCancel::kStop);

    Platform& platform() { return platform_; }

private:
    // Runs a handler; an error escaping it is shown in the error box.
    void Guard(void (TForm1::*handler)());
    void BindButtons();
    void CreateMenu();
    void CreatePages();

    Platform& platform_;
    TForm2* Form2 = nullptr;
    QHash<QString, QString> saved_by_;  // the path each save last wrote, by its announcement
    LongWorkRunner long_work_;
};

// The message shown when a Save target cannot be written; the path and the
// system's reason follow it on lines of their own.
QString SaveFailedMessage();

}  // namespace veltrim
