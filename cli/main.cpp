// veltrim-cli: the process around Run.  An interrupt (Ctrl-C, a hang-up, a
// termination request) during key creation, encryption, decryption,
// factoring or cracking stops the work so that no partial output file is
// left; a second one ends the process at once, also leaving no temporary file
// (CatchInterrupts).  Other commands (calc, help) write no file and do not
// look for a stop, so for them an interrupt keeps its default action.
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <string>
#include <vector>

#include "cli/interrupts.h"
#include "cli/run.h"

// The standard streams stay tied to C's stdio: untied, each of the eight
// narrow and wide ones gets a buffer of its own (8 or 32 KB), whose first
// page costs a fault at every start, even of --version.  Standard input is
// read through its descriptor, and large outputs go through in one piece
// either way.
int main(int argc, char** argv) {
    static std::atomic<bool> interrupted{false};
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "keygen" || args[0] == "encrypt" || args[0] == "decrypt" ||
                          args[0] == "factor" || args[0] == "crack")) {
        veltrim::cli::CatchInterrupts(interrupted);
    }
    veltrim::cli::RunOptions options;
    options.err_is_terminal = ::isatty(STDERR_FILENO) == 1;
    options.interrupted = &interrupted;
    return veltrim::cli::Run(args, std::cin, std::cout, std::cerr, options);
}
