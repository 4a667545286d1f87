#include "arith/parallel.h"

#include <cstdint>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#endif

namespace veltrim::arith {

void PreferHugePages(void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    const auto start = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void PrefaultInParts(void* p, std::size_t bytes, unsigned threads) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Parts of whole 2 MiB spans, so that a huge page is mapped by one thread.
    constexpr std::uintptr_t kSpan = std::uintptr_t{1} << 21;
    const auto start = (reinterpret_cast<std::uintptr_t>(p) + kSpan - 1) & ~(kSpan - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kSpan - 1);
    if (end <= start + kSpan) return;  // at most one span: not worth a thread
    ParallelFor(threads, (end - start) / kSpan, 1, [start](std::size_t first, std::size_t last) {
        ::madvise(reinterpret_cast<void*>(start + first * kSpan), (last - first) * kSpan, MADV_POPULATE_WRITE);
    });
#else
    (void)p;
    (void)bytes;
    (void)threads;
#endif
}

unsigned ResolveThreads(unsigned threads) {
    if (threads != kEveryCore) return threads;
#if defined(__linux__)
    // The cores this process may run on (a container or taskset may allow
    // fewer than the machine has).
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}  // namespace veltrim::arith
