// `encrypt` and `decrypt`: a file streamed through the cipher core in pieces,
// into a file renamed into place only when the whole of it is done.  The key
// rules, the records and the errors are the core's; this file reads, writes
// and reports.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "arith/digit_string.h"
#include "cipher/cipher_key.h"
#include "cipher/cipher_working.h"
#include "cipher/decryptor.h"
#include "cipher/encryptor.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/explain.h"
#include "cli/files.h"
#include "cli/key_files.h"
#include "cli/progress_line.h"
#include "cli/quote.h"
#include "keys/key_file.h"

namespace veltrim::cli {

const std::string_view kEncryptHelp =
    "Usage: veltrim-cli encrypt (-e E -n N | --key FILE) [-o OUT] [--explain [--records K]] [IN]\n"
    "Encrypts IN byte by byte into cipher text with the public key (e, n).\n"
    "\n"
    "  -e E        the public exponent (13 for keys made by keygen)\n"
    "  -n N        the modulus\n"
    "  --key FILE  take e and n from a key file written by keygen\n"
    "  -o OUT      write to OUT (when absent or '-': standard output); a file OUT\n"
    "              is replaced only once the whole cipher text is written, and\n"
    "              keeps its mode; a device or FIFO is written directly\n"
    "  --explain   also write the working of the first records to standard error:\n"
    "              each byte m, the steps of m^e mod n, and the record in the file\n"
    "  --records K\n"
    "              explain the first K records (1 to 1000; default 8)\n"
    "  IN          the file to encrypt (when absent or '-': standard input)\n";

const std::string_view kDecryptHelp =
    "Usage: veltrim-cli decrypt (-d D -n N | --key FILE) [-o OUT] [--explain [--records K]] [IN]\n"
    "Decrypts cipher text back to the exact bytes with the private key (d, n).\n"
    "\n"
    "  -d D        the private exponent\n"
    "  -n N        the modulus\n"
    "  --key FILE  take d and n from a key file written by keygen\n"
    "  -o OUT      write to OUT (when absent or '-': standard output); a file OUT\n"
    "              is replaced only once the whole cipher text has decrypted, and\n"
    "              keeps its mode (a new one is readable by its owner only); a\n"
    "              device or FIFO is written directly\n"
    "  --explain   also write the working of the first records to standard error:\n"
    "              each record, the steps of c^d mod n, and the byte it gives\n"
    "  --records K\n"
    "              explain the first K records (1 to 1000; default 8)\n"
    "  IN          the cipher text (when absent or '-': standard input)\n";

namespace {

// Memory stays bounded: cipher text is read, and made, a few megabytes at a
// time.  Pieces this large keep the system calls few, and each one written
// while the next is made.
constexpr std::size_t kCipherPiece = 2 << 20;
constexpr std::size_t kPowersPerStep = 16;  // decryption reports between short steps
constexpr std::int64_t kDefaultExplained = 8;
constexpr std::int64_t kMaxExplained = 1000;

// An interrupt says so, whatever else it cut short (a blocking open of a
// FIFO, a read): nothing was written.
std::string Interrupted(const std::string& output) {
    return output == "-" ? "interrupted" : "interrupted; " + Quoted(output, true) + " left as it was";
}
std::string Interrupted(const Destination& destination) { return Interrupted(destination.name()); }

bool Stopped(const Console& console) { return !KeepGoing(console.interrupt, 0, 0); }

// What one run of encrypt or decrypt works with, once its arguments are read.
struct Job {
    std::optional<CipherKey> key;
    std::optional<Source> source;
    std::optional<Destination> destination;
    std::size_t explained = 0;  // the records --explain shows; 0 without it
    std::string head;            // the start of the input, kept for them
};

// Keeps the start of the input that the explained records come from: the
// first `wanted` bytes.
void KeepHead(Job& job, std::string_view piece, std::size_t wanted) {
    if (job.head.size() < wanted) job.head.append(piece.substr(0, std::min(piece.size(), wanted - job.head.size())));
}

// The record numbers --explain shows.
std::vector<std::uint64_t> Explained(const Job& job) {
    std::vector<std::uint64_t> indices(job.explained);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return indices;
}

// Reads the arguments, the key and the files.  Returns the exit status of a
// failure, or nullopt with `job` ready.
std::optional<int> Prepare(std::span<const std::string> args, const Console& console, Direction direction, Job& job) {
    const std::string_view exponent = direction == Direction::kEncrypt ? "-e" : "-d";
    const OptionRule options[] = {{exponent, 1}, {"-n", 1}, {"--key", 1}, {"-o", 1}, {"--explain", 0}, {"--records", 1}};
    std::string error;
    const std::optional<ParsedArguments> parsed = ParseArguments(args, options, error);
    if (!parsed) return console.UsageError(error);
    if (parsed->operands.size() > 1) return console.UsageError("unexpected argument " + Quote(parsed->operands[1]));
    const bool typed = parsed->Has(exponent) || parsed->Has("-n");
    if (typed && parsed->Has("--key")) {
        return console.UsageError("give the key either as " + std::string(exponent) + " and -n or as --key, not both");
    }
    if (!typed && !parsed->Has("--key")) {
        return console.UsageError("the key is missing: give " + std::string(exponent) + " and -n, or --key");
    }
    if (typed && !(parsed->Has(exponent) && parsed->Has("-n"))) {
        return console.UsageError(std::string(exponent) + " and -n go together");
    }

    if (parsed->Has("--records") && !parsed->Has("--explain")) return console.UsageError("--records goes with --explain");
    if (parsed->Has("--explain")) {
        const std::optional<std::int64_t> count =
            parsed->Has("--records") ? ParseNumber(parsed->Value("--records"), 1, kMaxExplained) : kDefaultExplained;
        if (!count) return console.UsageError("the record count must be a whole number from 1 to 1000");
        job.explained = static_cast<std::size_t>(*count);
    }

    const std::string output = parsed->Has("-o") ? parsed->Value("-o") : "-";
    KeyCheck check;
    std::string where;  // which argument a refused key came from
    if (typed) {
        check = CheckKey(parsed->Value(exponent), parsed->Value("-n"), direction);
        where = check.error.field == KeyField::kModulus ? "-n" : std::string(exponent);
    } else {
        const std::string& name = parsed->Value("--key");
        const std::optional<KeyFileContents> contents = ReadKeyFile(name, error);
        if (!contents) return console.Fail(kExitFailure, Stopped(console) ? Interrupted(output) : error);
        const DigitString& power = direction == Direction::kEncrypt ? contents->e : contents->d;
        check = CheckKey(ReverseText(power), ReverseText(contents->n), direction);
        where = "key file " + Quoted(name, false);
    }
    if (!check.key) {
        return console.Fail(kExitFailure, "the key is refused (" + where + "): " +
                                              std::string(EnglishText(check.error.problem, direction)));
    }
    job.key.emplace(std::move(*check.key));

    std::optional<Source> source = Source::Open(parsed->operands.empty() ? "-" : parsed->operands[0], console.in,
                                                error, console.interrupt);
    if (!source) return console.Fail(kExitFailure, Stopped(console) ? Interrupted(output) : error);
    job.source.emplace(std::move(*source));
    // Decrypted bytes are what the sender protected: a new file is for its
    // owner only.  Cipher text is made to be passed on.
    const fileio::FileModes modes = direction == Direction::kEncrypt ? fileio::kOrdinaryFile : fileio::kPrivateFile;
    std::optional<Destination> destination =
        Destination::Open(output, console.out, modes, error, console.options.seams);
    if (!destination) return console.Fail(kExitFailure, Stopped(console) ? Interrupted(output) : error);
    job.destination.emplace(std::move(*destination));
    return std::nullopt;
}

ProgressLine MakeProgress(const Console& console) {
    return ProgressLine(console.options.err_is_terminal ? &console.err : nullptr, std::string(console.command),
                        [] { return std::chrono::steady_clock::now(); }, console.interrupt);
}

// The end of a run that stopped early: the line erased, nothing renamed into
// place (the destination's temporary file goes with it).
int Stop(const Console& console, ProgressLine& progress, std::string_view message) {
    progress.Finish();
    return console.Fail(kExitFailure, message);
}

// The end of the input.  An interrupt may have ended it (a producer killed
// by the same Ctrl-C, a read cut short), so the stop is looked at once more
// here and again right before the rename; the line stays while the file is
// flushed to disk, which can take a while.
int Complete(const Console& console, ProgressLine& progress, Destination& destination, std::uint64_t done,
             std::uint64_t total) {
    if (!progress.Report(done, total)) return Stop(console, progress, Interrupted(destination));
    std::string error;
    const fileio::CommitStatus status = destination.Commit(error, console.interrupt);
    progress.Finish();
    switch (status) {
        case fileio::CommitStatus::kDone: return kExitSuccess;
        case fileio::CommitStatus::kStopped: return console.Fail(kExitFailure, Interrupted(destination));
        case fileio::CommitStatus::kFailed: break;
    }
    return console.Fail(kExitFailure, error);
}

}  // namespace

int RunEncrypt(std::span<const std::string> args, const Console& console) {
    Job job;
    if (const std::optional<int> status = Prepare(args, console, Direction::kEncrypt, job)) return *status;
    Source& source = *job.source;
    Destination& destination = *job.destination;
    // As many plain bytes as make about one piece of cipher text at the
    // longest record this key can give.
    const std::size_t plain_piece = std::max<std::size_t>(kCipherPiece / (job.key->modulus().size() + 1), 4096);
    const CipherKey key = *job.key;
    Encryptor encryptor(std::move(*job.key));
    ProgressLine progress = MakeProgress(console);
    std::string plain(plain_piece, '\0'), cipher, error;
    std::uint64_t done = 0;
    if (!progress.Report(0, source.size())) return Stop(console, progress, Interrupted(destination));
    while (!destination.failed()) {  // a failed write is reported by Complete
        const std::optional<std::size_t> got = source.Read(plain, error);
        if (!got) return Stop(console, progress, error);
        if (*got == 0) break;
        if (job.explained != 0) KeepHead(job, std::string_view(plain).substr(0, *got), job.explained);
        encryptor.Overwrite(std::string_view(plain).substr(0, *got), cipher);
        destination.Give(cipher);  // `cipher` comes back as a written piece to write over
        done += *got;
        if (!progress.Report(done, source.size())) return Stop(console, progress, Interrupted(destination));
    }
    const int status = Complete(console, progress, destination, done, source.size());
    if (status == kExitSuccess && job.explained != 0) {
        console.err << ExplainCipher(WorkEncryption(key, job.head, Explained(job)), true);
        console.err.Flush();
    }
    return status;
}

int RunDecrypt(std::span<const std::string> args, const Console& console) {
    Job job;
    if (const std::optional<int> status = Prepare(args, console, Direction::kDecrypt, job)) return *status;
    Source& source = *job.source;
    Destination& destination = *job.destination;
    const CipherKey key = *job.key;
    Decryptor decryptor(std::move(*job.key));
    ProgressLine progress = MakeProgress(console);
    std::string cipher(kCipherPiece, '\0'), plain, error;
    std::uint64_t done = 0;
    const auto failed = [&](const CipherError& e) {
        std::string message = e.message;  // the window's lines, on one line here
        std::replace(message.begin(), message.end(), '\n', ' ');
        return Quoted(source.name(), false) + ": record " + std::to_string(e.record) + " at byte offset " +
               std::to_string(e.offset) + ": " + std::string(EnglishText(e.problem)) + " (" + message + ")";
    };
    if (!progress.Report(0, source.size())) return Stop(console, progress, Interrupted(destination));
    while (!destination.failed()) {
        // What is there, not a full piece: from a pipe, the records are
        // decrypted while the writer makes the next ones.
        const std::optional<std::size_t> got = source.ReadSome(cipher, error);
        if (!got) return Stop(console, progress, error);
        if (*got == 0) break;
        // Short steps, so that progress and an interrupt are seen promptly
        // even where every record costs a modular power.
        std::string_view rest = std::string_view(cipher).substr(0, *got);
        if (job.explained != 0) KeepHead(job, rest, job.explained * kMaxRecordSize);
        while (!rest.empty()) {
            const std::size_t taken = decryptor.Consume(rest, plain, kPowersPerStep);
            // The bytes of the records before a failing one still go out:
            // standard output is streamed, and a file named with -o is not
            // renamed into place anyway.
            destination.Write(plain);
            plain.clear();
            if (!decryptor.error().ok()) return Stop(console, progress, failed(decryptor.error()));
            rest.remove_prefix(taken);
            done += taken;
            if (!progress.Report(done, source.size())) return Stop(console, progress, Interrupted(destination));
        }
    }
    // An interrupt may have ended the input in the middle of a record: the
    // stop is what happened, not a cut-off cipher text.
    if (Stopped(console)) return Stop(console, progress, Interrupted(destination));
    // After a failed write the input was left unread: the write is the error.
    const CipherError end = decryptor.Finish();
    if (!end.ok() && !destination.failed()) return Stop(console, progress, failed(end));
    const int status = Complete(console, progress, destination, done, source.size());
    if (status == kExitSuccess && job.explained != 0) {
        console.err << ExplainCipher(WorkDecryption(key, job.head, Explained(job)), false);
        console.err.Flush();
    }
    return status;
}

}  // namespace veltrim::cli
