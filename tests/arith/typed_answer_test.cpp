// Typed answers: white space and full-width digits are read, anything else
// is not a number, and a wrong answer says how far it was right.
#include "arith/typed_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrim {
namespace {

TEST(TypedAnswerTest, ReadingAndVerdicts) {
    const DigitString n = ReverseText("15459923528383963");
    const struct {
        std::string typed;
        AnswerVerdict verdict;
        bool digit_count_right;
        std::size_t leading_digits_right;
    } rows[] = {
        {"15459923528383963", AnswerVerdict::kRight, true, 17},
        {"  15459 92352\n83839\r\n63\t", AnswerVerdict::kRight, true, 17},   // spaces and line breaks
        {"\xEF\xBC\x91\xEF\xBC\x95" "459923528383963", AnswerVerdict::kRight, true, 17},  // full-width 1 and 5
        {"154599\xE3\x80\x80" "23528383963", AnswerVerdict::kRight, true, 17},  // an ideographic space
        {"00015459923528383963", AnswerVerdict::kRight, true, 17},  // leading zeros read by value
        {"15459923528383964", AnswerVerdict::kWrong, true, 16},
        {"25459923528383963", AnswerVerdict::kWrong, true, 0},
        {"1545992352838396", AnswerVerdict::kWrong, false, 16},  // a digit short
        {"154599235283839630", AnswerVerdict::kWrong, false, 17},
        {"", AnswerVerdict::kEmpty, false, 0},
        {" \n\xE3\x80\x80", AnswerVerdict::kEmpty, false, 0},
        {"15,459,923,528,383,963", AnswerVerdict::kNotANumber, false, 0},
        {"-15459923528383963", AnswerVerdict::kNotANumber, false, 0},
        {"1545992352838396x", AnswerVerdict::kNotANumber, false, 0},
        {"\xEF\xBC\xA1", AnswerVerdict::kNotANumber, false, 0},  // a full-width A
        {"\xEF\xBC", AnswerVerdict::kNotANumber, false, 0},      // a cut-off character
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("typed '" + row.typed + "'");
        const AnswerCheck check = CheckTypedAnswer(row.typed, n);
        EXPECT_EQ(check.verdict, row.verdict);
        EXPECT_EQ(check.digit_count_right, row.digit_count_right);
        EXPECT_EQ(check.leading_digits_right, row.leading_digits_right);
    }
}

TEST(TypedAnswerTest, ZeroIsTypedAsZeros) {
    EXPECT_EQ(CheckTypedAnswer("0", "0").verdict, AnswerVerdict::kRight);
    EXPECT_EQ(CheckTypedAnswer("000", "0").verdict, AnswerVerdict::kRight);
    EXPECT_EQ(CheckTypedAnswer("0", "1").verdict, AnswerVerdict::kWrong);
}

}  // namespace
}  // namespace veltrim
