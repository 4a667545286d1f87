#include "arith/parallel.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#endif

namespace veltrim::arith {
namespace {

// Polls of a word before a thread sleeps on it: a pass of a product follows
// the one before it within microseconds, so a wait that spins a little
// seldom sleeps; a wait of milliseconds (a step on one thread) sleeps
// after a few tens of microseconds.
constexpr int kSpins = 2000;
// Polls before the caller sleeps at the end of a pass, waiting for helpers
// that are still on their last piece: that piece is short (see
// kShareOfRest), and a sleep and wake-up would cost more than the wait
// itself, so the caller spins for up to a few hundred microseconds; a
// helper that takes longer has likely lost its core, which the spinning
// caller would then keep from it.
constexpr int kCloseSpins = 10000;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Waits until `word` is no longer `seen`; returns its new value.
std::uint32_t WaitWhileEqual(const std::atomic<std::uint32_t>& word, std::uint32_t seen, int spins = kSpins) {
    for (int i = 0; i < spins; ++i) {
        const std::uint32_t now = word.load(std::memory_order_acquire);
        if (now != seen) return now;
        Relax();
    }
    std::uint32_t now;
    while ((now = word.load(std::memory_order_acquire)) == seen) word.wait(seen, std::memory_order_acquire);
    return now;
}

}  // namespace

// A helper thread and the word it waits on: bumped once for each pass given
// to it, and once more to stop it.  On its own cache line, so that the
// caller's writes to one helper's word do not disturb the others.
struct alignas(64) ThreadSet::Helper {
    std::atomic<std::uint32_t> go{0};
    std::thread thread;
};

ThreadSet::ThreadSet(unsigned threads) : size_(ResolveThreads(threads)) {}

ThreadSet::~ThreadSet() {
    stop_.store(true, std::memory_order_relaxed);  // seen by each helper with the bump below
    for (const auto& helper : helpers_) {
        helper->go.fetch_add(1, std::memory_order_release);
        helper->go.notify_one();
        helper->thread.join();
    }
}

void ThreadSet::Serve(Helper& helper) {
    for (std::uint32_t seen = 0;;) {
        seen = WaitWhileEqual(helper.go, seen);
        if (stop_.load(std::memory_order_relaxed)) return;
        // Into the pass while it is open; the task and its context are
        // those of the pass entered (set before it opened).
        std::uint32_t entry = entry_.load(std::memory_order_relaxed);
        bool inside = false;
        while (!inside && (entry & kOpen) != 0) {
            inside = entry_.compare_exchange_weak(entry, entry + 1, std::memory_order_acquire,
                                                  std::memory_order_relaxed);
        }
        if (!inside) continue;  // closed: the caller has done every piece
        task_(context_);
        if (entry_.fetch_sub(1, std::memory_order_acq_rel) == 1) entry_.notify_one();  // the last out of a closed pass
    }
}

void ThreadSet::Start(unsigned helpers) {
    while (helpers_.size() < helpers) {
        try {
            auto helper = std::make_unique<Helper>();
            helpers_.reserve(helpers_.size() + 1);
            helper->thread = std::thread([this, h = helper.get()] { Serve(*h); });
            helpers_.push_back(std::move(helper));  // room reserved: cannot throw
        } catch (...) {
            return;  // the helpers already running take this pass
        }
    }
}

bool ThreadSet::Run(unsigned helpers, void (*task)(const void*), const void* context) {
    if (busy_.exchange(true, std::memory_order_acquire)) return false;
    Start(std::min(helpers, size_ - 1));
    const auto given = static_cast<unsigned>(std::min<std::size_t>(helpers, helpers_.size()));
    task_ = task;
    context_ = context;
    entry_.store(kOpen, std::memory_order_release);
    for (unsigned k = 0; k < given; ++k) {
        helpers_[k]->go.fetch_add(1, std::memory_order_release);
        helpers_[k]->go.notify_one();
    }
    task(context);
    // Closed once the caller's own call returns, when no piece is left to
    // take: a helper that wakes late (its core taken by another process)
    // stays out instead of being waited for.  Only those inside are.
    for (std::uint32_t inside = entry_.fetch_and(~kOpen, std::memory_order_acq_rel) & ~kOpen; inside != 0;) {
        inside = WaitWhileEqual(entry_, inside, kCloseSpins);
    }
    busy_.store(false, std::memory_order_release);
    return true;
}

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

void PrefaultInParts(void* p, std::size_t bytes, Threads threads) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // The pages that hold any byte of the buffer (the first and the last
    // may hold other data too: mapping them changes none of it), cut at
    // every 2 MiB boundary, so that a huge page is mapped by one thread and
    // the pieces at either end, which malloc seldom aligns, are mapped too.
    constexpr std::uintptr_t kPage = 4096, kSpan = std::uintptr_t{1} << 21;
    if (bytes == 0) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(p) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t first_span = begin & ~(kSpan - 1);
    const std::size_t spans = (end - first_span + kSpan - 1) / kSpan;
    if (spans < 3) return;  // at most 4 MiB: not worth a second thread
    ParallelFor(threads, spans, 1, [=](std::size_t first, std::size_t last) {
        const std::uintptr_t from = std::max(begin, first_span + first * kSpan);
        const std::uintptr_t to = std::min(end, first_span + last * kSpan);
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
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
