// How long work tells its caller how far it has come, and learns whether to
// go on.  The cores call it between pieces of work of a few milliseconds
// each; the front ends show it (a progress dialog, a progress line) and
// answer false once the user has cancelled.
#pragma once

#include <cstdint>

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

}  // namespace veltrim
