// Work shared out over threads for one operation at a time: threads are
// started for the operation and joined before it returns, so the arithmetic
// keeps no state between calls.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace veltrim::arith {

// The thread count the operations take by default: one thread per core.
inline constexpr unsigned kEveryCore = 0;

// Asks for [p, p + bytes) to be backed by huge pages where the system offers
// them, before the buffer is first written: a large buffer then costs a few
// page faults instead of one per 4 KiB, which would otherwise take a good
// part of a large product.  Only a hint: nothing else changes.
void PreferHugePages(void* p, std::size_t bytes);

// Has the system map the pages of [p, p + bytes) before they are first
// written, the pages cut into parts for up to `threads` threads, so that
// the page faults and the clearing of a large new buffer, which a plain
// zero-fill would take one after the other on one thread, run on every
// thread at once.  Only a hint: the contents stay as they are (unwritten
// pages read as zero either way), and where the system does not offer it
// nothing happens.
void PrefaultInParts(void* p, std::size_t bytes, unsigned threads);

// The number of threads `threads` stands for: itself, or the machine's core
// count (at least 1) for kEveryCore.
unsigned ResolveThreads(unsigned threads);

// Pieces per thread that ParallelFor cuts its range into.  The threads take
// them in turn, so that a thread that starts late, or loses its core for a
// while, leaves its share to the others instead of holding up the return.
inline constexpr std::size_t kPiecesPerThread = 4;

// Runs body(begin, end) over [0, count) cut into contiguous pieces whose
// sizes are multiples of `grain` (the last piece takes the rest), on at most
// `threads` threads: the calling thread and threads started for the call
// each take the next piece not yet taken until none is left.  Returns once
// every piece is done.  A thread that cannot be started leaves its pieces
// to the others.  body must not throw, and must give the same result
// whichever way [0, count) is cut.
template <class Body>
void ParallelFor(unsigned threads, std::size_t count, std::size_t grain, const Body& body) {
    if (grain == 0) grain = 1;
    const std::size_t grains = (count + grain - 1) / grain;
    const std::size_t parts = std::min<std::size_t>(threads == 0 ? 1 : threads, grains);
    if (parts <= 1) {
        if (count > 0) body(std::size_t{0}, count);
        return;
    }
    const std::size_t pieces = std::min(grains, parts * kPiecesPerThread);
    const std::size_t step = (grains + pieces - 1) / pieces * grain;
    const std::size_t taken = (count + step - 1) / step;
    std::atomic<std::size_t> next{0};
    const auto work = [&body, &next, step, taken, count] {
        for (std::size_t piece; (piece = next.fetch_add(1, std::memory_order_relaxed)) < taken;) {
            body(piece * step, std::min(count, (piece + 1) * step));
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    for (std::size_t k = 1; k < parts; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break;  // the threads already running and this one take every piece
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace veltrim::arith
