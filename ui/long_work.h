// Work that may take long (a large file through the cipher, a calculation on
// millions of digits, key creation waiting for the clock) runs on a thread of
// its own, while the platform shows a modal progress dialog with a Cancel
// button: the window repaints meanwhile and takes no other input.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "arith/progress.h"

class QWidget;

namespace veltrim {

class Platform;

// What a piece of work counts its progress in.
enum class WorkUnit {
    kBytes,       // bytes of the input done of its size
    kCandidates,  // prime candidates rejected so far, with no total
    kNone,        // no count: the dialog only shows that the work goes on
};

// One piece of work and its thread.  The body runs on the thread and reports
// to this object; the platform's dialog reads the count and may cancel.
// Destroying the object waits for the body to return.
class LongWork final : public Progress {
public:
    using Body = std::function<void(Progress&)>;

    LongWork(QString what, WorkUnit unit, Body body);
    ~LongWork() override;

    const QString& What() const { return what_; }
    WorkUnit Unit() const { return unit_; }

    // Starts the body on its own thread; call once.  `watcher`, when given,
    // sees every report on the work's thread and cancels the work by
    // answering false, as a user's click on Cancel at that moment would.
    void Start(Progress* watcher = nullptr);
    bool Started() const { return thread_.joinable(); }

    // Waits up to `timeout` for the body to return; true once it has.
    bool WaitFor(std::chrono::milliseconds timeout);
    void Wait();

    // From now on every report answers false, so the body stops at its next
    // report.  Work that does not report runs on to its end.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    // The last report: done of total units, total 0 when unknown.
    std::uint64_t Done() const { return done_; }
    std::uint64_t Total() const { return total_; }

    // Throws on the calling thread the error that escaped the body, if any.
    // Only after the body has returned.
    void RethrowError() const;

    // Called by the body on the work's thread.
    bool Report(std::uint64_t done, std::uint64_t total) override;

    // Set by key creation while it waits for the clock's next second, which
    // the dialog then says.
    void SetWaitingForClock(bool waiting) { waiting_for_clock_ = waiting; }
    bool WaitingForClock() const { return waiting_for_clock_; }

private:
    void Run();

    const QString what_;
    const WorkUnit unit_;
    Body body_;
    Progress* watcher_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> waiting_for_clock_{false};
    std::atomic<std::uint64_t> done_{0}, total_{0};
    std::mutex mutex_;
    std::condition_variable ended_signal_;
    bool ended_ = false;         // guarded by mutex_
    std::exception_ptr error_;   // written before ended_ is set
    std::thread thread_;
};

// What the dialog says of `work`: what is being done, and how far it is
// (bytes done of the total, or candidates rejected so far, and whether key
// creation waits for the clock).
QString ProgressText(const LongWork& work);

// The message after the user has cancelled work.
QString WorkCancelledMessage();

// What becomes of work that the user cancels.
enum class OnCancel {
    kStop,     // the body reports often and stops within a fraction of a second: wait for it
    kAbandon,  // the body cannot stop: leave it to run to its end, its result unused.
               // Such a body must own everything it touches.
};

// Runs long work through the platform's progress dialog for the window.
class LongWorkRunner {
public:
    LongWorkRunner() = default;
    LongWorkRunner(const LongWorkRunner&) = delete;
    LongWorkRunner& operator=(const LongWorkRunner&) = delete;
    ~LongWorkRunner();  // waits for abandoned work still running

    // Runs `body` on its own thread while `platform` shows its progress as
    // `what` (counted in `unit`).  Returns true when the body ran to its end;
    // an error escaping it is thrown here, on the calling thread.  Returns
    // false when the user cancelled: whatever the body made is to be left
    // unused.
    bool Run(Platform& platform, QWidget* parent, const QString& what, WorkUnit unit, LongWork::Body body,
             OnCancel on_cancel = OnCancel::kStop);

private:
    std::vector<std::unique_ptr<LongWork>> abandoned_;
};

}  // namespace veltrim
