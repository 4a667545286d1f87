// How a long product, division or text conversion learns that it is no
// longer wanted.  The caller passes a stop check, asked between the pieces
// of the work (a transform, a block of quotient limbs, a recursion step);
// when it answers true the work ends at once by throwing Stopped, and its
// results are left unset.  Without a stop check nothing is asked.
#pragma once

#include <exception>
#include <functional>

namespace veltrim::arith {

using StopCheck = std::function<bool()>;

struct Stopped : std::exception {
    const char* what() const noexcept override { return "the calculation was stopped"; }
};

inline void PollStop(const StopCheck* stop) {
    if (stop != nullptr && (*stop)()) throw Stopped{};
}

}  // namespace veltrim::arith
