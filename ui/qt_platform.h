// The platform layer on the real toolkit: Qt's message box and file dialogs,
// the system clock.
#pragma once

#include "ui/platform.h"

namespace veltrim {

class QtPlatform final : public Platform {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    QString RunOpenDialog(QWidget* parent, FileDialog& dialog) override;
    QString RunSaveDialog(QWidget* parent, FileDialog& dialog) override;
    void ShowModal(QDialog& window) override;
    KeyClock& Clock() override;

private:
    // The system's calendar clock; waits sleep in short steps.
    class SystemClock final : public KeyClock {
    public:
        std::int64_t Now() override;
        bool WaitUntilAfter(std::int64_t second, Progress* progress) override;
    };
    SystemClock clock_;
};

}  // namespace veltrim
