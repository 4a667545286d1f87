// The calculator's rules on the examples a user types, written forms throughout.
#include "arith/calculator.h"

#include <gtest/gtest.h>

#include <random>

#include "arith/digit_string.h"

namespace veltrim {
namespace {

using Op = CalcOperation;

struct Row {
    Op op;
    const char* a;
    const char* b;
    const char* result;
    const char* remainder;
};

TEST(Calculator, Results) {
    const Row rows[] = {
        {Op::kSum, "123", "877", "1000", ""},
        {Op::kSum, "05", "1", "06", ""},  // high zeros carried through
        {Op::kSum, "", "", "", ""},
        {Op::kDifference, "1000", "999", "1", ""},
        {Op::kDifference, "5", "5", "0", ""},
        {Op::kDifference, "100", "1", "99", ""},
        {Op::kDifference, "42", "", "42", ""},
        {Op::kDifference, "3", "5", "-2", ""},  // the true negative difference
        {Op::kDifference, "005", "7", "-2", ""},
        {Op::kDifference, "12", "1000", "-988", ""},
        {Op::kDifference, "5", "004", "1", ""},
        {Op::kDifference, "05", "5", "0", ""},  // equal values with high zeros: 0, never the empty text
        {Op::kDifference, "000", "0", "0", ""},
        {Op::kDifference, "10", "010", "0", ""},
        {Op::kDifference, "100", "0100", "0", ""},
        {Op::kDifference, "", "", "0", ""},
        {Op::kProduct, "12", "34", "408", ""},
        {Op::kProduct, "0", "34", "0", ""},
        {Op::kDivision, "17", "5", "3", "2"},
        {Op::kDivision, "17", "9", "1", "8"},
        {Op::kDivision, "100", "7", "14", "2"},
        {Op::kDivision, "4096", "1000", "4", "96"},
        {Op::kDivision, "2048", "10", "204", "8"},
        {Op::kDivision, "1000", "10", "100", "0"},
        {Op::kDivision, "5", "7", "0", "5"},
        {Op::kDivision, "", "5", "0", ""},
        {Op::kDivision, "100", "007", "14", "2"},  // the divisor read by its value
        {Op::kDivision, "0100", "7", "14", "2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " op" + std::to_string(static_cast<int>(row.op)) + " " + row.b);
        const CalcOutcome outcome = Calculate(row.op, row.a, row.b);
        EXPECT_EQ(outcome.error, CalcError::kNone);
        EXPECT_EQ(outcome.result, row.result);
        EXPECT_EQ(outcome.remainder, row.remainder);
    }
}

// Products and divisions read and write the written forms directly; they
// give what the digit-string operations give on the turned-around texts, at
// lengths around whole limbs of nine digits, with high zeros, and on a text
// long enough to be read and written in parts by several threads, and on a
// division whose quotient and remainder are both that long.
TEST(Calculator, ProductsAndDivisionsAsTheDigitStrings) {
    std::mt19937_64 engine(testing::UnitTest::GetInstance()->random_seed());
    auto digits = [&](std::size_t n, std::size_t high_zeros) {
        std::string s(high_zeros, '0');
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + engine() % 10);
        return s;
    };
    std::vector<std::string> operands = {"", "0", "00", "1", "000123"};
    for (std::size_t n : {1, 8, 9, 10, 17, 18, 19, 27, 40}) {
        operands.push_back(digits(n, 0));
        operands.push_back(digits(n, n % 3));
    }
    auto check = [](const std::string& a, const std::string& b, unsigned threads) {
        SCOPED_TRACE(a.substr(0, 40) + " and " + b.substr(0, 40));
        const DigitString x = ReverseText(a), y = ReverseText(b);
        EXPECT_EQ(Calculate(Op::kProduct, a, b, threads).result, ReverseText(MultiplyDigits(x, y)));
        const CalcOutcome division = Calculate(Op::kDivision, a, b, threads);
        if (division.error != CalcError::kNone) return;
        const QuotientRemainder qr = DivideWithRemainder(x, y);
        EXPECT_EQ(division.result, ReverseText(qr.quotient));
        EXPECT_EQ(division.remainder, ReverseText(qr.remainder));
    };
    for (const std::string& a : operands) {
        for (const std::string& b : operands) check(a, b, 1);
    }
    const std::string long_text = digits(1'300'000, 2);
    for (unsigned threads : {1u, 2u, 3u}) check(long_text, digits(25, 1), threads);
    // A quotient and a remainder both long enough to be written in parts.
    const std::string longer_text = digits(2'600'000, 0);
    for (unsigned threads : {1u, 2u}) check(longer_text, long_text, threads);
}

TEST(Calculator, Refusals) {
    struct Refusal {
        Op op;
        const char* a;
        const char* b;
        CalcError error;
        int operand;
    };
    const Refusal rows[] = {
        {Op::kSum, "1 2", "3", CalcError::kNotDigits, 1},
        {Op::kProduct, "12", "-3", CalcError::kNotDigits, 2},
        {Op::kDifference, "x", "y", CalcError::kNotDigits, 1},
        {Op::kSum, "\xEF\xBC\x91", "1", CalcError::kNotDigits, 1},  // a full-width digit one
        {Op::kDivision, "7", "", CalcError::kNoDivisor, 0},
        {Op::kDivision, "7", "0", CalcError::kDivisionByZero, 0},
        {Op::kDivision, "7", "00", CalcError::kDivisionByZero, 0},
        {Op::kDifference, "", "5", CalcError::kOutOfRange, 0},
    };
    for (const Refusal& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        const CalcOutcome outcome = Calculate(row.op, row.a, row.b);
        EXPECT_EQ(outcome.error, row.error);
        EXPECT_EQ(outcome.refused_operand, row.operand);
        EXPECT_EQ(outcome.result, "");
    }
}

// Counts the reports it is asked for, and answers that the work must stop
// from the `stop_at`-th on (never with 0).
class CountingStop final : public Progress {
public:
    explicit CountingStop(int stop_at = 0) : stop_at_(stop_at) {}
    bool Report(std::uint64_t, std::uint64_t) override {
        ++asked;
        return stop_at_ == 0 || asked < stop_at_;
    }
    int asked = 0;

private:
    int stop_at_;
};

// A stop progress is asked between the pieces of long products and
// divisions and their conversions; answering "stop" ends the work with
// Stopped, while one that never does changes nothing.
TEST(Calculator, StopProgressEndsLongWork) {
    const std::string a(300'000, '7'), b(100'000, '3');
    for (const CalcOperation op : {CalcOperation::kProduct, CalcOperation::kDivision}) {
        SCOPED_TRACE(static_cast<int>(op));
        CountingStop never;
        const CalcOutcome whole = Calculate(op, a, b, 1, &never);
        EXPECT_EQ(whole.result, Calculate(op, a, b, 1).result);
        EXPECT_GT(never.asked, 3);  // asked more than once per conversion

        for (const int at : {1, 2, never.asked / 2}) {
            CountingStop stop(at);
            EXPECT_THROW(Calculate(op, a, b, 1, &stop), Stopped) << at;
            EXPECT_EQ(stop.asked, at);
        }
    }
}

}  // namespace
}  // namespace veltrim
