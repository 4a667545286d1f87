#include "arith/calculator.h"

#include <tuple>

#include "arith/decimal_text.h"
#include "arith/digit_string.h"

namespace veltrim {
namespace {

// Written form without its leading zeros; empty for zero and for the empty text.
std::string_view Significant(std::string_view written) {
    const std::size_t first = written.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : written.substr(first);
}

bool ValueLess(std::string_view a, std::string_view b) {
    const std::string_view x = Significant(a), y = Significant(b);
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

CalcOutcome Refuse(CalcError error, int operand = 0) {
    CalcOutcome outcome;
    outcome.error = error;
    outcome.refused_operand = operand;
    return outcome;
}

}  // namespace

CalcOutcome Calculate(CalcOperation operation, std::string_view a, std::string_view b, unsigned threads,
                      Progress* stop) {
    if (!HoldsOnlyDigits(a)) return Refuse(CalcError::kNotDigits, 1);
    if (!HoldsOnlyDigits(b)) return Refuse(CalcError::kNotDigits, 2);
    // One thread set for the reading, the operation and the writing; its
    // threads start with the first pass that wants them.
    arith::ThreadSet thread_set(threads);
    const arith::Threads shared{threads, &thread_set};
    CalcOutcome outcome;
    switch (operation) {
        case CalcOperation::kSum:
            outcome.result = ReverseText(AddDigits(ReverseText(a), ReverseText(b)));
            break;
        case CalcOperation::kDifference:
            // The digit subtraction reads a digit that an empty first operand
            // does not have: such a difference is refused.
            if (a.empty() && !b.empty()) return Refuse(CalcError::kOutOfRange);
            if (ValueLess(a, b)) {
                outcome.result = '-';
                outcome.result += ReverseText(SubtractDigits(ReverseText(b), ReverseText(a)));
            } else {
                // The digit subtraction gives zero as the empty text when the
                // operands differ only in high zeros ("05" - "5"); shown as 0.
                outcome.result = ReverseText(SubtractDigits(ReverseText(a), ReverseText(b)));
                // push_back, not = "0": GCC 12 warns falsely (-Wrestrict) on the assignment here.
                if (outcome.result.empty()) outcome.result.push_back('0');
            }
            break;
        case CalcOperation::kProduct:
            // MultiplyDigits's rules on the written forms: "0" times anything
            // is "0", an empty second operand gives the empty text, otherwise
            // the product has at least (length of a) + (length of b) - 1
            // digits, zero-padded.
            if (a == "0" || b == "0") {
                outcome.result = '0';
            } else if (!b.empty()) {
                outcome.result = arith::FormatWritten(arith::Multiply(arith::ParseWritten(a, shared, stop),
                                                                      arith::ParseWritten(b, shared, stop), shared, stop),
                                                      a.size() + b.size() - 1, shared, stop);
            }
            break;
        case CalcOperation::kDivision: {
            if (b.empty()) return Refuse(CalcError::kNoDivisor);
            if (Significant(b).empty()) return Refuse(CalcError::kDivisionByZero);
            // DivideWithRemainder's results on the written forms: both
            // canonical, except that an empty dividend leaves an empty remainder.
            const arith::NaturalDivision d =
                arith::DivRem(arith::ParseWritten(a, shared, stop), arith::ParseWritten(b, shared, stop), shared, stop);
            if (a.empty()) {
                outcome.result = arith::FormatWritten(d.quotient, 1, shared, stop);
            } else {
                std::tie(outcome.result, outcome.remainder) =
                    arith::FormatWrittenPair(d.quotient, 1, d.remainder, 1, shared, stop);
            }
            break;
        }
    }
    return outcome;
}

}  // namespace veltrim
