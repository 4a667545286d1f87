#include "factor/factorize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrim::factor {
namespace {

// The primes of a factorisation in written form, joined by spaces.
std::string Primes(const Factorization& f) {
    std::string out;
    for (const PrimeFactor& factor : f.factors) {
        if (!out.empty()) out += ' ';
        out += ReverseText(factor.prime);
    }
    return out;
}

std::string Repeat(const std::string& prime, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        if (i != 0) out += ' ';
        out += prime;
    }
    return out;
}

struct Row {
    std::string n;
    std::string primes;
};

TEST(FactorizeTest, KnownFactorisations) {
    const Row rows[] = {
        {"0", ""},  // no prime factors, as coreutils prints them
        {"1", ""},
        {"2", "2"},
        {"4", "2 2"},
        {"97", "97"},
        {"1000000", "2 2 2 2 2 2 5 5 5 5 5 5"},
        {"561", "3 11 17"},  // Carmichael numbers
        {"41041", "7 11 13 41"},
        {"825265", "5 7 17 19 73"},
        {"600851475143", "71 839 1471 6857"},
        {"1000036000099", "1000003 1000033"},  // two primes just above the trial bound
        {"999949000866995087", "999983 999983 999983"},  // a cube of a prime
        {"4294967297", "641 6700417"},
        {"18446744073709551615", "3 5 17 257 641 65537 6700417"},  // 2^64 - 1
        {"18446744073709551617", "274177 67280421310721"},  // 2^64 + 1
        {"18446744073709551557", "18446744073709551557"},  // prime, 2^64 - 59
        {"618970019642690137449562111", "618970019642690137449562111"},  // prime, 2^89 - 1
        {"3713820117856140824697372666", "2 3 618970019642690137449562111"},
        {"2301794778964660296820687400992060921", "998244353 1000000007 2305843009213693951"},
        {"15950735949418990461010626668081971203", "3 2305843009213693951 2305843009213693951"},
        {"1329228004470541819422737893511117261783091719",
         "1000000007 2147483647 618970019642690137449562111"},
        {"8749002899132047697490008908470485461412677723572849745703082425639811996797503692894052708092215296",
         Repeat("2", 332)},  // 100 digits
        {"6455624695217271474139797930007529685824264482073058782076648391351619055042102986574113383200344578589757929"
         "93186873344",
         Repeat("2", 398)},  // 120 digits
        {"265613988875874769338781322035779626829233452653394495974574961739092490901302182994384699044001",
         Repeat("3", 200)},
    };
    for (const Row& row : rows) {
        const Factorization f = Factorize(ReverseText(row.n));
        EXPECT_EQ(f.status, FactorStatus::kFactored) << row.n;
        EXPECT_EQ(Primes(f), row.primes) << row.n;
    }
}

TEST(FactorizeTest, RecordsMethodAndCertainty) {
    // 3 by trial division, then (2^61 - 1)^2 as a perfect square; the
    // primes below 2^64 are proven.
    Factorization f = Factorize(ReverseText("15950735949418990461010626668081971203"));
    ASSERT_EQ(f.factors.size(), 3u);
    EXPECT_EQ(f.factors[0].method, FactorMethod::kTrialDivision);
    EXPECT_EQ(f.factors[1].method, FactorMethod::kPerfectPower);
    EXPECT_EQ(f.factors[2].certainty, Certainty::kProven);

    // A prime above 2^64 is a strong probable prime, found as the input.
    f = Factorize(ReverseText("618970019642690137449562111"));
    ASSERT_EQ(f.factors.size(), 1u);
    EXPECT_EQ(f.factors[0].method, FactorMethod::kPrimeInput);
    EXPECT_EQ(f.factors[0].certainty, Certainty::kProbable);

    // Up to 62 bits rho splits alone; above, the sieve, even where one
    // factor is small (2^64 + 1 = 274177 x 67280421310721).
    const std::pair<std::string, FactorMethod> splits[] = {
        {"1000036000099", FactorMethod::kRho},  // 1000003 x 1000033
        {"18446744073709551617", FactorMethod::kQuadraticSieve},
    };
    for (const auto& [written, method] : splits) {
        f = Factorize(ReverseText(written));
        ASSERT_EQ(f.factors.size(), 2u) << written;
        EXPECT_EQ(f.factors[0].method, method) << written;
        EXPECT_EQ(f.factors[1].method, method) << written;
    }
}

// The sieve's split is kept as its congruence of squares, checked here with
// the literal digit-by-digit arithmetic: x^2 = y^2 (mod n), x is neither y
// nor n - y, and the factor divides both n and x - y.
TEST(FactorizeTest, KeepsTheSievesCongruenceOfSquares) {
    const auto mod = [](const DigitString& a, const DigitString& m) { return DivideDigits(a, m, "amari"); };
    const auto canonical = [](const DigitString& a) { return WithoutHighZeros(a); };
    for (const char* written : {"18446744073709551617", "853973422267356708801755307227067758023"}) {
        SCOPED_TRACE(written);
        const Factorization f = Factorize(ReverseText(written));
        ASSERT_EQ(f.square_splits.size(), 1u);
        const SquareSplit& split = f.square_splits[0];
        EXPECT_EQ(split.n, ReverseText(written));
        EXPECT_GT(split.relations, 0u);
        EXPECT_EQ(canonical(mod(MultiplyDigits(split.x, split.x), split.n)),
                  canonical(mod(MultiplyDigits(split.y, split.y), split.n)));
        EXPECT_NE(split.x, split.y);
        EXPECT_NE(canonical(AddDigits(split.x, split.y)), split.n);
        EXPECT_EQ(canonical(mod(split.n, split.factor)), "0");
        const DigitString difference = IsLess(split.x, split.y) ? SubtractDigits(AddDigits(split.x, split.n), split.y)
                                                                : SubtractDigits(split.x, split.y);
        EXPECT_EQ(canonical(mod(difference, split.factor)), "0");
        EXPECT_TRUE(split.factor == f.factors[0].prime || split.factor == f.factors[1].prime);
    }
    EXPECT_TRUE(Factorize(ReverseText("1000036000099")).square_splits.empty());  // split by rho
}

// The methods are told as they begin: rho's short first walk only from 115
// bits, the sieve after it.
TEST(FactorizeTest, TellsEachMethodAsItBegins) {
    struct Recorder : StageObserver {
        std::vector<FactorStage> stages;
        void Begin(FactorStage stage) override { stages.push_back(stage); }
    };
    const std::pair<std::string, std::vector<FactorStage>> rows[] = {
        {"18446744073709551617", {FactorStage::kTrialDivision, FactorStage::kQuadraticSieve}},
        {"853973422267356708801755307227067758023",
         {FactorStage::kTrialDivision, FactorStage::kRho, FactorStage::kQuadraticSieve}},
    };
    for (const auto& [written, stages] : rows) {
        Recorder recorder;
        FactorOptions options;
        options.stages = &recorder;
        EXPECT_EQ(Factorize(ReverseText(written), options).factors.size(), 2u) << written;
        EXPECT_EQ(recorder.stages, stages) << written;
    }
}

TEST(FactorizeTest, RefusesWhatIsNoCanonicalNumber) {
    const std::pair<std::string, FactorStatus> rows[] = {
        {"", FactorStatus::kNotNumber},
        {"12a", FactorStatus::kNotNumber},
        {"-5", FactorStatus::kNotNumber},
        {"007", FactorStatus::kNotNumber},  // high zeros
        {"1" + std::string(120, '0'), FactorStatus::kTooLarge},  // 121 digits
    };
    for (const auto& [written, status] : rows) {
        const Factorization f = Factorize(ReverseText(written));
        EXPECT_EQ(f.status, status) << written;
        EXPECT_TRUE(f.factors.empty()) << written;
    }
}

// Stops at the first question: factoring must end as cancelled.
class StopAtOnce final : public Progress {
public:
    bool Report(std::uint64_t, std::uint64_t) override { return false; }
};

TEST(FactorizeTest, StopsWhenTheProgressSaysSo) {
    StopAtOnce stop;
    FactorOptions options;
    options.progress = &stop;
    // Two 19-digit primes: far more rho steps than one report interval.
    const Factorization f =
        Factorize(ReverseText("21000000000000000298000000000000000481"), options);
    EXPECT_EQ(f.status, FactorStatus::kCancelled);
    EXPECT_TRUE(f.factors.empty());
}

}  // namespace
}  // namespace veltrim::factor
