// A platform for tests: dialogs answer from queues set up in advance, and
// every message, error, dialog and modal window is recorded in order, so no
// test ever waits on a modal window.  Long work runs on its thread while the
// scripted user watches its reports and may cancel it; the steady clock
// stands still but for the waits of the key clock.
#pragma once

#include <QDialog>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "ui/long_work.h"
#include "ui/platform.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace veltrim {

// What the scripted user saw of one piece of long work.
struct ProgressRun {
    QString what;
    WorkUnit unit;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;  // done, total
};

class ScriptedPlatform final : public Platform {
public:
    // What happened, in order: "message: <text>", "error: <text>",
    // "open", "save", "modal: <object name>".
    std::vector<std::string> events;
    // Answers of the Open and Save dialogs; the empty text cancels.
    std::deque<QString> open_answers;
    std::deque<QString> save_answers;
    // The name each Save dialog opened on, in order.
    std::vector<QString> save_proposals;
    // The steady clock, which moves only when the key clock is waited on.
    std::chrono::steady_clock::time_point steady{};
    std::chrono::milliseconds wait_cost{0};  // what each wait of the key clock adds to `steady`
    // Reads a fixed second, moving on only past an abandoned key attempt.
    class Clock final : public KeyClock {
    public:
        Clock(ScriptedPlatform& platform, std::int64_t start) : platform_(platform), clock_(start) {}
        void Restart(std::int64_t second) { clock_ = SteppingClock(second); }
        std::int64_t Now() override { return clock_.Now(); }
        bool WaitUntilAfter(std::int64_t second, Progress* progress) override {
            platform_.steady += platform_.wait_cost;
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

    void ShowMessage(QWidget*, const QString& text) override { events.push_back("message: " + text.toStdString()); }
    void ShowError(QWidget*, const QString& text) override { events.push_back("error: " + text.toStdString()); }
    QString RunOpenDialog(QWidget*, FileDialog& dialog) override { return Answer("open", open_answers, dialog); }
    QString RunSaveDialog(QWidget*, FileDialog& dialog) override {
        save_proposals.push_back(dialog.file_name);
        return Answer("save", save_answers, dialog);
    }
    void ShowModal(QDialog& window) override { events.push_back("modal: " + window.objectName().toStdString()); }
    KeyClock& Clock() override { return clock; }
    std::chrono::steady_clock::time_point SteadyNow() override { return steady; }

    void ShowProgress(QWidget*, LongWork& work) override {
        progress_runs.push_back({work.What(), work.Unit(), {}});
        watcher_.run = &progress_runs.back();
        watcher_.cancel_at.reset();
        if (cancel_skip > 0) {
            --cancel_skip;
        } else {
            watcher_.cancel_at = std::exchange(cancel_at, std::nullopt);
        }
        if (watcher_.cancel_at == 0u) {
            work.Start();
            work.Cancel();
            return;
        }
        work.Start(&watcher_);
        work.WaitFor(std::chrono::minutes(1));
    }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

private:
    // Records the reports on the work's thread; the test reads them after
    // the work has ended.
    struct Watcher final : public Progress {
        ProgressRun* run = nullptr;
        std::optional<std::uint64_t> cancel_at;
        bool Report(std::uint64_t done, std::uint64_t total) override {
            run->reports.emplace_back(done, total);
            return !(cancel_at && done >= *cancel_at);
        }
    } watcher_;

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
