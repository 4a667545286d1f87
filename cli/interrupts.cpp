/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that counts signals in lock-free atomics.
 * The first signal only stores true through the flag that CatchInterrupts recorded. Any later
 * signal removes the temporary output files, restores the default action and raises the signal
 * again.
 */
#include "cli/interrupts.h"

#include <csignal>

#include "fileio/output_file.h"

namespace veltrim::cli {
namespace {

std::atomic<std::atomic<bool>*> stop_flag{nullptr};
std::atomic<int> interrupts{0};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free, "read by a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "written by a signal handler");

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnInterrupt(int signal_number) {
    // fetch_add returns the count from before this signal, so only the first signal takes this
    // branch.
    if (interrupts.fetch_add(1) == 0) {
        if (std::atomic<bool>* stop = stop_flag.load()) stop->store(true);
        return;
    }
    fileio::RemoveTemporaryFilesNow();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    // Blocked while this handler runs, the signal takes its default action
    // as soon as the handler returns.
    raise(signal_number);
}

}  // namespace

void CatchInterrupts(std::atomic<bool>& stop) {
    // The flag and the count are set before the handler is installed, so a signal that arrives
    // right after installation finds both ready.
    stop_flag.store(&stop);
    interrupts.store(0);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Blocking all three signals while the handler runs keeps a second signal from entering it
    // midway through the cleanup.
    for (int signal_number : kSignals) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : kSignals) sigaction(signal_number, &action, nullptr);
}

}  // namespace veltrim::cli
