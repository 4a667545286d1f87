/*
 * Runs one command line against the given streams and turns its outcome into an exit status. The
 * first argument is checked for help or version, then looked up by exact name in the command
 * table, and the rest of the arguments go with a Console to that command's run function. Console
 * carries the streams, the options, an interrupt flag and the current command's name, which is
 * empty until a command is found. Its Fail, UsageError and Written give every message the same
 * prefix and make sure output is flushed before the status is returned.
 */
#include "cli/run.h"

#include <algorithm>

#include "cli/commands.h"
#include "cli/interrupts.h"
#include "cli/quote.h"

#ifndef VELTRIM_VERSION
#define VELTRIM_VERSION "unknown"
#endif

namespace veltrim::cli {
namespace {

// Each entry's order here is the order the help lists the commands in, and each name is matched
// exactly against the first argument.
const Command kCommands[] = {
    {"keygen", "create a key pair (e = 13, n, d) and optionally its key file", kKeygenHelp, RunKeygen},
    {"encrypt", "encrypt a file with a public key (e and n)", kEncryptHelp, RunEncrypt},
    {"decrypt", "decrypt a cipher text with the private key (d and n)", kDecryptHelp, RunDecrypt},
    {"calc", "add, subtract, multiply or divide whole numbers of any length", kCalcHelp, RunCalc},
    {"factor", "print the prime factors of whole numbers of up to 120 digits", kFactorHelp, RunFactor},
    {"crack", "find the private key (p, q, d) from the public key (e and n)", kCrackHelp, RunCrack},
};

void PrintHelp(OutputStream& out) {
    out << "Usage: veltrim-cli COMMAND [ARGS...]\n"
           "Creates key pairs, encrypts and decrypts files byte by byte,\n"
           "calculates with whole numbers of any length, and breaks a public key\n"
           "by factoring its modulus.\n"
           "\n"
           "Commands:\n";
    for (const Command& command : kCommands) {
        // Pads each name to a column of ten characters: "keygen" (6 characters) gets 4 spaces
        // before its summary.
        out << "  " << command.name << std::string(10 - command.name.size(), ' ') << command.summary << "\n";
    }
    out << "\n"
           "Options:\n"
           "  --help     show this help; 'veltrim-cli COMMAND --help' shows a command's\n"
           "  --version  show the version\n"
           "\n"
           "Exit status: 0 on success, 1 when the work fails, 2 for a usage error.\n";
}

}  // namespace

int Console::Fail(int status, std::string_view message) const {
    err << "veltrim-cli: ";
    if (!command.empty()) err << command << ": ";
    // The message may carry user-typed text, so its control bytes are escaped before it reaches
    // the terminal.
    err << WithoutControls(message) << "\n";
    // Flushed at once so that the message appears even when standard output is never flushed.
    err.Flush();
    return status;
}

int Console::Written(int status) const {
    // A failed flush turns the given status into kExitFailure with its own message, so a result
    // that did not get out never reports success.
    return out.Flush() ? status : Fail(kExitFailure, "cannot write standard output");
}

int Console::UsageError(std::string_view message) const {
    // The hint names the command's own help once a command is known, for example "veltrim-cli
    // crack --help".
    const std::string help = command.empty() ? "veltrim-cli --help" : "veltrim-cli " + std::string(command) + " --help";
    return Fail(kExitUsage, std::string(message) + " (see '" + help + "')");
}

int Run(std::span<const std::string> args, InputStream& in, OutputStream& out, OutputStream& err,
        const RunOptions& options) {
    InterruptFlag interrupt(options.interrupted);
    // The command name starts empty, so errors found before the lookup are printed without the
    // "command: " part.
    Console console{in, out, err, options, {}, &interrupt};
    if (args.empty()) return console.UsageError("no command given");
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        PrintHelp(out);
        return console.Written(kExitSuccess);
    }
    if (first == "--version") {
        out << "veltrim-cli " VELTRIM_VERSION "\n";
        return console.Written(kExitSuccess);
    }
    const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [&](const Command& c) { return c.name == first; });
    if (command == std::end(kCommands)) {
        // A first argument such as "-x" is reported as an unknown option and anything else as an
        // unknown command.
        return console.UsageError(first.starts_with("-") ? "unknown option " + Quote(first)
                                                         : "unknown command " + Quote(first));
    }
    // Set before the help check and the run, so every later message is prefixed with this
    // command's name.
    console.command = command->name;
    const std::span<const std::string> rest = args.subspan(1);
    // "--help" anywhere after the command wins over running it: "encrypt key.txt --help" only
    // prints the encrypt help.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        out << command->help;
        return console.Written(kExitSuccess);
    }
    return command->run(rest, console);
}

}  // namespace veltrim::cli
