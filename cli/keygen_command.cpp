// `keygen`: a key pair made by the key creation core, printed as five lines
// and, when asked, saved as the key file.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/explain.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/key_files.h"
#include "cli/progress_line.h"
#include "cli/quote.h"
#include "clock/system_key_clock.h"
#include "keys/key_file.h"
#include "keys/key_pair.h"
#include "keys/key_working.h"

namespace veltrim::cli {

// Printed for help; the ranges it gives for --digits and --seed are the ones RunKeygen checks with
// ParseNumber.
const std::string_view kKeygenHelp =
    "Usage: veltrim-cli keygen [--digits P Q] [--seed S] [--key-file FILE] [--explain]\n"
    "Creates a key pair from two probable primes and prints p, q, e, n and d,\n"
    "most significant digit first, with the bit counts of e, n and d.\n"
    "\n"
    "Options:\n"
    "  --digits P Q     digit counts of the two primes, 3 to 16 each (default 16 16);\n"
    "                   a prime may come out one digit longer\n"
    "  --seed S         read the clock as S (0 to 4294967295) instead of the time, so\n"
    "                   that the same S always gives the same key\n"
    "  --key-file FILE  also save the key file (d, e and n under their Shift-JIS\n"
    "                   labels), readable by its owner only; an existing FILE is replaced\n"
    "  --explain        also write the working to standard error: the seeds, the\n"
    "                   candidates rejected and the base that proved each composite,\n"
    "                   the bases the primes passed, phi, and the extended Euclidean\n"
    "                   table that gives d\n"
    "\n"
    "Encrypt with e and n, decrypt with d and n (or give the key file to --key).\n";

namespace {

// Each option with the number of values it takes; --digits takes two values, P then Q.
constexpr OptionRule kOptions[] = {{"--digits", 2}, {"--seed", 1}, {"--key-file", 1}, {"--explain", 0}};
constexpr std::int64_t kMaxSeed = 4294967295;  // the generator's seeds are 32-bit

// Builds one output line of the form "e = digits (N bits)", where ReverseText puts the digits most
// significant first, as the help promises.
std::string BitsLine(std::string_view name, const DigitString& value, int bits) {
    return std::string(name) + " = " + ReverseText(value) + " (" + std::to_string(bits) + " bits)\n";
}

}  // namespace

int RunKeygen(std::span<const std::string> args, const Console& console) {
    std::string error;
    const std::optional<ParsedArguments> parsed = ParseArguments(args, kOptions, error);
    if (!parsed) return console.UsageError(error);
    // keygen takes no operands; the error names the first stray one.
    if (!parsed->operands.empty()) return console.UsageError("unexpected argument " + Quote(parsed->operands[0]));

    // Both primes default to the largest digit count. With --digits, values[0] sets the first
    // prime and values[1] the second, and each must lie from kMinPrimeDigits to kMaxPrimeDigits.
    int digits[2] = {kMaxPrimeDigits, kMaxPrimeDigits};
    if (parsed->Has("--digits")) {
        const auto& values = parsed->options.find("--digits")->second;
        for (int i = 0; i < 2; ++i) {
            const std::optional<std::int64_t> count = ParseNumber(values[i], kMinPrimeDigits, kMaxPrimeDigits);
            if (!count) {
                return console.UsageError("a digit count must be a whole number from " +
                                          std::to_string(kMinPrimeDigits) + " to " +
                                          std::to_string(kMaxPrimeDigits) + ", not " + Quote(values[i]));
            }
            digits[i] = static_cast<int>(*count);
        }
    }
    // seed stays empty without --seed. Whether it is present, not its value, chooses the clock
    // below, so --seed 0 still gives a repeatable key.
    std::optional<std::int64_t> seed;
    if (parsed->Has("--seed")) {
        seed = ParseNumber(parsed->Value("--seed"), 0, kMaxSeed);
        if (!seed) return console.UsageError("the seed must be a whole number from 0 to 4294967295");
    }
    const std::string key_file = parsed->Has("--key-file") ? parsed->Value("--key-file") : "";
    // The name "-" would make Destination write to standard output, so it is refused along with an
    // empty name.
    if (parsed->Has("--key-file") && (key_file.empty() || key_file == "-")) {
        return console.UsageError("the key file needs a file name");
    }

    // A key file that cannot be written is refused before the key is made.
    std::optional<Destination> file =
        key_file.empty() ? std::nullopt : OpenKeyFileTarget(key_file, console, error);
    // A named key file whose Destination came back empty means opening it failed, and error
    // already holds why.
    if (!key_file.empty() && !file) return console.Fail(kExitFailure, error);

    // Both clocks are built but only one is used: the stepping clock when a seed was given, else
    // the system clock. The cast gives the conditional a single KeyClock reference type.
    SteppingClock stepping_clock(seed.value_or(0));
    SystemKeyClock system_clock;
    KeyClock& clock = seed ? static_cast<KeyClock&>(stepping_clock) : system_clock;
    // No line is drawn: the search takes milliseconds, the wait after an
    // abandoned attempt at most a second.  It passes an interrupt on.
    ProgressLine progress(nullptr, "keygen", {}, console.interrupt);
    const bool explain = parsed->Has("--explain");
    KeyWorking working;
    // working is filled only on the --explain path; otherwise it stays default and is never
    // printed.
    const KeyCreation creation = explain ? CreateKeyPairWithWorking(digits[0], digits[1], clock, &progress, working)
                                         : CreateKeyPair(digits[0], digits[1], clock, &progress);
    // A cancel caused by the interrupt gets a short message of its own; every other status except
    // kCreated is worded by Describe.
    if (creation.status == KeyStatus::kCancelled) return console.Fail(kExitFailure, "interrupted");
    if (creation.status != KeyStatus::kCreated) return console.Fail(kExitFailure, Describe(creation.status));
    const KeyPair& key = creation.key;

    // The key file is committed before anything is printed, so a failed save returns its exit
    // status while standard output stays empty.
    if (file) {
        if (const int status = CommitKeyFile(*file, key_file, KeyFileBytes(key), console)) return status;
    }
    console.out << "p = " << ReverseText(key.p) << "\n"
                << "q = " << ReverseText(key.q) << "\n"
                << BitsLine("e", key.e, key.e_bits) << BitsLine("n", key.n, key.n_bits)
                << BitsLine("d", key.d, key.d_bits);
    // A failed flush of standard output fails the command, even though a key file may already be
    // in place.
    if (!console.out.Flush()) return console.Fail(kExitFailure, "cannot write standard output");
    // The working goes to standard error after the key, and a failed flush there does not change
    // the exit status.
    if (explain) {
        console.err << ExplainKeyCreation(working, key);
        console.err.Flush();
    }
    return kExitSuccess;
}

}  // namespace veltrim::cli
