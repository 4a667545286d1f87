#include "arith/parallel.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace veltrim::arith {

unsigned ResolveThreads(unsigned threads) {
    if (threads != kEveryCore) return threads;
#if defined(__linux__)
    // The cores this process may run on (a container or taskset may allow
    // fewer than the machine has).
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}  // namespace veltrim::arith
