// The how-to window: fixed notes on exchanging files with Veltrim, shown
// modally from the main window's Help menu.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace veltrim {

class TForm2 : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TForm2)

public:
    TForm2();

    QPlainTextEdit* Memo1;
};

// The 24 lines the window shows, in the current language.
QStringList HowToLines();

}  // namespace veltrim
