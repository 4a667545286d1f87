// The calendar clock in whole seconds, for key creation without a seed.
#pragma once

#include <cstdint>

#include "keys/key_clock.h"

namespace veltrim::cli {

class SystemKeyClock final : public KeyClock {
public:
    std::int64_t Now() override;
    // Sleeps in steps of a few tens of milliseconds, asking `progress`
    // between them, until the clock reads a later second than `second`.
    bool WaitUntilAfter(std::int64_t second, Progress* progress) override;
};

}  // namespace veltrim::cli
