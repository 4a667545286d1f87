// The calendar clock in whole seconds, as key creation reads it when no seed
// fixes the second: the system clock, for both the window and the command
// line.  It reads the system clock, so it lives outside the cores.
#pragma once

#include <cstdint>

#include "keys/key_clock.h"

namespace veltrim {

class SystemKeyClock final : public KeyClock {
public:
    std::int64_t Now() override;
    // Sleeps in steps of 20 milliseconds, asking `progress` between them,
    // until the clock reads a later second than `second`.
    bool WaitUntilAfter(std::int64_t second, Progress* progress) override;
};

}  // namespace veltrim
