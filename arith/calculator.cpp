#include "arith/calculator.h"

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

CalcOutcome Calculate(CalcOperation operation, std::string_view a, std::string_view b) {
    if (!HoldsOnlyDigits(a)) return Refuse(CalcError::kNotDigits, 1);
    if (!HoldsOnlyDigits(b)) return Refuse(CalcError::kNotDigits, 2);
    const DigitString x = ReverseText(a), y = ReverseText(b);
    CalcOutcome outcome;
    switch (operation) {
        case CalcOperation::kSum:
            outcome.result = ReverseText(AddDigits(x, y));
            break;
        case CalcOperation::kDifference:
            // The digit subtraction reads a digit that an empty first operand
            // does not have: such a difference is refused.
            if (a.empty() && !b.empty()) return Refuse(CalcError::kOutOfRange);
            if (ValueLess(a, b)) {
                outcome.result = '-';
                outcome.result += ReverseText(SubtractDigits(y, x));
            } else {
                // The digit subtraction gives zero as the empty text when the
                // operands differ only in high zeros ("05" - "5"); shown as 0.
                outcome.result = ReverseText(SubtractDigits(x, y));
                if (outcome.result.empty()) outcome.result = "0";
            }
            break;
        case CalcOperation::kProduct:
            outcome.result = ReverseText(MultiplyDigits(x, y));
            break;
        case CalcOperation::kDivision: {
            if (b.empty()) return Refuse(CalcError::kNoDivisor);
            if (Significant(b).empty()) return Refuse(CalcError::kDivisionByZero);
            const QuotientRemainder qr = DivideWithRemainder(x, y);
            outcome.result = ReverseText(qr.quotient);
            outcome.remainder = ReverseText(qr.remainder);
            break;
        }
    }
    return outcome;
}

}  // namespace veltrim
