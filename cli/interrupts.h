// What Ctrl-C, a hang-up and a termination request do to veltrim-cli.
#pragma once

#include <atomic>

namespace veltrim::cli {

// From now on, the first SIGINT, SIGTERM or SIGHUP sets `stop`: long work
// then ends early, removes its temporary file and leaves its output files as
// they were.  Any further one ends the process at once with the signal's
// default action, after removing every temporary file being written, so that
// no hidden ".NAME.N.part" file outlives the process either way.
void CatchInterrupts(std::atomic<bool>& stop);

}  // namespace veltrim::cli
