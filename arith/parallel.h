// Work shared out over threads for one operation at a time.  The operation
// makes a ThreadSet, whose threads wait between its passes and are joined
// before it returns, and hands it down with the thread count (Threads), so
// that the arithmetic keeps no state between calls.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace veltrim::arith {

// The thread count the operations take by default: one thread per core.
inline constexpr unsigned kEveryCore = 0;

// The number of threads `threads` stands for: itself, or the machine's core
// count (at least 1) for kEveryCore.
unsigned ResolveThreads(unsigned threads);

// How ParallelFor cuts its range: each thread in turn takes a piece of
// 1 / (kShareOfRest * threads) of what is left (at least one grain), so the
// first pieces are large and the last ones a grain or so.  A thread that
// starts late, or loses its core for a while, leaves the rest to the others,
// and the pass ends at most about a grain after its caller runs out of work,
// instead of waiting for a last large piece.
inline constexpr std::size_t kShareOfRest = 2;

// Parts per thread of a pass whose parts each leave a carry for the next
// (sums, products by a limb, a transform's carries): they are cut before
// the pass, not as it goes, so that a thread that comes late leaves a few
// small parts to the others instead of half the pass.
inline constexpr std::size_t kCarryPartsPerThread = 8;

// The helper threads of one operation, started on its first pass that
// wants them and joined when the set goes.  Between passes they wait: a
// short spin, then asleep on a futex (C++20 atomic wait), so that the many
// short passes of a large product or division (hundreds at 10^7 digits)
// each cost a wake-up instead of a thread start and join.
// One pass at a time: a pass asked for while one runs (from inside a task,
// or from another thread) is refused, and its caller runs it otherwise.
class ThreadSet {
public:
    // Up to `threads` threads in a pass, the caller's included (kEveryCore:
    // one per core).  Starts none yet.
    explicit ThreadSet(unsigned threads);
    ~ThreadSet();
    ThreadSet(const ThreadSet&) = delete;
    ThreadSet& operator=(const ThreadSet&) = delete;

    // The threads of a pass, the caller's included.
    unsigned size() const { return size_; }

    // Runs task(context) on the calling thread and on up to `helpers`
    // helper threads (at most size() - 1; fewer when no more can be
    // started) at once.  Once the caller's own call returns, helpers that
    // have not yet come are kept out (they may be waiting for a core), and
    // Run returns when those that came are done.  So task must not throw,
    // must leave nothing undone when the caller's call returns, whichever
    // other calls ran, and must be harmless when called again after that
    // (it then finds nothing left).  Returns false, having run nothing,
    // while another pass runs.
    bool Run(unsigned helpers, void (*task)(const void*), const void* context);

private:
    struct Helper;
    void Serve(Helper& helper);
    void Start(unsigned helpers);

    unsigned size_;
    std::vector<std::unique_ptr<Helper>> helpers_;
    std::atomic<bool> busy_{false};
    // kOpen while the pass lets helpers in, plus the helpers inside it.
    static constexpr std::uint32_t kOpen = std::uint32_t{1} << 31;
    std::atomic<std::uint32_t> entry_{0};
    void (*task_)(const void*) = nullptr;
    const void* context_ = nullptr;
    std::atomic<bool> stop_{false};  // a helper woken late may read it as the set goes
};

// The threads an operation may use: a count (kEveryCore: one per core) and
// the set that runs them, if the operation has made one.  From a bare count
// each parallel pass starts and joins its own threads.
struct Threads {
    Threads(unsigned threads = kEveryCore, ThreadSet* thread_set = nullptr) : count(threads), set(thread_set) {}
    // The same set with at most `threads` threads.
    Threads Limit(unsigned threads) const { return {threads, set}; }

    unsigned count;
    ThreadSet* set;
};

// Runs op(t), t the given threads with a thread set: their own, or one made
// for this call and joined when it returns.
template <class Op>
decltype(auto) WithThreadSet(Threads threads, const Op& op) {
    if (threads.set != nullptr) return op(threads);
    ThreadSet set(threads.count);
    return op(Threads{threads.count, &set});
}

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
void PrefaultInParts(void* p, std::size_t bytes, Threads threads);

// Runs body(begin, end) over [0, count) cut into contiguous pieces whose
// sizes are multiples of `grain` (the last piece takes the rest), on at most
// `threads.count` threads: the calling thread and the set's helpers (or
// threads started for the call when there is no set, or it is busy) each
// take the next piece not yet taken (see kShareOfRest) until none is left.
// Returns once every piece is done.  A thread that cannot be started
// leaves its pieces to the others.  body must not throw, and must give the same result
// whichever way [0, count) is cut.
template <class Body>
void ParallelFor(Threads threads, std::size_t count, std::size_t grain, const Body& body) {
    if (grain == 0) grain = 1;
    const std::size_t grains = (count + grain - 1) / grain;
    const std::size_t parts = std::min<std::size_t>(threads.count == 0 ? 1 : threads.count, grains);
    if (parts <= 1) {
        if (count > 0) body(std::size_t{0}, count);
        return;
    }
    const std::size_t share = parts * kShareOfRest;
    std::atomic<std::size_t> next{0};  // grains taken
    const auto work = [&body, &next, grains, grain, count, share] {
        for (std::size_t first = next.load(std::memory_order_relaxed); first < grains;) {
            const std::size_t size = std::max<std::size_t>(1, (grains - first) / share);
            if (next.compare_exchange_weak(first, first + size, std::memory_order_relaxed)) {
                body(first * grain, std::min(count, (first + size) * grain));
                first = next.load(std::memory_order_relaxed);
            }
        }
    };
    if (threads.set != nullptr && threads.set->size() > 1) {
        const auto helpers = static_cast<unsigned>(std::min<std::size_t>(parts, threads.set->size()) - 1);
        const auto run = [](const void* context) { (*static_cast<const decltype(work)*>(context))(); };
        if (threads.set->Run(helpers, run, &work)) return;
    }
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
