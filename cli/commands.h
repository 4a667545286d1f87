// The commands of veltrim-cli, each a function over its own arguments (after
// the command's name), and what they share.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "arith/progress.h"
#include "cli/run.h"

namespace veltrim::cli {

// The streams and settings of one run, and the command being run.
struct Console {
    InputStream& in;
    OutputStream& out;
    OutputStream& err;
    const RunOptions& options;
    std::string_view command;  // "encrypt"; empty before a command is known
    // options.interrupted as a progress: long work is stopped through it.
    Progress* interrupt = nullptr;

    // Writes "veltrim-cli: COMMAND: message" as one line to `err` and
    // returns `status`.
    int Fail(int status, std::string_view message) const;
    // Flushes `out`: `status` when all that was written reached it, else
    // the failure "cannot write standard output".
    int Written(int status) const;
    // The same as Fail for a usage error, pointing to the command's help.
    int UsageError(std::string_view message) const;
};

struct Command {
    std::string_view name;
    std::string_view summary;  // one line for the general help
    std::string_view help;     // the whole text of `veltrim-cli NAME --help`
    int (*run)(std::span<const std::string> args, const Console& console);
};

int RunKeygen(std::span<const std::string> args, const Console& console);
int RunEncrypt(std::span<const std::string> args, const Console& console);
int RunDecrypt(std::span<const std::string> args, const Console& console);
int RunCalc(std::span<const std::string> args, const Console& console);
int RunFactor(std::span<const std::string> args, const Console& console);
int RunCrack(std::span<const std::string> args, const Console& console);

// The line that announces a factorisation of a `digits`-digit number
// expected to take a minute or more with `threads` threads (the count that
// runs), ending with `stopping` (what Ctrl-C leaves); empty for a shorter
// one.
std::string ExpectedTimeNotice(int digits, int threads, std::string_view stopping);

extern const std::string_view kKeygenHelp;
extern const std::string_view kEncryptHelp;
extern const std::string_view kDecryptHelp;
extern const std::string_view kCalcHelp;
extern const std::string_view kFactorHelp;
extern const std::string_view kCrackHelp;

}  // namespace veltrim::cli
