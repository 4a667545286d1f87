// Work shared out over threads for one operation at a time: threads are
// started for the operation and joined before it returns, so the arithmetic
// keeps no state between calls.
#pragma once

#include <algorithm>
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

// The number of threads `threads` stands for: itself, or the machine's core
// count (at least 1) for kEveryCore.
unsigned ResolveThreads(unsigned threads);

// Runs body(begin, end) over [0, count) cut into at most `threads`
// contiguous parts whose sizes are multiples of `grain` (the last part takes
// the rest).  The last part runs on the calling thread; returns once every
// part is done.  A part whose thread cannot be started runs on the calling
// thread too.  body must not throw.
template <class Body>
void ParallelFor(unsigned threads, std::size_t count, std::size_t grain, const Body& body) {
    if (grain == 0) grain = 1;
    const std::size_t grains = (count + grain - 1) / grain;
    const std::size_t parts = std::min<std::size_t>(threads == 0 ? 1 : threads, grains);
    if (parts <= 1) {
        if (count > 0) body(std::size_t{0}, count);
        return;
    }
    const std::size_t step = (grains + parts - 1) / parts * grain;
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    std::size_t begin = 0;
    for (; begin + step < count && helpers.size() + 1 < parts; begin += step) {
        const std::size_t end = begin + step;
        try {
            helpers.emplace_back([&body, begin, end] { body(begin, end); });
        } catch (...) {
            body(begin, end);
        }
    }
    body(begin, count);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace veltrim::arith
