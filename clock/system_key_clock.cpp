/*
 * Reads the system clock as whole seconds since the epoch and polls it until a later second
 * begins.
 */
#include "clock/system_key_clock.h"

#include <chrono>
#include <thread>

namespace veltrim {

std::int64_t SystemKeyClock::Now() {
    using std::chrono::system_clock;
    return std::chrono::duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
}

bool SystemKeyClock::WaitUntilAfter(std::int64_t second, Progress* progress) {
    while (Now() <= second) {
        // Checked before each sleep, so that progress can cancel the wait, which then returns
        // false.
        if (!KeepGoing(progress, 0, 0)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace veltrim
