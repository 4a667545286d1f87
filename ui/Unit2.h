// The how-to window: fixed notes on exchanging files with Veltrim, shown
// modally from the main window's Help menu.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace veltrim {

class TForm2 : public QDialog {
public:
    TForm2();

    QPlainTextEdit* Memo1;
};

// The 24 lines the window shows.
QStringList HowToLines();

}  // namespace veltrim
