// Key files on the command line: reading one named with --key, and writing
// one named with --key-file (keygen and crack write the same bytes).
#pragma once

#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/files.h"
#include "keys/key_file.h"

namespace veltrim::cli {

// The numbers of the key file `name`.  On failure returns nullopt and sets
// `error`: the file cannot be read, or it "is not a key file" and why.
std::optional<KeyFileContents> ReadKeyFile(const std::string& name, std::string& error);

// Opens the key file target `name` (readable by its owner only) before the
// work, so that a target that cannot be written is refused at once.  Returns
// nullopt and sets `error` when it cannot be written.
std::optional<Destination> OpenKeyFileTarget(const std::string& name, const Console& console, std::string& error);

// Writes `bytes` to the key file opened by OpenKeyFileTarget and puts it in
// place.  Returns 0, or the failure's exit status after its message (an
// interrupt leaves a former file as it was).
int CommitKeyFile(Destination& file, const std::string& name, const std::string& bytes, const Console& console);

}  // namespace veltrim::cli
