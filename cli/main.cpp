// veltrim-cli: the process around Run.  An interrupt (Ctrl-C, a hang-up, a
// termination request) during key creation, encryption, decryption,
// factoring or cracking stops the work so that no partial output file is
// left; a second one ends the process at once.  Other commands (calc, help) do not look for a stop, so
// for them an interrupt keeps its default action.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read and written by a signal handler");

extern "C" void OnInterrupt(int) { interrupted.store(true); }

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;  // the second interrupt takes the default action
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "keygen" || args[0] == "encrypt" || args[0] == "decrypt" ||
                           args[0] == "factor" || args[0] == "crack")) CatchInterrupts();
    veltrim::cli::RunOptions options;
    options.err_is_terminal = ::isatty(STDERR_FILENO) == 1;
    options.interrupted = &interrupted;
    return veltrim::cli::Run(args, std::cin, std::cout, std::cerr, options);
}
