/*
 * Implements the scripted platform's out-of-line members, so that modal windows, questions and
 * file dialogs only record an event and take their answers from queues, while long work runs to
 * its end here. Every event goes through Record, which stores it and then passes it to on_event.
 * ShowProgress hands the work the private watcher, which records each report and refuses the one
 * that reaches the scripted cancel point.
 */
#include "tools/scripted_platform.h"

#include <QDialog>

#include "ui/qt_platform.h"

namespace veltrim {

void ScriptedPlatform::ShowModal(QDialog& window) { Record("modal: " + window.objectName().toStdString()); }

void ScriptedPlatform::ShowProgress(QWidget* parent, LongWork& work) {
    if (show_progress_dialog) {
        ShowProgressDialog(parent, work);
        return;
    }
    // The run is added before watcher_.run points at it, because the push may move the earlier
    // runs.
    progress_runs.push_back({work.What(), work.Unit(), {}});
    watcher_.run = &progress_runs.back();
    watcher_.cancel_at.reset();
    // With cancel_skip at 2, the first two runs go uncancelled, and cancel_at is kept for the
    // third; exchange empties it, so it cancels one run only.
    if (cancel_skip > 0) {
        --cancel_skip;
    } else {
        watcher_.cancel_at = std::exchange(cancel_at, std::nullopt);
    }
    // Compares only an engaged value: with 0 the work is cancelled before it could report, so it
    // gets no watcher.
    if (watcher_.cancel_at == 0u) {
        work.Start();
        work.Cancel();
        return;
    }
    // Lets the key clock's waits ask this work whether it waits for the clock.
    running_ = &work;
    work.Start(&watcher_);
    work.WaitFor(std::chrono::minutes(1));
    running_ = nullptr;
}

int ScriptedPlatform::Ask(QWidget*, const QString& text, const QStringList& buttons) {
    Record(Question(text, buttons));
    if (ask_answers.empty()) {
        if (on_unanswered != nullptr) on_unanswered("question");
        // With no answer left, three buttons give index 2.
        return static_cast<int>(buttons.size()) - 1;
    }
    const int answer = ask_answers.front();
    ask_answers.pop_front();
    return answer;
}

void ScriptedPlatform::Record(std::string event) {
    events.push_back(std::move(event));
    if (on_event) on_event(events.back());
}

QString ScriptedPlatform::Answer(const char* event, std::deque<QString>& answers, FileDialog& dialog) {
    Record(event);
    if (answers.empty()) {
        if (on_unanswered != nullptr) on_unanswered(event);
        return {};
    }
    const QString answer = answers.front();
    answers.pop_front();
    // An empty answer cancels and leaves the proposed name in the dialog.
    if (!answer.isEmpty()) dialog.file_name = answer;
    return answer;
}

}  // namespace veltrim
