// Relations saved as lines and read back: the format, the checks on what
// is read, and a sieve stopped part-way that resumes from its lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "factor/factor_base.h"
#include "factor/relation_file.h"
#include "factor/siqs.h"
#include "factor/wide.h"

namespace veltrim::factor {
namespace {

Wide Parse(const std::string& written) { return FromDigits(ReverseText(written)); }

// A store in memory: the saved lines, and what the sieve reported.
class MemoryStore : public RelationStore {
public:
    std::optional<std::string> header;  // the saved header line, once there is one
    std::vector<std::string> lines;     // the saved lines after it
    std::size_t next = 0;
    std::vector<std::pair<std::uint64_t, std::string>> skipped;
    std::string refused;
    std::uint64_t resumed = 0;

    std::optional<std::string> Begin(const DigitString&, const std::string& line) override {
        next = 0;
        if (header) return header;
        header = line;
        return std::nullopt;
    }
    bool NextLine(std::string& line) override {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
    }
    void Skipped(std::uint64_t line, const std::string& reason) override { skipped.emplace_back(line, reason); }
    void Refused(const std::string& reason) override { refused = reason; }
    void Resumed(std::uint64_t relations, std::uint64_t) override { resumed = relations; }
    void Save(std::string_view text) override {
        std::istringstream in{std::string(text)};
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        next = lines.size();
    }
};

// Stops the work once `limit` relations are gathered.
class StopAt : public Progress {
public:
    explicit StopAt(std::uint64_t limit) : limit_(limit) {}
    bool Report(std::uint64_t done, std::uint64_t) override { return done < limit_; }

private:
    std::uint64_t limit_;
};

// 35 digits: a few hundred relations, sieved in one thread.
const Wide kP = Parse("161617962730461119"), kQ = Parse("534155653661135419");
const Wide kN = Multiply(kP, kQ);

// A sieve stopped after some relations, with its saved lines.
MemoryStore StoppedRun() {
    MemoryStore store;
    StopAt stop(60);
    EXPECT_THROW(SiqsFactor(kN, 1, &stop, 0, {}, &store), Stopped);
    return store;
}

std::size_t Count(const std::vector<std::string>& lines, char kind) {
    std::size_t count = 0;
    for (const std::string& line : lines) count += !line.empty() && line[0] == kind;
    return count;
}

// Every saved line reads back as what was saved: formatted again from what
// it parsed to, it is the same text.
TEST(RelationFileTest, SavedLinesReadBackAsSaved) {
    const MemoryStore store = StoppedRun();
    ASSERT_TRUE(store.header.has_value());
    std::string error;
    const std::optional<RelationHeader> header = ParseHeader(*store.header, &error);
    ASSERT_TRUE(header) << error;
    EXPECT_TRUE(header->n == kN);
    EXPECT_EQ(FormatHeader(*header), *store.header);
    const Wide kn = MultiplySmall(kN, header->multiplier);
    const FactorBase base = BuildFactorBase(kn, header->multiplier, header->base_size);
    ASSERT_GT(Count(store.lines, 'r'), 60u);
    ASSERT_GT(Count(store.lines, 'a'), 0u);
    for (const std::string& line : store.lines) {
        Batch batch;
        const std::optional<ParsedLine> parsed = ParseLine(line, kn, base, batch, &error);
        ASSERT_TRUE(parsed) << line << ": " << error;
        std::string again;
        if (parsed->kind == ParsedLine::Kind::kA) {
            FormatA(parsed->index, parsed->a, again);
        } else {
            (parsed->relation.large1 == 1 ? batch.fulls : batch.partials).push_back(parsed->relation);
            FormatBatch(batch, base, again);
        }
        EXPECT_EQ(again, line + "\n");
    }
}

// Resumed from its lines, the sieve finds the same factors, draws its As
// after those taken, and gathers fewer new relations than from nothing.
TEST(RelationFileTest, StoppedSieveResumesToTheSameFactors) {
    MemoryStore store = StoppedRun();
    const std::size_t saved = store.lines.size();
    std::uint64_t last_index = 0;
    for (const std::string& line : store.lines) {
        if (line[0] == 'a') last_index = std::max<std::uint64_t>(last_index, std::stoull(line.substr(2)));
    }
    const Wide d = SiqsFactor(kN, 1, nullptr, 0, {}, &store);
    EXPECT_TRUE(d == kP || d == kQ);
    EXPECT_TRUE(store.skipped.empty());
    EXPECT_EQ(store.resumed, Count(std::vector<std::string>(store.lines.begin(), store.lines.begin() + saved), 'r'));
    for (std::size_t i = saved; i < store.lines.size(); ++i) {
        if (store.lines[i][0] == 'a') {
            EXPECT_GT(std::stoull(store.lines[i].substr(2)), last_index);
        }
    }
    MemoryStore fresh;
    SiqsFactor(kN, 1, nullptr, 0, {}, &fresh);
    EXPECT_LT(Count(std::vector<std::string>(store.lines.begin() + saved, store.lines.end()), 'r'),
              Count(fresh.lines, 'r'));
    // With enough relations saved, a first attempt sieves nothing more; a
    // later one, run because the first one's dependencies all failed,
    // gathers relations of its own.
    for (const int attempt : {0, 1}) {
        MemoryStore again = fresh;
        const std::size_t before = again.lines.size();
        EXPECT_FALSE(SiqsFactor(kN, 1, nullptr, attempt, {}, &again).IsZero());
        EXPECT_EQ(again.lines.size() > before, attempt == 1);
    }
}

// Damaged and foreign lines are skipped, each reported by its number with
// its reason; the rest still serve, and the sieve still splits n.
TEST(RelationFileTest, DamagedLinesAreSkippedAndReported) {
    MemoryStore store = StoppedRun();
    std::string relation;  // a saved relation with a large prime
    for (const std::string& line : store.lines) {
        if (line[0] == 'r' && line.find(" / ") != std::string::npos) relation = line;
    }
    ASSERT_FALSE(relation.empty());
    const std::size_t y_end = relation.find(' ', 2);
    std::string other_y = relation;
    other_y[y_end - 1] = other_y[y_end - 1] == '1' ? '3' : '1';
    const struct {
        std::string line, reason;
    } damaged[] = {
        {relation.substr(0, relation.size() / 2), ""},  // a last line cut short
        {other_y, "does not hold"},
        {relation.substr(0, relation.find(" / ")), "does not hold"},  // its large prime lost
        {"r 12345 1000003", "not a prime of the factor base"},
        {"r 12345 2^0", "factor '2^0'"},
        {"r 012345 2", "its y"},
        {"r " + std::string(200, '9') + " 2", "its y"},
        {"r 12345 -1 " + std::string(30, '9'), "factor"},
        {relation + " 7 11", "large primes"},
        {"", "empty line"},
        {"veltrim-relations 1 n=15 k=1 base=1 large=1", "neither"},
        {"a 1", "A line"},
    };
    const std::size_t first = store.lines.size() + 2;  // the header is line 1
    for (const auto& row : damaged) store.lines.push_back(row.line);
    const Wide d = SiqsFactor(kN, 1, nullptr, 0, {}, &store);
    EXPECT_TRUE(d == kP || d == kQ);
    ASSERT_EQ(store.skipped.size(), std::size(damaged));
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i].line);
        EXPECT_EQ(store.skipped[i].first, first + i);
        EXPECT_NE(store.skipped[i].second.find(damaged[i].reason), std::string::npos) << store.skipped[i].second;
    }
}

// Two sieves of one number sharing the As, as the processes of an MPI run
// do: each draws only its own share, and one takes in the other's lines as
// they come, checked, and splits n with them.
class SharingStore : public MemoryStore {
public:
    SharingStore(std::uint64_t share, std::uint64_t shares) : share_(share), shares_(shares) {}
    std::vector<std::string> inbox;  // lines from the other sieve
    bool NextLine(std::string& line) override {
        if (taken_ == inbox.size()) return false;
        line = inbox[taken_++];
        return true;
    }
    std::uint64_t share() const override { return share_; }
    std::uint64_t shares() const override { return shares_; }

private:
    std::uint64_t share_, shares_;
    std::size_t taken_ = 0;
};

TEST(RelationFileTest, SievesSharingTheAsPoolTheirRelations) {
    SharingStore other(1, 2), gatherer(0, 2);
    StopAt stop(100);
    ASSERT_THROW(SiqsFactor(kN, 1, &stop, 0, {}, &other), Stopped);
    gatherer.inbox = other.lines;
    gatherer.inbox.push_back("r 12345 2");  // checked like any line read
    const Wide d = SiqsFactor(kN, 1, nullptr, 0, {}, &gatherer);
    EXPECT_TRUE(d == kP || d == kQ);
    const auto indices_are = [](const std::vector<std::string>& lines, std::uint64_t parity) {
        for (const std::string& line : lines) {
            if (line[0] == 'a' && std::stoull(line.substr(2)) % 2 != parity) return false;
        }
        return Count(lines, 'a') > 0;
    };
    EXPECT_TRUE(indices_are(other.lines, 1));
    EXPECT_TRUE(indices_are(gatherer.lines, 0));
    ASSERT_EQ(gatherer.skipped.size(), 1u);
    EXPECT_EQ(gatherer.skipped[0].first, gatherer.inbox.size() + 1);
    // The other's relations saved it sieving: it found fewer than alone.
    MemoryStore alone;
    SiqsFactor(kN, 1, nullptr, 0, {}, &alone);
    EXPECT_LT(Count(gatherer.lines, 'r'), Count(alone.lines, 'r'));
}

// Saved lines of another number, or of another multiplier or format
// version, are refused whole.
TEST(RelationFileTest, HeadersOfOtherRunsAreRefused) {
    const std::uint32_t k = SiqsMultiplier(kN);
    const std::string ours = FormatHeader({kN, k, 200, 1000});
    EXPECT_EQ(CheckSavedHeader(ours, kN), "");
    EXPECT_EQ(CheckSavedHeader(ours, MultiplySmall(kN, 7)), "");  // a factor of the number
    const struct {
        std::string header;
        Wide number;
        std::string reason;
    } rows[] = {
        {ours, Add(kN, Wide(2)), "the relations of " + ReverseText(ToDigits(kN)) + ", not of a factor of"},
        {FormatHeader({kN, k + 2, 200, 1000}), kN, "this version sieves"},
        {"veltrim-relations 2 n=15 k=1 base=1 large=1", kN, "version '2'"},
        {"veltrim-relations 1 n=15 k=1", kN, "damaged header"},
        {"r 12345 2", kN, "not a file of relations"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        EXPECT_NE(CheckSavedHeader(row.header, row.number).find(row.reason), std::string::npos)
            << CheckSavedHeader(row.header, row.number);
    }
    // At the sieve, a header of another number stops it.
    MemoryStore store;
    store.header = FormatHeader({Add(kN, Wide(2)), k, 200, 1000});
    EXPECT_THROW(SiqsFactor(kN, 1, nullptr, 0, {}, &store), Stopped);
    EXPECT_NE(store.refused.find("not of " + ReverseText(ToDigits(kN))), std::string::npos) << store.refused;
    EXPECT_TRUE(store.lines.empty());
}

}  // namespace
}  // namespace veltrim::factor
