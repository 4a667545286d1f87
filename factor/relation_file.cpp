/*
 * Writes and reads the text file that lets a sieve run resume. It holds a header line with the
 * format, its version, n, the multiplier k, the base size and the large-prime bound, then 'a index
 * A' lines for the As drawn and 'r y factors / large primes' lines for relations. Reading checks
 * each relation against k n, and a line that does not hold is skipped. LoadSaved checks the saved
 * header against this run; ReadLines then feeds relations to the collector in batches, claims
 * every saved A again and moves the next A index past them.
 */
#include "factor/relation_file.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

#include "factor/factorize.h"
#include "factor/siqs.h"

namespace veltrim::factor {
namespace {

using u32 = std::uint32_t;

// Saved numbers are refused past these sizes before any arithmetic: n and
// A have at most kMaxFactorDigits digits, y = A x + B barely more than half
// of k n's, and no product formed while checking may pass 512 bits.
constexpr std::size_t kMaxNumberDigits = kMaxFactorDigits + 10;
constexpr int kMaxYBits = 250;
constexpr int kMaxProductBits = 500;
// Bounds each exponent read, so the loop that pushes one index per unit of exponent stays short.
constexpr u64 kMaxExponent = 512;
// Relations read are handed to the collector this many at a time.
constexpr std::size_t kLoadBatch = 4096;

// ParseNumber reverses the token before FromDigits, the mirror of this, so written numbers read
// back unchanged.
std::string Decimal(const Wide& value) { return ReverseText(ToDigits(value)); }

// The next token of `line` (separated by single spaces), or an empty view
// at its end; an empty token inside it (two spaces) comes back as such
// and fails every parse.
std::string_view NextToken(std::string_view& line) {
    const std::size_t end = line.find(' ');
    const std::string_view token = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return token;
}

// A decimal whole number written canonically: digits only, no high zero.
std::optional<Wide> ParseNumber(std::string_view token) {
    if (token.empty() || token.size() > kMaxNumberDigits || !HoldsOnlyDigits(token)) return std::nullopt;
    // A leading zero is refused so each number has one spelling; '0' alone still passes.
    if (token.size() > 1 && token.front() == '0') return std::nullopt;
    return FromDigits(ReverseText(token));
}

std::optional<u64> ParseWord(std::string_view token) {
    if (token.empty() || !HoldsOnlyDigits(token) || (token.size() > 1 && token.front() == '0')) return std::nullopt;
    u64 value = 0;
    // A word above 2^64 - 1 makes from_chars report an error, so it fails instead of wrapping.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

// "key=value": the value, when the key is `key`.
std::optional<std::string_view> Field(std::string_view token, std::string_view key) {
    // An empty value such as 'k=' passes here as an empty view, which ParseWord and ParseNumber
    // then refuse.
    if (token.size() <= key.size() || token.substr(0, key.size()) != key || token[key.size()] != '=') {
        return std::nullopt;
    }
    return token.substr(key.size() + 1);
}

// The index of the base prime p, or nullopt when p is not in the base.
std::optional<u32> BaseIndex(const FactorBase& base, u64 p) {
    // Checking p against the last prime first keeps the cast to u32 from truncating: 2^32 + 3
    // would otherwise match 3. The search starts at 1 because index 0 is written as -1.
    if (base.primes.size() < 2 || p > base.primes.back()) return std::nullopt;
    const auto it = std::lower_bound(base.primes.begin() + 1, base.primes.end(), static_cast<u32>(p));
    if (it == base.primes.end() || *it != p) return std::nullopt;
    return static_cast<u32>(it - base.primes.begin());
}

// product *= factor, unless it would pass kMaxProductBits.
bool MultiplyInto(Wide& product, u64 factor) {
    // A product of a b-bit and a c-bit number has at most b + c bits, so this bound never lets the
    // product pass kMaxProductBits.
    if (product.Bits() + std::bit_width(factor) > kMaxProductBits) return false;
    product = MultiplySmall(product, factor);
    return true;
}

}  // namespace

std::string FormatHeader(const RelationHeader& header) {
    // Fields go in the one order ParseHeader reads them: n, k, base, large.
    return std::string(kRelationFormat) + " " + std::to_string(kRelationFormatVersion) + " n=" + Decimal(header.n) +
           " k=" + std::to_string(header.multiplier) + " base=" + std::to_string(header.base_size) +
           " large=" + std::to_string(header.large_bound);
}

std::optional<RelationHeader> ParseHeader(std::string_view line, std::string* error) {
    if (NextToken(line) != kRelationFormat) {
        *error = "not a file of relations (its first line does not start with '" + std::string(kRelationFormat) + "')";
        return std::nullopt;
    }
    const std::string_view version = NextToken(line);
    // The version is compared as text, so '01' does not match version 1.
    if (version != std::to_string(kRelationFormatVersion)) {
        *error = "relations of format version '" + std::string(version) + "', this version reads version " +
                 std::to_string(kRelationFormatVersion);
        return std::nullopt;
    }
    RelationHeader header;
    // A "key=value" field of a whole number from 1 (0 for `large`) to `max`.
    const auto word = [&line](std::string_view key, u64 min, u64 max, u64& out) {
        const std::optional<std::string_view> value = Field(NextToken(line), key);
        const std::optional<u64> parsed = value ? ParseWord(*value) : std::nullopt;
        out = parsed.value_or(0);
        // The bounds keep k within 16 bits and base within 32, so the casts to u32 below lose
        // nothing.
        return parsed.has_value() && out >= min && out <= max;
    };
    const std::optional<std::string_view> n = Field(NextToken(line), "n");
    const std::optional<Wide> n_value = n ? ParseNumber(*n) : std::nullopt;
    u64 k = 0, size = 0, large = 0;
    // An n below 2 is refused, the fields must come in this order, and anything left on the line
    // fails the header.
    if (!n_value || n_value->Bits() < 2 || !word("k", 1, 0xFFFF, k) || !word("base", 0, 0xFFFFFFFF, size) ||
        !word("large", 0, ~u64{0}, large) || !line.empty()) {
        *error = "a damaged header line (it needs n=N k=K base=B large=L)";
        return std::nullopt;
    }
    header.n = *n_value;
    header.multiplier = static_cast<u32>(k);
    header.base_size = static_cast<u32>(size);
    header.large_bound = large;
    return header;
}

std::string CheckSavedHeader(std::string_view saved, const Wide& number) {
    std::string error;
    const std::optional<RelationHeader> header = ParseHeader(saved, &error);
    if (!header) return error;
    // The saved n must divide the number given: relations of 91 are accepted for 182, since 182
    // mod 91 = 0.
    if (!DivRem(number, header->n).second.IsZero()) {
        return "the relations of " + Decimal(header->n) + ", not of a factor of " + Decimal(number);
    }
    // k is recomputed from the saved n, so a saved multiplier other than the one SiqsMultiplier
    // now picks is refused.
    const u32 k = SiqsMultiplier(header->n);
    if (header->multiplier != k) {
        return "relations of " + std::to_string(header->multiplier) + " n, but this version sieves " +
               std::to_string(k) + " n";
    }
    return {};
}

void FormatA(std::uint64_t index, const Wide& a, std::string& out) {
    out += "a ";
    out += std::to_string(index);
    out += ' ';
    out += Decimal(a);
    out += '\n';
}

// Sorting puts index 0 first, so -1 comes before the primes, the only place ParseLine takes it.
void FormatBatch(const Batch& batch, const FactorBase& base, std::string& out) {
    std::vector<u32> factors;
    const auto format = [&](const Found& found) {
        out += "r ";
        out += Decimal(found.y);
        const std::span<const u32> span = batch.FactorsOf(found);
        factors.assign(span.begin(), span.end());
        std::sort(factors.begin(), factors.end());
        for (std::size_t i = 0; i < factors.size();) {
            // j ends the run of equal indices: sorted {0, 3, 3, 5} gives ' -1', then index 3's
            // prime with '^2', then index 5's prime alone.
            std::size_t j = i;
            while (j < factors.size() && factors[j] == factors[i]) ++j;
            if (factors[i] == 0) {
                out += " -1";
            } else {
                out += ' ';
                out += std::to_string(base.primes[factors[i]]);
                if (j - i > 1) {
                    out += '^';
                    out += std::to_string(j - i);
                }
            }
            i = j;
        }
        // The '/' is written only with a large prime after it, since ParseLine refuses a '/' with
        // none.
        if (found.large1 != 1) {
            out += " / ";
            out += std::to_string(found.large1);
            if (found.large2 != 1) {
                out += ' ';
                out += std::to_string(found.large2);
            }
        }
        out += '\n';
    };
    // Fulls first, then partials; ReadLines sorts them again by large1, so the order is not needed
    // on reading.
    for (const Found& found : batch.fulls) format(found);
    for (const Found& found : batch.partials) format(found);
}

std::optional<ParsedLine> ParseLine(std::string_view line, const Wide& kn, const FactorBase& base, Batch& batch,
                                    std::string* error) {
    const std::string_view kind = NextToken(line);
    ParsedLine parsed;
    if (kind == "a") {
        const std::optional<u64> index = ParseWord(NextToken(line));
        const std::optional<Wide> a = ParseNumber(NextToken(line));
        if (!index || !a || !line.empty()) {
            *error = "a damaged A line";
            return std::nullopt;
        }
        parsed.kind = ParsedLine::Kind::kA;
        parsed.index = *index;
        parsed.a = *a;
        return parsed;
    }
    if (kind != "r") {
        *error = kind.empty() ? "an empty line" : "neither an A nor a relation";
        return std::nullopt;
    }
    const auto fail = [&](const std::string& reason) {
        *error = reason;
        return std::nullopt;
    };
    const std::optional<Wide> y = ParseNumber(NextToken(line));
    // A y above kMaxYBits is refused before squaring it, which keeps y^2 within kMaxProductBits.
    if (!y || y->IsZero() || y->Bits() > kMaxYBits) return fail("a damaged relation (its y)");
    // This relation's factors start at begin in the shared batch.factors; every failure below goes
    // through undo, which truncates back to begin so a refused line leaves no indices behind.
    const std::size_t begin = batch.factors.size();
    const auto undo = [&](const std::string& reason) {
        batch.factors.resize(begin);
        return fail(reason);
    };
    // The value y^2 - k n, and the product of the factors read.
    const Wide square = Multiply(*y, *y);
    // y^2 below k n makes the value negative, which the relation must mark with -1.
    const bool negative = square < kn;
    const Wide value = negative ? Subtract(kn, square) : Subtract(square, kn);
    Wide product(1);
    bool minus = false;
    // last starts at index 0, the -1, so each prime index must be above the one before; a repeated
    // prime must be written p^e.
    u32 last = 0;  // the base primes ascending, each once
    std::string_view token = NextToken(line);
    if (token == "-1") {
        minus = true;
        batch.factors.push_back(0);
        token = NextToken(line);
    }
    for (; !token.empty() && token != "/"; token = NextToken(line)) {
        const std::size_t caret = token.find('^');
        const std::optional<u64> p = ParseWord(token.substr(0, caret));
        const std::optional<u64> e = caret == std::string_view::npos ? std::optional<u64>(1)
                                                                     : ParseWord(token.substr(caret + 1));
        // '^0' and an explicit '^1' are refused, so each factor has the one spelling FormatBatch
        // writes.
        if (!p || !e || *e == 0 || *e > kMaxExponent || (caret != std::string_view::npos && *e == 1)) {
            return undo("a damaged relation (factor '" + std::string(token) + "')");
        }
        const std::optional<u32> index = BaseIndex(base, *p);
        if (!index) return undo("a relation with " + std::to_string(*p) + ", which is not a prime of the factor base");
        if (*index <= last) return undo("a relation whose primes are not ascending");
        last = *index;
        // The index is pushed once per unit of exponent, as FormatBatch counts repeats: '^3'
        // pushes it three times.
        for (u64 i = 0; i < *e; ++i) {
            if (!MultiplyInto(product, *p)) return undo("a relation whose factors are too large");
            batch.factors.push_back(*index);
        }
    }
    u64 larges[2] = {1, 1};
    if (token == "/") {
        // At most two large primes follow '/'; an empty token ends them early, leaving large2 = 1.
        // A '/' with none, or a third token, fails below.
        for (u64& large : larges) {
            token = NextToken(line);
            if (token.empty()) break;
            const std::optional<u64> value = ParseWord(token);
            if (!value || *value < 2) return undo("a damaged relation (large prime '" + std::string(token) + "')");
            large = *value;
            if (!MultiplyInto(product, large)) return undo("a relation whose factors are too large");
        }
        if (larges[0] == 1 || !line.empty()) return undo("a damaged relation (its large primes)");
    }
    // The relation holds only when the product equals |y^2 - k n| and -1 marks exactly the
    // negative values; a zero value is refused.
    if (value.IsZero() || minus != negative || !(product == value)) {
        return undo("a relation that does not hold: y^2 - k n is not the product of its factors");
    }
    // The relation names its factors by their span in batch.factors, so it is valid only with that
    // batch.
    parsed.relation = {larges[0], larges[1], *y, static_cast<u32>(begin), static_cast<u32>(batch.factors.size())};
    return parsed;
}

std::optional<std::uint64_t> LoadSaved(RelationStore& store, const RelationHeader& header, const Wide& kn,
                                       const FactorBase& base, Collector& collector, std::uint64_t first_index,
                                       bool use_relations) {
    const std::optional<std::string> saved = store.Begin(ToDigits(header.n), FormatHeader(header));
    // With no saved header there is nothing to resume, and sieving starts at first_index.
    if (!saved) return first_index;
    std::string error;
    const std::optional<RelationHeader> read = ParseHeader(*saved, &error);
    // Only n and the multiplier are compared; each relation is still checked line by line against
    // this base.
    if (!read || !(read->n == header.n) || read->multiplier != header.multiplier) {
        store.Refused(!read                     ? error
                      : !(read->n == header.n) ? "the relations of " + Decimal(read->n) + ", not of " + Decimal(header.n)
                                               : "relations of " + std::to_string(read->multiplier) +
                                                     " n, but this sieve uses " + std::to_string(header.multiplier) + " n");
        // nullopt tells the caller the file was refused, apart from any index.
        return std::nullopt;
    }
    LineCounts counts;
    counts.next_index = first_index;
    counts.use_relations = use_relations;
    ReadLines(store, kn, base, collector, counts);
    store.Resumed(counts.relations, counts.skipped);
    return counts.next_index;
}

void ReadLines(RelationStore& store, const Wide& kn, const FactorBase& base, Collector& collector,
               LineCounts& counts) {
    Batch batch;
    std::string line, error;
    while (store.NextLine(line)) {
        ++counts.lines;
        const std::optional<ParsedLine> parsed = ParseLine(line, kn, base, batch, &error);
        if (!parsed) {
            // A bad line is counted and reported but does not stop the reading.
            ++counts.skipped;
            store.Skipped(counts.lines + 1, error);
            continue;
        }
        if (parsed->kind == ParsedLine::Kind::kA) {
            // Each saved A is claimed again so no thread draws it anew, and the next index moves
            // past the highest saved: indices 0 to 7 give at least 8.
            collector.ClaimA(parsed->a);
            counts.next_index = std::max(counts.next_index, parsed->index + 1);
            continue;
        }
        ++counts.relations;
        // Without use_relations, lines are still parsed and counted, and their factors dropped at
        // once so batch.factors does not grow.
        if (!counts.use_relations) {
            batch.factors.clear();
            continue;
        }
        (parsed->relation.large1 == 1 ? batch.fulls : batch.partials).push_back(parsed->relation);
        // Handed in every kLoadBatch relations to bound the batch's memory; Add empties it.
        if (batch.fulls.size() + batch.partials.size() >= kLoadBatch) collector.Add(batch);
    }
    // The last, partial batch; Add also raises done when the saved relations alone are enough.
    collector.Add(batch);
}

}  // namespace veltrim::factor
