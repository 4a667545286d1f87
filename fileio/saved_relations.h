// The sieve's relations kept in a folder as they are found, one file of
// lines per number sieved (DIR/relations-N.txt, the format of
// factor/relation_file.h), and read back by a later run, which goes on from
// them and keeps saving there: `veltrim-cli factor --save DIR` and
// `--resume DIR`, and the window's long breaks.
//
// New lines are appended in pieces: written out at least once a second
// and flushed to the disk every ten, so that a crash loses a second of
// relations and a power loss ten at most, and leaves at worst a partial
// last line, which a resumed run skips (and ends with a line break before
// it appends).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "arith/digit_string.h"
#include "factor/relation_file.h"

namespace veltrim::fileio {

class SavedRelations : public factor::RelationStore {
public:
    using Note = std::function<void(const std::string&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Checks `folder` before any work, for the factoring of `number`
    // (stored form).  To save (`resume` false): the folder is made when
    // missing, and one that already holds saved relations is refused.  To
    // resume: the folder must exist, and each file of relations in it must
    // be of a factor of `number`.  On failure returns nullopt and sets
    // `error`.  `note` prints a line for the user (lines skipped, relations
    // resumed).
    static std::optional<SavedRelations> Open(const std::string& folder, bool resume, const DigitString& number,
                                              Note note, Clock clock, std::string& error);

    SavedRelations(SavedRelations&& other) noexcept;
    SavedRelations& operator=(SavedRelations&&) = delete;
    ~SavedRelations() override;

    std::optional<std::string> Begin(const DigitString& n, const std::string& header) override;
    bool NextLine(std::string& line) override;
    void Skipped(std::uint64_t line, const std::string& reason) override;
    void Refused(const std::string& reason) override;
    void Resumed(std::uint64_t relations, std::uint64_t skipped) override;
    void Save(std::string_view lines) override;

    // Writes out and flushes what is left.  The first failure (a write
    // error, saved relations refused), empty when there was none.
    std::string Finish();

private:
    SavedRelations(std::string folder, Note note, Clock clock);
    void WriteOut(bool sync);
    void Close();

    std::string folder_;
    Note note_;
    Clock clock_;
    std::string path_;          // the file of the number being sieved
    int read_fd_ = -1, write_fd_ = -1;
    std::string read_buffer_;   // bytes read and not yet given as lines
    bool read_end_ = false;
    bool needs_break_ = false;  // the saved file ends without a line break
    std::string pending_;       // lines not yet written
    std::chrono::steady_clock::time_point last_write_, last_sync_;
    std::uint64_t skipped_shown_ = 0;
    std::string failure_;
};

}  // namespace veltrim::fileio
