/*
 * Passes pieces of output to one thread that writes them with write_all_, keeping its first
 * nonzero result as the error. Hand queues a piece, waiting while kDepth are queued, and gives
 * back one already written. Run writes outside the lock and keeps the pieces as spares. Finish
 * writes every queued piece; the destructor drops those still queued. When no thread can be made,
 * Hand writes at once.
 */
#include "fileio/write_behind.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <utility>

namespace veltrim::fileio {

WriteBehind::WriteBehind(std::function<int(std::string_view)> write_all) : write_all_(std::move(write_all)) {}

WriteBehind::~WriteBehind() { Stop(true); }

int WriteBehind::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void WriteBehind::Hand(std::string& piece) {
    if (piece.empty()) return;
    if (!thread_.joinable() && !inline_) {
        // The thread is made with every signal but SIGPIPE blocked, and
        // keeps that mask from its first instruction on.
        sigset_t all, before;
        sigfillset(&all);
        sigdelset(&all, SIGPIPE);
        // Signals are then handled on other threads; SIGPIPE stays open, as it is raised in the
        // thread whose write meets a closed pipe.
        pthread_sigmask(SIG_BLOCK, &all, &before);
        try {
            thread_ = std::thread(&WriteBehind::Run, this);
        } catch (const std::system_error&) {
            inline_ = true;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    if (inline_) {
        if (error_ == 0) error_ = write_all_(piece);
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < kDepth; });
    queue_.push_back(std::move(piece));
    piece = std::string();
    if (!spare_.empty()) {
        piece = std::move(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
        if (queue_.empty() || drop_) break;
        std::string piece = std::move(queue_.front());
        queue_.pop_front();
        // After an error, pieces are still taken and kept as spares, unwritten, so Hand's wait for
        // room still ends.
        const bool write = error_ == 0;
        lock.unlock();
        const int error = write ? write_all_(piece) : 0;
        lock.lock();
        if (error_ == 0) error_ = error;
        spare_.push_back(std::move(piece));
        changed_.notify_all();
    }
}

void WriteBehind::Stop(bool drop) {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        drop_ = drop_ || drop;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    queue_.clear();
}

int WriteBehind::Finish() {
    Stop(false);
    inline_ = true;  // anything handed over later is written at once
    return error_;
}

}  // namespace veltrim::fileio
