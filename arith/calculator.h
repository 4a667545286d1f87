// The calculator's rules, shared by the window's calculator page and the
// command line's `calc`: which operands are taken, and what each operation
// shows for them.  Operands and results are written forms (most significant
// digit first), exactly as typed and shown.
#pragma once

#include <string>
#include <string_view>

#include "arith/progress.h"

namespace veltrim {

enum class CalcOperation { kSum, kDifference, kProduct, kDivision };

enum class CalcError {
    kNone,
    kNotDigits,       // an operand holds something other than the digits 0-9
    kNoDivisor,       // the divisor is empty
    kDivisionByZero,  // the divisor's value is zero ("0", "00")
    kOutOfRange,      // a difference with an empty first and a filled second operand:
                      // there is nothing to subtract from
};

struct CalcOutcome {
    CalcError error = CalcError::kNone;
    int refused_operand = 0;  // 1 or 2 with kNotDigits: the first operand found wrong
    std::string result;       // the sum, difference, product, or the quotient
    std::string remainder;    // the remainder of a division
};

// Runs one calculator operation on two typed operands.
// - Only the digits 0-9 are taken; anything else refuses the operand.
// - Sum and product keep the digit rules as they are: high zeros are carried
//   through ("05" + "1" is "06"), two empty operands sum to the empty text.
// - A difference whose first operand is the smaller by value is shown as the
//   true negative number, "-" and its digits ("3" - "5" is "-2"); a
//   difference of equal values is "0" ("05" - "5", "000" - "0").
// - A division reads its operands by value (a divisor "007" divides by 7) and
//   refuses an empty or zero divisor; quotient and remainder come from one
//   division.
// Products and divisions of millions of digits use up to `threads` threads
// (0: one per core).  With a `stop` progress, products, divisions and their
// text conversions report to it (with no count) between their pieces and
// throw Stopped once it answers that the work must stop.
CalcOutcome Calculate(CalcOperation operation, std::string_view a, std::string_view b, unsigned threads = 0,
                      Progress* stop = nullptr);

}  // namespace veltrim
