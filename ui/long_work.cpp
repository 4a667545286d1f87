/*
 * Runs a body function on its own thread while other threads wait for it, read its progress and
 * cancel it. Run catches whatever the body throws, then sets ended_ under the mutex, so a thread
 * that has seen ended_ through Wait or WaitFor can read error_. LongWorkRunner hands each work to
 * the platform's progress dialog, which is expected to start it. It then waits and rethrows, or
 * after a cancel lets the work's destructor join it or parks it in abandoned_.
 */
#include "ui/long_work.h"

#include <QCoreApplication>
#include <QLocale>

#include <cassert>
#include <utility>

#include "ui/language.h"
#include "ui/platform.h"

namespace veltrim {

LongWork::LongWork(QString what, WorkUnit unit, Body body)
    : what_(std::move(what)), unit_(unit), body_(std::move(body)) {}

LongWork::~LongWork() {
    // This join is what makes destroying a LongWork wait for its body.
    if (thread_.joinable()) thread_.join();
}

void LongWork::Start(Progress* watcher) {
    assert(!thread_.joinable());
    // Set before the thread is created, so the thread sees it without a lock.
    watcher_ = watcher;
    thread_ = std::thread([this] { Run(); });
}

void LongWork::Run() {
    try {
        body_(*this);
    } catch (...) {
        error_ = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    ended_signal_.notify_all();
}

bool LongWork::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ended_signal_.wait_for(lock, timeout, [this] { return ended_; });
}

void LongWork::Wait() {
    std::unique_lock lock(mutex_);
    ended_signal_.wait(lock, [this] { return ended_; });
}

void LongWork::RethrowError() const {
    if (error_) std::rethrow_exception(error_);
}

bool LongWork::Report(std::uint64_t done, std::uint64_t total) {
    done_ = done;
    total_ = total;
    // Cancelling sticks: after one false answer from the watcher, or a Cancel, every later report
    // returns false.
    if (watcher_ != nullptr && !watcher_->Report(done, total)) cancelled_ = true;
    return !cancelled_;
}

QString ProgressText(const LongWork& work) {
    const QLocale numbers = DisplayLocale();  // digits grouped by thousands
    switch (work.Unit()) {
        case WorkUnit::kBytes:
            // With no known total, the text falls back to What alone.
            if (work.Total() == 0) break;
            return QCoreApplication::translate("LongWork", "%1\n%2 / %3 バイト")
                .arg(work.What(), numbers.toString(quint64(work.Done())), numbers.toString(quint64(work.Total())));
        case WorkUnit::kCandidates:
            if (work.WaitingForClock()) {
                return QCoreApplication::translate("LongWork", "%1\n時計が次の1秒に進むのを待っています。\n素数でなかった候補：%2 個")
                    .arg(work.What(), numbers.toString(quint64(work.Done())));
            }
            return QCoreApplication::translate("LongWork", "%1\n素数でなかった候補：%2 個").arg(work.What(), numbers.toString(quint64(work.Done())));
        case WorkUnit::kNone:
            break;
    }
    return work.What();
}

QString WorkCancelledMessage() { return QCoreApplication::translate("LongWork", "処理を中止しました。"); }

LongWorkRunner::~LongWorkRunner() = default;

bool LongWorkRunner::Run(Platform& platform, QWidget* parent, const QString& what, WorkUnit unit,
                         LongWork::Body body, OnCancel on_cancel) {
    // A zero timeout only polls. Abandoned work whose body has returned is dropped, and its
    // destructor's join does not block.
    std::erase_if(abandoned_, [](const std::unique_ptr<LongWork>& work) {
        return work->WaitFor(std::chrono::milliseconds(0));
    });
    auto work = std::make_unique<LongWork>(what, unit, std::move(body));
    platform.ShowProgress(parent, *work);
    assert(work->Started());
    // Runs only when the assert is compiled out and the platform did not start the work.
    if (!work->Started()) work->Start();
    if (!work->Cancelled()) {
        work->Wait();
        // A cancel that came as the work ended still counts.
        if (!work->Cancelled()) {
            work->RethrowError();
            return true;
        }
    }
    // Work that has already ended needs no keeping; destroyed on return, it joins at once.
    if (on_cancel == OnCancel::kAbandon && !work->WaitFor(std::chrono::milliseconds(0))) {
        abandoned_.push_back(std::move(work));
    }
    return false;  // a stoppable body is waited for as `work` goes
}

}  // namespace veltrim
