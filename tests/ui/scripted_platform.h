// A platform for tests: dialogs answer from queues set up in advance, and
// every message, error, dialog and modal window is recorded in order, so no
// test ever waits on a modal window.
#pragma once

#include <QDialog>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "ui/platform.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace veltrim {

class ScriptedPlatform final : public Platform {
public:
    // What happened, in order: "message: <text>", "error: <text>",
    // "open", "save", "modal: <object name>".
    std::vector<std::string> events;
    // Answers of the Open and Save dialogs; the empty text cancels.
    std::deque<QString> open_answers;
    std::deque<QString> save_answers;
    // Reads a fixed second, moving on only past an abandoned key attempt.
    SteppingClock clock{1'000'000'000};

    void ShowMessage(QWidget*, const QString& text) override { events.push_back("message: " + text.toStdString()); }
    void ShowError(QWidget*, const QString& text) override { events.push_back("error: " + text.toStdString()); }
    QString RunOpenDialog(QWidget*, FileDialog& dialog) override { return Answer("open", open_answers, dialog); }
    QString RunSaveDialog(QWidget*, FileDialog& dialog) override { return Answer("save", save_answers, dialog); }
    void ShowModal(QDialog& window) override { events.push_back("modal: " + window.objectName().toStdString()); }
    KeyClock& Clock() override { return clock; }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

private:
    QString Answer(const char* event, std::deque<QString>& answers, FileDialog& dialog) {
        events.emplace_back(event);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << event << " dialog";
            return {};
        }
        const QString answer = answers.front();
        answers.pop_front();
        if (!answer.isEmpty()) dialog.file_name = answer;
        return answer;
    }
};

inline std::string Message(const QString& text) { return "message: " + text.toStdString(); }
inline std::string Error(const QString& text) { return "error: " + text.toStdString(); }

}  // namespace veltrim
