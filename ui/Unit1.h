// The main window: its frame (menu and the four pages), the services it
// gives the pages (with the Open and Save dialogs), and the binding of every
// menu item to its click handler.
//
// Each page is a class of its own that owns its controls, the state it
// keeps between clicks and its click handlers, and binds its own buttons;
// it reaches the window only through the PageServices the window gives it
// (the platform, long work, the save flow).  Every handler runs behind the
// services' guard, which shows an escaping error in the error box, so no
// exception ever reaches Qt's event loop.
#pragma once

#include <QCoreApplication>
#include <QMainWindow>

#include <memory>
#include <vector>

#include "arith/digit_string.h"
#include "factor/key_recovery.h"
#include "ui/page_services.h"
#include "ui/platform.h"

class QAction;
class QMenu;
class QTabWidget;

namespace veltrim {

class CalcPage;
class DecryptPage;
class EncryptPage;
class KeyPage;
class ProgressTrace;
class TForm2;
struct KeyPair;
class WorkingWindow;

class TForm1 : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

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
    QAction* SaveKey1 = nullptr;        // the save flow again for each page's result,
    QAction* SaveCipher1 = nullptr;     // enabled while the page holds one
    QAction* SaveDecrypted1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Tutorial1 = nullptr;
    QAction* MoreHelp1 = nullptr;  // notes on what the how-to window does not cover
    QAction* About1 = nullptr;
    QAction* ShowWorking1 = nullptr;    // View -> Show the working
    WorkingWindow* Working1 = nullptr;  // the working of what the pages last did
    // The window's own handlers, each run through Guard() when bound to its
    // control.
    void N1Click();
    void Tutorial1Click();
    void MoreHelp1Click();
    void SaveKey1Click();
    void SaveCipher1Click();
    void SaveDecrypted1Click();
    void BreakKey1Click();
    void About1Click();
    void ShowWorking1Click();
    // The trace the Break dialog's factoring reports to, drawn live in the
    // working window.
    std::shared_ptr<ProgressTrace> StartBreakTrace();
    // The key the Break dialog recovered, for the working window.
    void ShowBreakWorking(const DigitString& e, const DigitString& n, const factor::KeyRecovery& recovery);
    // View -> Language: keeps the choice for the next start.
    void ChooseLanguage(const QString& language);
    // "Use this key": the key just made into the encryption and decryption pages.
    void UseKey(const KeyPair& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler; an error escaping it is shown in the error box.
    void Guard(void (TForm1::*handler)());
    void CreateMenu();
    void CreatePages();
    void UpdateSaveActions();
    std::vector<QWidget*> Sheets() const;

    QWidget* ClientArea = nullptr;  // holds the page control, inside a scroll area
    Platform& platform_;
    PageServices services_;
    TForm2* Form2 = nullptr;
};

}  // namespace veltrim
