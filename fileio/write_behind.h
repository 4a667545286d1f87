// Large pieces of output written in order on a thread of their own, so that
// making the next piece overlaps writing the one before.  The thread starts
// with the first piece handed over (small outputs never start it) and is
// joined before Finish or the destructor returns: it never outlives its
// owner, so a file can be closed and removed right after.
//
// The thread takes no signals except SIGPIPE: an interrupt reaches the
// thread that reads the input, where a blocking read must see it, and a
// reader that went away still ends the process as it would without the
// thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace veltrim::fileio {

class WriteBehind {
public:
    // `write_all` writes one whole piece and returns 0, or the errno of its
    // failure.  After a failure later pieces are dropped unwritten.
    explicit WriteBehind(std::function<int(std::string_view)> write_all);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();  // waits for the piece being written; the rest is dropped

    // Queues `piece` for writing; `piece` comes back holding an earlier
    // piece, written already: its storage and bytes are there to be written
    // over (a caller that appends clears it first).  Waits while kDepth
    // pieces are queued.  Where no thread can be started, writes at once.
    void Hand(std::string& piece);

    // Waits until every piece handed over is written and ends the thread.
    // Returns 0, or the errno of the first failure.
    int Finish();

    // The errno of the first failure so far, 0 while there is none.
    int error() const;

    // Pieces waiting beside the one being written: with one being filled,
    // kDepth + 2 pieces are in memory at most.
    static constexpr std::size_t kDepth = 2;

private:
    void Run();
    void Stop(bool drop);

    std::function<int(std::string_view)> write_all_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;  // written pieces, for reuse
    bool closing_ = false;
    bool drop_ = false;  // closing without writing what is queued
    int error_ = 0;
    bool inline_ = false;  // no thread could be started: Hand writes at once
    std::thread thread_;
};

}  // namespace veltrim::fileio
