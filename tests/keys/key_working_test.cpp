// The working kept during key creation, held to a model of the generator,
// the search and the Miller-Rabin rounds written here in 64-bit arithmetic,
// and the extended Euclidean table held to one in signed 128-bit arithmetic.
#include "keys/key_working.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/keys/primality.h"

namespace veltrim {
namespace {

using testing::FormatWide;
using testing::MulMod;
using testing::ParseWide;
using testing::PowMod;
using testing::Wide;

// Signed because the Euclidean coefficients s and t go negative; __extension__ keeps GCC's
// pedantic mode from warning on the non-standard __int128.
__extension__ typedef __int128 SignedWide;

// The generator: state * 22695477 + 1 modulo 2^32, bits 16 to 30 drawn.
struct ModelGenerator {
    std::uint32_t state = 0;
    // Seeding already takes one step, so the first Draw is two steps past the seed, and uint32
    // wraparound gives the modulo 2^32. Seed(0) sets state 1, and the first Draw makes 22695478,
    // whose bits 16 to 30 give 346.
    void Seed(std::uint32_t seed) { state = seed * 22695477u + 1; }
    int Draw() {
        state = state * 22695477u + 1;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // Rejected draws still advance the state, so the model must discard exactly as the key code
    // does to stay in step; Between(0, 9) keeps about one draw in 3277.
    int Between(int low, int high) {
        for (;;) {
            const int v = Draw();
            if (v >= low && v <= high) return v;
        }
    }
    // Digits from the units up; the units take a thrown-away draw first.
    std::uint64_t Candidate(int digits) {
        std::uint64_t value = 0, place = 1;
        for (int i = 1; i <= digits; ++i) {
            // The most significant digit is 1 to 9, so the candidate has exactly `digits` digits;
            // the units digit is redrawn until it is 1, 3, 7 or 9.
            int digit = i == digits ? Between(1, 9) : Between(0, 9);
            if (i == 1) {
                do digit = Between(0, 9);
                while (digit % 2 == 0 || digit == 5);
            }
            value += static_cast<std::uint64_t>(digit) * place;
            place *= 10;
        }
        return value;
    }
};

// Writes n - 1 as d * 2^s with d odd; passes if base^d is 1 or n - 1, or if one of the next s - 1
// squarings gives n - 1. For n = 13, base 5: 12 = 3 * 4, 5^3 mod 13 = 8, 8^2 mod 13 = 12, so it
// passes.
bool StrongProbablePrime(std::uint64_t n, std::uint64_t base) {
    std::uint64_t d = n - 1;
    int s = 0;
    while (d % 2 == 0) d /= 2, ++s;
    std::uint64_t x = PowMod(base, d, n);
    if (x == 1 || x == n - 1) return true;
    for (int r = 1; r < s; ++r) {
        x = MulMod(x, x, n);
        if (x == n - 1) return true;
    }
    return false;
}

// bases lists every base drawn for the candidate up to and including the one it failed, so its
// size is the round of rejection.
struct ModelCandidate {
    std::uint64_t value;
    std::vector<int> bases;
    bool passed;
};

// Every candidate of one search with the bases drawn for it; the last one
// passed all ten rounds.
std::vector<ModelCandidate> ModelSearch(std::uint64_t n, ModelGenerator& random) {
    std::vector<ModelCandidate> tested;
    for (;;) {
        ModelCandidate c{n, {}, true};
        for (int round = 0; round < 10 && c.passed; ++round) {
            const int base = random.Between(3, 100);
            c.bases.push_back(base);
            c.passed = StrongProbablePrime(n, static_cast<std::uint64_t>(base));
        }
        tested.push_back(c);
        if (c.passed) return tested;
        // Steps by 2 and skips values ending in 5, e.g. 133 to 137; odd starts from Candidate stay
        // odd.
        do n += 2;
        while (n % 10 == 5);
    }
}

std::string Written(const DigitString& stored) { return ReverseText(stored); }

int SmallestPrimeFactorBelow100(std::uint64_t n) {
    for (std::uint64_t f = 2; f < 100; ++f) {
        // The first divisor found is prime, since any smaller prime factor would have matched
        // earlier; n != f gives 0 for primes below 100, as does having no factor below 100.
        if (n % f == 0 && n != f) return static_cast<int>(f);  // the smallest divisor is prime
    }
    return 0;
}

void ExpectSearch(const PrimeSearchWorking& search, const std::vector<ModelCandidate>& model, std::int64_t reading,
                  std::uint32_t offset) {
    EXPECT_EQ(search.reading, reading);
    EXPECT_EQ(search.seed, static_cast<std::uint32_t>(reading) + offset);
    EXPECT_EQ(Written(search.start), std::to_string(model.front().value));
    ASSERT_EQ(search.rejected, model.size() - 1);
    std::array<std::uint64_t, 10> rounds{};
    // rounds[k] counts rejected candidates that failed in round k + 1, the size of their base
    // list.
    for (std::size_t i = 0; i + 1 < model.size(); ++i) ++rounds[model[i].bases.size() - 1];
    EXPECT_EQ(search.rejected_in_round, rounds);
    // The sample must be the earliest rejected candidates, in order.
    ASSERT_EQ(search.sample.size(), std::min<std::size_t>(model.size() - 1, PrimeSearchWorking::kSampleSize));
    for (std::size_t i = 0; i < search.sample.size(); ++i) {
        EXPECT_EQ(Written(search.sample[i].value), std::to_string(model[i].value));
        EXPECT_EQ(search.sample[i].bases, model[i].bases) << "candidate " << model[i].value;
        EXPECT_FALSE(search.sample[i].passed);
        EXPECT_EQ(search.sample[i].small_factor, SmallestPrimeFactorBelow100(model[i].value));
    }
    EXPECT_EQ(Written(search.accepted.value), std::to_string(model.back().value));
    EXPECT_EQ(search.accepted.bases, model.back().bases);
    EXPECT_EQ(search.accepted.bases.size(), 10u);
}

struct ModelRow {
    SignedWide quotient, remainder, s, t;
};

std::vector<ModelRow> ModelTable(SignedWide a, SignedWide m) {
    // Rows 0 and 1 hold m and a % m with (s, t) = (1, 0) and (0, 1), and every row keeps remainder
    // = s * m + t * (a % m). a % m must be nonzero, else the first division is by zero.
    std::vector<ModelRow> rows = {{0, m, 1, 0}, {0, a % m, 0, 1}};
    for (;;) {
        const ModelRow& x = rows[rows.size() - 2];
        const ModelRow& y = rows.back();
        const SignedWide q = x.remainder / y.remainder, r = x.remainder % y.remainder;
        // The zero remainder is never stored, so the last row holds the gcd. For 13 modulo 616 the
        // rows end at remainder 1 with s = -5 and t = 237, since -5 * 616 + 237 * 13 = 1.
        if (r == 0) return rows;
        rows.push_back({q, r, x.s - q * y.s, x.t - q * y.t});
    }
}

// A minus sign is inserted, not added with +: GCC 12 warns falsely
// (-Wrestrict) on "-" + text.
std::string WithSign(std::string text, bool negative) {
    if (negative) text.insert(text.begin(), '-');
    return text;
}

// Builds the same sign-plus-magnitude text that the checks below form from a stored sign flag and
// an unsigned magnitude.
std::string SignedText(SignedWide v) { return WithSign(FormatWide(static_cast<Wide>(v < 0 ? -v : v)), v < 0); }

void ExpectTable(const InverseTable& table, SignedWide a, SignedWide m) {
    const std::vector<ModelRow> model = ModelTable(a, m);
    ASSERT_EQ(table.rows.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const InverseTableRow& row = table.rows[i];
        EXPECT_EQ(Written(row.remainder), SignedText(model[i].remainder));
        EXPECT_EQ(WithSign(Written(row.s.magnitude), row.s.negative), SignedText(model[i].s));
        EXPECT_EQ(WithSign(Written(row.t.magnitude), row.t.negative), SignedText(model[i].t));
        // Rows 0 and 1 are seeds with no quotient; each later row derives from the two before it.
        if (i < 2) {
            EXPECT_TRUE(row.quotient.empty());
            EXPECT_EQ(row.from_rows[0], -1);
        } else {
            EXPECT_EQ(Written(row.quotient), SignedText(model[i].quotient));
            EXPECT_EQ(row.from_rows[0], static_cast<int>(i) - 2);
            EXPECT_EQ(row.from_rows[1], static_cast<int>(i) - 1);
        }
    }
}

// Seeds whose first attempt made the key, and one (found with the model)
// whose first attempt was abandoned because 13 divided phi.
TEST(KeyWorkingTest, SeededKeysMatchAModelOfTheirCreation) {
    struct Row {
        std::int64_t start;
        int digits1, digits2;
    };
    const Row rows[] = {{1000, 8, 9}, {1700000000, 8, 9}, {424242, 9, 8}, {5, 8, 8}};
    bool saw_abandoned = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.digits1 << "/" << row.digits2 << " digits at " << row.start);
        SteppingClock clock(row.start), plain_clock(row.start);
        KeyWorking working;
        const KeyCreation creation = CreateKeyPairWithWorking(row.digits1, row.digits2, clock, nullptr, working);
        ASSERT_EQ(creation.status, KeyStatus::kCreated);
        // The working changes nothing of the key.
        const KeyCreation plain = CreateKeyPair(row.digits1, row.digits2, plain_clock);
        EXPECT_EQ(plain.key.d, creation.key.d);

        ASSERT_EQ(working.attempts.size(), static_cast<std::size_t>(creation.attempts));
        for (std::size_t i = 0; i < working.attempts.size(); ++i) {
            const AttemptWorking& attempt = working.attempts[i];
            // Attempt i is expected to read second start + i.
            const std::int64_t second = row.start + static_cast<std::int64_t>(i);
            ModelGenerator random;
            random.Seed(static_cast<std::uint32_t>(second));
            // Both candidates come from one seed in turn, c1 then c2.
            const std::uint64_t c1 = random.Candidate(row.digits1), c2 = random.Candidate(row.digits2);
            EXPECT_EQ(attempt.reading, second);
            EXPECT_EQ(Written(attempt.candidate1), std::to_string(c1));
            EXPECT_EQ(Written(attempt.candidate2), std::to_string(c2));
            random.Seed(static_cast<std::uint32_t>(second + 1));
            const std::vector<ModelCandidate> p = ModelSearch(c1, random);
            random.Seed(static_cast<std::uint32_t>(second + 2));
            const std::vector<ModelCandidate> q = ModelSearch(c2, random);
            ExpectSearch(attempt.p, p, second, 1);
            ExpectSearch(attempt.q, q, second, 2);
            // 13 is prime, so it divides phi = (p - 1)(q - 1) exactly when it divides p - 1 or q -
            // 1, leaving e = 13 without an inverse.
            const bool abandoned = ((p.back().value - 1) % 13 == 0) || ((q.back().value - 1) % 13 == 0);
            EXPECT_EQ(attempt.abandoned, abandoned);
            // Every attempt but the last is abandoned, and the last never is.
            EXPECT_EQ(abandoned, i + 1 < working.attempts.size());
            saw_abandoned = saw_abandoned || abandoned;
        }
        const Wide p = ParseWide(Written(creation.key.p)), q = ParseWide(Written(creation.key.q));
        EXPECT_EQ(Written(working.n), FormatWide(p * q));
        EXPECT_EQ(Written(working.phi), FormatWide((p - 1) * (q - 1)));
        ExpectTable(working.table, 13, static_cast<SignedWide>((p - 1) * (q - 1)));
        // The table's last coefficient, brought into 0 .. phi - 1, is the key's d.
        const SignedWide phi = static_cast<SignedWide>((p - 1) * (q - 1));
        const SignedWide t = ModelTable(13, phi).back().t;
        // C++ % keeps the sign of t, so adding phi and reducing again lands in 0 .. phi - 1: for 3
        // modulo 7, t = -2 gives (-2 + 7) % 7 = 5.
        EXPECT_EQ(Written(creation.key.d), SignedText((t % phi + phi) % phi));
        EXPECT_TRUE(working.table_gives_d);
        EXPECT_EQ(Written(working.table.product_mod_m), "1");
        const Wide d = ParseWide(Written(creation.key.d));
        // For d = 237 and phi = 616, 13 * 237 - 1 = 3080 = 5 * 616.
        EXPECT_EQ(Written(working.table.product_multiple), FormatWide((13 * d - 1) / ((p - 1) * (q - 1))));
    }
    // Fails if the seeds above stop covering an abandoned attempt.
    EXPECT_TRUE(saw_abandoned) << "no row exercises an abandoned attempt";
}

// Long searches keep a count and a bounded sample: a 16-digit search that
// rejects more candidates than the sample holds.
TEST(KeyWorkingTest, LongSearchesKeepCountsAndABoundedSample) {
    bool saw_long = false;
    // Tries starts 1 to 39 and stops at the first whose searches overflow the sample; the check at
    // the end fails if none does.
    for (std::int64_t start = 1; start < 40 && !saw_long; ++start) {
        SteppingClock clock(start);
        KeyWorking working;
        ASSERT_EQ(CreateKeyPairWithWorking(16, 16, clock, nullptr, working).status, KeyStatus::kCreated);
        for (const AttemptWorking& attempt : working.attempts) {
            for (const PrimeSearchWorking* search : {&attempt.p, &attempt.q}) {
                std::uint64_t by_round = 0;
                // Each rejection falls in exactly one round, so the per-round counts sum to the
                // total.
                for (std::uint64_t count : search->rejected_in_round) by_round += count;
                EXPECT_EQ(by_round, search->rejected);
                EXPECT_LE(search->sample.size(), PrimeSearchWorking::kSampleSize);
                saw_long = saw_long || search->rejected > PrimeSearchWorking::kSampleSize;
            }
        }
    }
    EXPECT_TRUE(saw_long);
}

TEST(InverseTableTest, TablesOfSmallCases) {
    struct Row {
        std::int64_t a, m;
        const char* gcd;
        const char* inverse;  // empty when there is none
    };
    const Row rows[] = {
        {13, 616, "1", "237"},  // the worked example's d
        {13, 26, "13", ""},     // 13 divides m
        {26, 13, "13", ""},     // a multiple of m: row 0 alone
        {1, 10, "1", "1"},
        {29, 10, "1", "9"},     // a larger than m
        {3, 7, "1", "5"},       // t negative: -2 + 7
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.a << " modulo " << row.m);
        const InverseTable table = MakeInverseTable(ReverseText(std::to_string(row.a)), ReverseText(std::to_string(row.m)));
        EXPECT_EQ(Written(table.gcd), row.gcd);
        // An inverse exists exactly when the gcd is 1.
        EXPECT_EQ(table.invertible, std::string(row.inverse) != "");
        EXPECT_EQ(Written(table.inverse), row.inverse);
        // When m divides a, the model table would divide by zero; the key code's table then holds
        // row 0 alone, as for 26 modulo 13.
        if (row.a % row.m != 0) ExpectTable(table, row.a, row.m);
        else EXPECT_EQ(table.rows.size(), 1u);
    }
}

}  // namespace
}  // namespace veltrim
