/*
 * Joins key files to the command line's file layer. ReadKeyFile reads at most kKeyFileLimit bytes
 * through ReadWholeFile and parses them, turning a parse error into one message that names the
 * file. Writing is split in two: OpenKeyFileTarget opens an owner-only Destination before the
 * work, and CommitKeyFile later writes to it and commits it.
 */
#include "cli/key_files.h"

#include <cstdint>

namespace veltrim::cli {
namespace {

constexpr std::uint64_t kKeyFileLimit = 64 * 1024;  // far above any key file keygen writes

}  // namespace

std::optional<KeyFileContents> ReadKeyFile(const std::string& name, std::string& error) {
    const std::optional<std::string> bytes = ReadWholeFile(name, kKeyFileLimit, error);
    if (!bytes) return std::nullopt;
    KeyFileContents contents = ParseKeyFile(*bytes);
    // A non-empty error marks a parse failure, and the parsed numbers are then not used.
    if (!contents.error.empty()) {
        error = Quoted(name, false) + " is not a key file: " + contents.error;
        return std::nullopt;
    }
    return contents;
}

std::optional<Destination> OpenKeyFileTarget(const std::string& name, const Console& console, std::string& error) {
    return Destination::Open(name, console.out, fileio::kOwnerOnlyFile, error, console.options.seams);
}

int CommitKeyFile(Destination& file, const std::string& name, const std::string& bytes, const Console& console) {
    file.Write(bytes);
    std::string error;
    // Commit gets the interrupt, so a stop asked for by now leaves a former file untouched and
    // comes back as kStopped rather than as a failure with a message.
    switch (file.Commit(error, console.interrupt)) {
        case fileio::CommitStatus::kDone: return 0;
        case fileio::CommitStatus::kStopped:
            return console.Fail(kExitFailure, "interrupted; " + Quoted(name, true) + " left as it was");
        case fileio::CommitStatus::kFailed: break;
    }
    return console.Fail(kExitFailure, error);
}

}  // namespace veltrim::cli
