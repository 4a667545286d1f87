// A platform that plays the user: dialogs answer from queues set up in
// advance, and every message, error, dialog and modal window is recorded in
// order, so nothing ever waits on a modal window.  The window's tests, the
// screenshot program and the window's measurement drive the window through
// it.
//
// Long work runs on its thread while the scripted user watches its reports
// and may cancel it, or, with `show_progress_dialog`, under the real progress
// dialog.  The steady clock stands still but for the waits of the key clock,
// unless `real_steady_clock` is set.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "keys/key_clock.h"
#include "ui/long_work.h"
#include "ui/platform.h"

namespace veltrim {

// What the scripted user saw of one piece of long work.
struct ProgressRun {
    QString what;
    WorkUnit unit;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;  // done, total
};

class ScriptedPlatform final : public Platform {
public:
    // What an Open or Save dialog with no answer left does besides
    // cancelling: the window's tests make it a test failure.  Called with
    // "open" or "save".
    inline static void (*on_unanswered)(const char* dialog) = nullptr;

    // What happened, in order: "message: <text>", "error: <text>",
    // "question: <text> [<button>|<button>...]", "open", "save",
    // "modal: <object name>".
    std::vector<std::string> events;
    // Called with each event as it is recorded.
    std::function<void(const std::string& event)> on_event;
    // Answers of the questions, by the index of the button pressed (-1
    // closes the box); with none left the last button is pressed.
    std::deque<int> ask_answers;
    // Answers of the Open and Save dialogs; the empty text cancels.
    std::deque<QString> open_answers;
    std::deque<QString> save_answers;
    // The name each Save dialog opened on, in order.
    std::vector<QString> save_proposals;
    // The name and the file type (by its index) each Open dialog opened on.
    std::vector<std::pair<QString, int>> open_proposals;

    // The steady clock, which moves only when the key clock is waited on.
    std::chrono::steady_clock::time_point steady{};
    std::chrono::milliseconds wait_cost{0};  // what each wait of the key clock adds to `steady`
    bool real_steady_clock = false;          // read the system's steady clock instead
    // For each wait of the key clock: whether the work's progress dialog
    // would say that it waits for the clock.
    std::vector<bool> waits_said;

    // Reads a fixed second, moving on only past an abandoned key attempt.
    class Clock final : public KeyClock {
    public:
        Clock(ScriptedPlatform& platform, std::int64_t start) : platform_(platform), clock_(start) {}
        void Restart(std::int64_t second) { clock_ = SteppingClock(second); }
        std::int64_t Now() override { return clock_.Now(); }
        bool WaitUntilAfter(std::int64_t second, Progress* progress) override {
            platform_.steady += platform_.wait_cost;
            const LongWork* work = platform_.running_;
            platform_.waits_said.push_back(work != nullptr && work->WaitingForClock());
            return clock_.WaitUntilAfter(second, progress);
        }

    private:
        ScriptedPlatform& platform_;
        SteppingClock clock_;
    } clock{*this, 1'000'000'000};

    // Every piece of long work, in order.  The user lets `cancel_skip` pieces
    // run, then cancels the next at its first report of `cancel_at` units
    // done or more; at once, before any report, with 0.
    std::vector<ProgressRun> progress_runs;
    std::optional<std::uint64_t> cancel_at;
    int cancel_skip = 0;
    // Shows long work under Qt's progress dialog instead, as a user sees it;
    // nothing is recorded of it then and no cancel is scripted.
    bool show_progress_dialog = false;

    void ShowMessage(QWidget*, const QString& text) override { Record("message: " + text.toStdString()); }
    void ShowError(QWidget*, const QString& text) override { Record("error: " + text.toStdString()); }
    int Ask(QWidget*, const QString& text, const QStringList& buttons) override;
    QString RunOpenDialog(QWidget*, FileDialog& dialog) override {
        open_proposals.emplace_back(dialog.file_name, dialog.filter_index);
        return Answer("open", open_answers, dialog);
    }
    QString RunSaveDialog(QWidget*, FileDialog& dialog) override {
        save_proposals.push_back(dialog.file_name);
        return Answer("save", save_answers, dialog);
    }
    void ShowModal(QDialog& window) override;
    void ShowProgress(QWidget* parent, LongWork& work) override;
    KeyClock& Clock() override { return clock; }
    std::chrono::steady_clock::time_point SteadyNow() override {
        return real_steady_clock ? std::chrono::steady_clock::now() : steady;
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

private:
    // Records the reports on the work's thread; they are read after the
    // work has ended.
    struct Watcher final : public Progress {
        ProgressRun* run = nullptr;
        std::optional<std::uint64_t> cancel_at;
        bool Report(std::uint64_t done, std::uint64_t total) override {
            run->reports.emplace_back(done, total);
            return !(cancel_at && done >= *cancel_at);
        }
    } watcher_;

    LongWork* running_ = nullptr;  // the work ShowProgress runs, while it runs

    void Record(std::string event);
    QString Answer(const char* event, std::deque<QString>& answers, FileDialog& dialog);
};

// The events of a message and of an error box showing `text`.
inline std::string Message(const QString& text) { return "message: " + text.toStdString(); }
inline std::string Error(const QString& text) { return "error: " + text.toStdString(); }
// The event of a question showing `text` with `buttons`.
inline std::string Question(const QString& text, const QStringList& buttons) {
    return "question: " + text.toStdString() + " [" + buttons.join(u'|').toStdString() + "]";
}

}  // namespace veltrim
