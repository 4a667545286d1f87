// Whole numbers as normalised vectors of decimal limbs (see limbs.h): no high
// zero limb, zero is the empty vector.  Values in, fresh values out.
#pragma once

#include "arith/stop.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "arith/limbs.h"
#include "arith/parallel.h"

namespace veltrim::arith {

class Natural {
public:
    Natural() = default;
    explicit Natural(std::vector<Limb> limbs);  // drops high zero limbs
    static Natural FromWord(std::uint64_t value);

    const std::vector<Limb>& limbs() const { return limbs_; }
    std::size_t size() const { return limbs_.size(); }
    bool IsZero() const { return limbs_.empty(); }
    bool operator==(const Natural&) const = default;

private:
    std::vector<Limb> limbs_;
};

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Natural& a, const Natural& b);
Natural Add(const Natural& a, const Natural& b);
// a - b; a must not be below b.
Natural Subtract(const Natural& a, const Natural& b);
// Large products and divisions use up to `threads` threads (see mul).
Natural Multiply(const Natural& a, const Natural& b, Threads threads = kEveryCore, const StopCheck* stop = nullptr);

struct NaturalDivision {
    Natural quotient;
    Natural remainder;
};
// a / b and a mod b; b must not be zero.
NaturalDivision DivRem(const Natural& a, const Natural& b, Threads threads = kEveryCore, const StopCheck* stop = nullptr);

}  // namespace veltrim::arith
