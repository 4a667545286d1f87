// veltrim-cli: the process around Run.  An interrupt (Ctrl-C, a hang-up, a
// termination request) during key creation, encryption, decryption,
// factoring or cracking stops the work so that no partial output file is
// left; a second one ends the process at once, also leaving no temporary file
// (CatchInterrupts).  Other commands (calc, help) write no file and do not
// look for a stop, so for them an interrupt keeps its default action.
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "cli/interrupts.h"
#include "cli/run.h"

// Standard input, output and error are read and written through their
// descriptors (cli/streams.h), without the C++ streams and their locale.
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
    veltrim::cli::DescriptorInput in(STDIN_FILENO);
    veltrim::cli::DescriptorOutput out(STDOUT_FILENO), err(STDERR_FILENO);
    return veltrim::cli::Run(args, in, out, err, options);
}
