// The sieve's relations as lines of text, so that a long run can keep them
// as it finds them and a later run can continue from them.
//
// A file of relations is line based: its first line names the format, its
// version and what the relations depend on, every other line is one A value
// taken or one relation.  With n = 86329148525670481518285502973273861:
//
//   veltrim-relations 1 n=86329148525670481518285502973273861 k=1 base=321 large=227102
//   a 0 35171523379123
//   r 317709554149728981 2^2 5^3 7 97 107 227 2221 2383 2393 2777 3623 3637 3823
//   r 420400035484546297 2^2 7 173 607 1709 2221 2383 2393 2777 3119 3461 / 47387
//
// The header: the number n whose relations these are (decimal), the
// multiplier k (the relations are of k n), and, for information, the size of
// the factor base and the large-prime bound of the run that wrote them.
// `a INDEX A`: the A value drawn at that index of the sieve's sequence was
// taken, so that a resumed run draws after it and never sieves A again.
// `r Y F... [/ L1 [L2]]`: a relation, y^2 - k n = F... L1 L2 exactly, the Fs
// the base primes with their exponents (p^e, e > 1), -1 for a negative
// value, and after the slash its one or two large primes (none for a full
// relation, whose value splits over the base).
//
// Nothing read is trusted: a relation is used only once its identity holds
// and all its primes are in the current factor base.  Lines end in '\n'; a
// run stopped part-way leaves at most one partial last line, which fails
// to parse and is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "arith/digit_string.h"
#include "factor/factor_base.h"
#include "factor/relation_collector.h"
#include "factor/wide.h"

namespace veltrim::factor {

inline constexpr std::string_view kRelationFormat = "veltrim-relations";
inline constexpr int kRelationFormatVersion = 1;

struct RelationHeader {
    Wide n;
    std::uint32_t multiplier = 1;
    std::uint32_t base_size = 0;
    u64 large_bound = 0;
};

std::string FormatHeader(const RelationHeader& header);
// The header of a line, or nullopt with the reason in *error.
std::optional<RelationHeader> ParseHeader(std::string_view line, std::string* error);

// Whether saved relations with `saved` as their header line can serve the
// factoring of `number`: their n divides it, and their multiplier is the
// one the sieve chooses for n.  Empty when they can, else the reason,
// naming the number they are for.
std::string CheckSavedHeader(std::string_view saved, const Wide& number);

// Appends the line of an A taken at `index`.
void FormatA(std::uint64_t index, const Wide& a, std::string& out);
// Appends the lines of a batch's relations, full and partial, the factors
// read as base primes.
void FormatBatch(const Batch& batch, const FactorBase& base, std::string& out);

// A line read back.
struct ParsedLine {
    enum class Kind { kA, kRelation } kind = Kind::kRelation;
    std::uint64_t index = 0;  // of an A
    Wide a;
    Found relation;  // its factors are in the batch that ParseLine was given
};

// Parses and checks one line (without its '\n') against k n and the base:
// an A line, or a relation whose identity holds, whose factors (as base
// indices, repeated by their exponents) are appended to `batch.factors`.
// nullopt with the reason in *error for anything else; `batch` is then as
// it was.
std::optional<ParsedLine> ParseLine(std::string_view line, const Wide& kn, const FactorBase& base, Batch& batch,
                                    std::string* error);

// Where a sieve keeps the relations it finds and reads others: those of an
// earlier run (a file for the command line, memory for the tests), or those
// other processes sieve for the same number, who share the As with it.  The
// sieve calls Begin once, reads the saved lines with NextLine, then, as it
// goes, calls Save as it hands relations in (from one thread at a time) and
// reads the lines that have come since with NextLine (from one thread).
class RelationStore {
public:
    virtual ~RelationStore() = default;
    // The sieve of the number the header line names starts (`n` its digits,
    // stored form): returns the header line saved by an earlier run, or
    // nullopt when none was, in which case `header` starts the saved lines.
    virtual std::optional<std::string> Begin(const DigitString& n, const std::string& header) = 0;
    // The next saved line after the header, without its '\n'; false at the end.
    virtual bool NextLine(std::string& line) = 0;
    // A saved line that was not used: its number (the header is line 1) and why.
    virtual void Skipped(std::uint64_t line, const std::string& reason) = 0;
    // The saved lines could not continue this sieve (another number): the
    // sieve stops.
    virtual void Refused(const std::string& reason) = 0;
    // After the saved lines: how many relations they gave.
    virtual void Resumed(std::uint64_t relations, std::uint64_t skipped) = 0;
    // New lines, each ending in '\n'.
    virtual void Save(std::string_view lines) = 0;
    // The share of the As this sieve draws: the indices `share` + i `shares`
    // from where it starts.
    virtual std::uint64_t share() const { return 0; }
    virtual std::uint64_t shares() const { return 1; }
};

// What the lines read so far held.
struct LineCounts {
    std::uint64_t lines = 0;  // after the header
    std::uint64_t relations = 0, skipped = 0;
    std::uint64_t next_index = 0;  // past the As taken
    // Whether the relations go to the collector; when not, the lines only
    // claim their As (and are still checked and counted).
    bool use_relations = true;
};

// Reads the lines `store` has for now into `collector`: the relations that
// check out, and the As taken, claimed; adds to `counts`.
void ReadLines(RelationStore& store, const Wide& kn, const FactorBase& base, Collector& collector,
               LineCounts& counts);

// Reads the saved lines of `store` into `collector`: the relations that
// check out, and the As taken, claimed; returns the index to draw As from
// (at least `first_index`), or nullopt when the store refused.  Calls Begin
// with the header of this run.  A later attempt of the sieve of the same
// number (`use_relations` false) takes only the As: the relations saved
// are those whose dependencies all split n trivially, and it gathers others.
std::optional<std::uint64_t> LoadSaved(RelationStore& store, const RelationHeader& header, const Wide& kn,
                                       const FactorBase& base, Collector& collector, std::uint64_t first_index,
                                       bool use_relations = true);

}  // namespace veltrim::factor
