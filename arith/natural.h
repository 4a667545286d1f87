// Whole numbers as normalised vectors of decimal limbs (see limbs.h): no high
// zero limb, zero is the empty vector.  Values in, fresh values out.
#pragma once

#include "arith/progress.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "arith/limbs.h"
#include "arith/parallel.h"

namespace veltrim::arith {

// An allocator whose elements start unwritten where a plain vector would
// zero them, so that the first write to a large new buffer (a product, a
// quotient, a number read from text) can be shared out over the threads
// instead of following a zero-fill on one thread.  Buffers of 2 MiB and
// more are aligned to 2 MiB, in whole 2 MiB pieces, and asked for huge
// pages: each piece then costs one page fault, where a buffer from malloc
// keeps its unaligned first and last megabytes in 4 KiB pages, one fault
// each (together about a seventh of a 10^7-digit division's time, and
// dearer still when two threads fault at once).
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    static constexpr std::size_t kHugeBytes = std::size_t{1} << 21;
    T* allocate(std::size_t n) {
        if (n * sizeof(T) < kHugeBytes) return std::allocator<T>::allocate(n);
        const std::size_t bytes = (n * sizeof(T) + kHugeBytes - 1) / kHugeBytes * kHugeBytes;
        void* p = ::operator new(bytes, std::align_val_t{kHugeBytes});
        PreferHugePages(p, bytes);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < kHugeBytes) return std::allocator<T>::deallocate(p, n);
        ::operator delete(p, std::align_val_t{kHugeBytes});
    }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A number's limbs.  Elements added without a value are left unwritten:
// whoever adds them writes each one.
using NaturalLimbs = std::vector<Limb, UninitializedAllocator<Limb>>;

class Natural {
public:
    Natural() = default;
    explicit Natural(NaturalLimbs limbs);  // drops high zero limbs
    static Natural FromWord(std::uint64_t value);

    const NaturalLimbs& limbs() const { return limbs_; }
    std::size_t size() const { return limbs_.size(); }
    bool IsZero() const { return limbs_.empty(); }
    bool operator==(const Natural&) const = default;

private:
    NaturalLimbs limbs_;
};

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Natural& a, const Natural& b);
Natural Add(const Natural& a, const Natural& b);
// a - b; a must not be below b.
Natural Subtract(const Natural& a, const Natural& b);
// Large products and divisions use up to `threads` threads (see mul).
Natural Multiply(const Natural& a, const Natural& b, Threads threads = kEveryCore, Progress* stop = nullptr);

struct NaturalDivision {
    Natural quotient;
    Natural remainder;
};
// a / b and a mod b; b must not be zero.
NaturalDivision DivRem(const Natural& a, const Natural& b, Threads threads = kEveryCore, Progress* stop = nullptr);

}  // namespace veltrim::arith
