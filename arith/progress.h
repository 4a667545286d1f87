// How long work tells its caller how far it has come, and learns whether to
// go on.  The cores call it between pieces of work of a few milliseconds
// each; the front ends show it (a progress dialog, a progress line) and
// answer false once the user has cancelled.  Every operation that may be
// stopped takes a Progress*; without one (nullptr) it always runs to its end.
//
// Work that can end with a status of its own (a cipher, key creation) asks
// through KeepGoing and returns "cancelled".  Work deep inside a
// calculation (a long product, a division, a text conversion, a factoring
// method) asks through PollStop, which unwinds by throwing Stopped; the
// operation that promised a status (a factorisation, a calculation in a
// front end) catches it.
#pragma once

#include <cstdint>
#include <exception>

namespace veltrim {

class Progress {
public:
    virtual ~Progress() = default;

    // `done` of `total` units (bytes, records, seconds: the caller says which);
    // total is 0 when unknown.  Returns false when the work must stop.
    virtual bool Report(std::uint64_t done, std::uint64_t total) = 0;
};

// Reports to `progress` when there is one; without one the work always goes on.
inline bool KeepGoing(Progress* progress, std::uint64_t done, std::uint64_t total) {
    return progress == nullptr || progress->Report(done, total);
}

// What PollStop throws: the work was stopped and its results are left unset.
struct Stopped : std::exception {
    const char* what() const noexcept override { return "the calculation was stopped"; }
};

// Reports to `progress` (by default with no count: done and total 0) and
// throws Stopped when it answers that the work must stop.
inline void PollStop(Progress* progress, std::uint64_t done = 0, std::uint64_t total = 0) {
    if (!KeepGoing(progress, done, total)) throw Stopped{};
}

}  // namespace veltrim
