// The clock that key creation reads, given to it by the front end: the core
// itself has no clock.  Readings are whole seconds of calendar time.
#pragma once

#include <cstdint>

#include "arith/progress.h"

namespace veltrim {

class KeyClock {
public:
    virtual ~KeyClock() = default;

    // The current second.
    virtual std::int64_t Now() = 0;

    // Returns once Now() reads a second later than `second`: true then, or
    // false as soon as `progress` (when given) answers false.  Used after an
    // abandoned attempt, which is never repeated within its own second.  A
    // real clock sleeps here, asking `progress` every few tens of
    // milliseconds; it must not spin the processor.
    virtual bool WaitUntilAfter(std::int64_t second, Progress* progress) = 0;
};

// A clock that reads a fixed second and moves on only when waited on: each
// wait sets it to one second after the second waited past.  Key creation
// with it is fully reproducible: the first attempt reads the starting second
// throughout, each attempt after an abandoned one reads one second more.
class SteppingClock final : public KeyClock {
public:
    explicit SteppingClock(std::int64_t start) : now_(start) {}

    std::int64_t Now() override { return now_; }

    bool WaitUntilAfter(std::int64_t second, Progress* progress) override {
        if (!KeepGoing(progress, 0, 0)) return false;
        if (now_ <= second) now_ = second + 1;
        return true;
    }

private:
    std::int64_t now_;
};

}  // namespace veltrim
