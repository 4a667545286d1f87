// The command line's whole behaviour as one function over given streams, so
// that tests run it in-process: `veltrim-cli ARGS...` is Run(ARGS...) with
// the process's standard streams.
#pragma once

#include <atomic>
#include <span>
#include <string>

#include "cli/streams.h"
#include "fileio/output_file.h"

namespace veltrim::cli {

// Exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the work failed: a refused key or input, a file that cannot be read or written
constexpr int kExitUsage = 2;    // the command line itself is wrong

struct RunOptions {
    // Whether `err` is a terminal: long work then draws a progress line on it.
    bool err_is_terminal = false;
    // Set (from a signal handler) to ask long work to stop and leave its
    // output files untouched.
    const std::atomic<bool>* interrupted = nullptr;
    // The system calls of writing output files, replaceable by tests.
    fileio::Seams seams;
};

// Runs one command; `args` are the arguments after the program's name.
// Results go to `out`, messages (one line each, in English) to `err`.
// Returns the exit status.
int Run(std::span<const std::string> args, InputStream& in, OutputStream& out, OutputStream& err,
        const RunOptions& options = {});

}  // namespace veltrim::cli
