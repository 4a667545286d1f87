// The platform layer on the real toolkit: Qt's message box, file dialogs and
// progress dialog, the system clocks.
#pragma once

#include "clock/system_key_clock.h"
#include "ui/platform.h"

namespace veltrim {

class QtPlatform final : public Platform {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    int Ask(QWidget* parent, const QString& text, const QStringList& buttons) override;
    QString RunOpenDialog(QWidget* parent, FileDialog& dialog) override;
    QString RunSaveDialog(QWidget* parent, FileDialog& dialog) override;
    void ShowModal(QDialog& window) override;
    void ShowProgress(QWidget* parent, LongWork& work) override;
    KeyClock& Clock() override;
    std::chrono::steady_clock::time_point SteadyNow() override;

private:
    SystemKeyClock clock_;
};

// Qt's progress dialog over `work`, as QtPlatform::ShowProgress shows it.
void ShowProgressDialog(QWidget* parent, LongWork& work);

}  // namespace veltrim
