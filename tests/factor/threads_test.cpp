// The threads of the factoring methods: an exception in any of them ends
// the method on its calling thread, after every thread has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "factor/threads.h"

namespace veltrim::factor {
namespace {

TEST(RunOnThreadsTest, AnExceptionInAnyThreadReachesTheCaller) {
    for (int thrower : {0, 1, 2}) {
        SCOPED_TRACE(thrower);
        std::atomic<bool> stop{false};
        std::atomic<int> returned{0};
        // The others run until they see the stop the throw sets.
        const auto work = [&](int thread) {
            if (thread == thrower) throw std::runtime_error("out of room");
            while (!stop.load()) {
            }
            returned.fetch_add(1);
        };
        EXPECT_THROW(RunOnThreads(3, stop, work), std::runtime_error);
        EXPECT_TRUE(stop.load());
        EXPECT_EQ(returned.load(), 2);
    }
}

}  // namespace
}  // namespace veltrim::factor
