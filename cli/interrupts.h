// What Ctrl-C, a hang-up and a termination request do to veltrim-cli.
#pragma once

#include <atomic>
#include <cstdint>

#include "arith/progress.h"

namespace veltrim::cli {

// The interrupt flag as the work of a command sees it: a progress that
// shows nothing and answers that the work must stop once `flag` (when not
// null) reads true.
class InterruptFlag final : public Progress {
public:
    explicit InterruptFlag(const std::atomic<bool>* flag) : flag_(flag) {}
    bool Report(std::uint64_t, std::uint64_t) override { return flag_ == nullptr || !flag_->load(); }

private:
    const std::atomic<bool>* flag_;
};

// From now on, the first SIGINT, SIGTERM or SIGHUP sets `stop`: long work
// then ends early, removes its temporary file and leaves its output files as
// they were.  Any further one ends the process at once with the signal's
// default action, after removing every temporary file being written, so that
// no hidden ".NAME.N.part" file outlives the process either way.
void CatchInterrupts(std::atomic<bool>& stop);

}  // namespace veltrim::cli
