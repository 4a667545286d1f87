// A number typed as the answer to a question (practice: "what is n?"),
// checked against the value.  Long numbers are typed with spaces and line
// breaks to keep the place, and on Japanese input methods in full-width
// digits, so the reading is lenient about those and about nothing else.
#pragma once

#include <cstddef>
#include <string_view>

#include "arith/digit_string.h"

namespace veltrim {

enum class AnswerVerdict {
    kRight,
    kWrong,
    kEmpty,       // nothing but white space
    kNotANumber,  // a character that is neither a digit nor white space
};

struct AnswerCheck {
    AnswerVerdict verdict = AnswerVerdict::kEmpty;
    // For a number: whether it has as many digits as the value, and how many
    // of its digits, from the most significant on, agree with the value's
    // before the first that does not (all of them when right).
    bool digit_count_right = false;
    std::size_t leading_digits_right = 0;
};

// Reads `typed` (UTF-8, most significant digit first) and compares it with
// `value` (a canonical stored form).  White space anywhere is left out:
// ASCII spaces, tabs and line breaks, and the ideographic space U+3000.
// The full-width digits U+FF10 to U+FF19 are digits.  Leading zeros are read
// by value, as the key boxes read them.
AnswerCheck CheckTypedAnswer(std::string_view typed, const DigitString& value);

}  // namespace veltrim
