// The threads of one factoring method (the sieve, the elliptic curves): the
// calling thread and its helpers run the same work at once, each taking its
// pieces from what they share, and are joined before the method returns.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace veltrim::factor {

// Runs work(0) on the calling thread and work(1), ..., work(t - 1) on helper
// threads, t <= threads, and returns t once every call has returned.  A
// helper that cannot be started is left out, as in arith's ParallelFor, so
// work must finish whatever the number of threads that run it (taking its
// pieces from a shared counter, say).  A call that throws sets `stop`, which
// the others must watch and return on; the first exception is thrown again
// on the calling thread after the join, so that a helper that runs out of
// memory ends the method with an error instead of ending the process.
template <class Work>
int RunOnThreads(int threads, std::atomic<bool>& stop, const Work& work) {
    std::mutex mutex;
    std::exception_ptr failure;
    const auto guarded = [&](int index) {
        try {
            work(index);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
            stop.store(true);
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(guarded, i);
        } catch (...) {
            break;  // the threads already running take this one's pieces
        }
    }
    guarded(0);
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
    return 1 + static_cast<int>(helpers.size());
}

}  // namespace veltrim::factor
