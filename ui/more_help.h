// Help -> More features: notes on what the how-to window does not cover
// (key files, saving again, dragging files, the calculator's limits and
// breaking a public key), shown modally from the main window's Help menu.
// The how-to window itself stays as it is.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace veltrim {

class MoreHelpWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(MoreHelpWindow)

public:
    explicit MoreHelpWindow(QWidget* parent);

    QPlainTextEdit* Memo1;

    // The lines the window shows.  The window's own captions are quoted in
    // 「」 exactly as the window shows them.
    static QStringList Lines();
};

}  // namespace veltrim
