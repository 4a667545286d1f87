#include "arith/parallel.h"

namespace veltrim::arith {

unsigned ResolveThreads(unsigned threads) {
    if (threads != kEveryCore) return threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}  // namespace veltrim::arith
