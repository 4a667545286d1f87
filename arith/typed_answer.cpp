/*
 * Reads a typed answer into plain ASCII digits, skipping white space and turning each full-width
 * digit into its ASCII one, then compares them with the value's digits in written order. Any other
 * character ends the reading as not a number; nothing but white space keeps the default empty
 * verdict.
 */
#include "arith/typed_answer.h"

#include <string>

namespace veltrim {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
// The full-width digits are EF BC 90 to EF BC 99.
constexpr std::string_view kFullWidthLead = "\xEF\xBC";

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

AnswerCheck CheckTypedAnswer(std::string_view typed, const DigitString& value) {
    AnswerCheck check;
    std::string written;  // the digits typed, most significant first
    for (std::size_t i = 0; i < typed.size();) {
        const char c = typed[i];
        if (IsAsciiSpace(c)) {
            ++i;
        } else if (c >= '0' && c <= '9') {
            written += c;
            ++i;
        } else if (typed.substr(i).starts_with(kIdeographicSpace)) {
            i += kIdeographicSpace.size();
        } else if (typed.substr(i).starts_with(kFullWidthLead) && i + 2 < typed.size() &&
                   static_cast<unsigned char>(typed[i + 2]) >= 0x90 && static_cast<unsigned char>(typed[i + 2]) <= 0x99) {
            written += static_cast<char>('0' + (static_cast<unsigned char>(typed[i + 2]) - 0x90));
            i += 3;
        } else {
            check.verdict = AnswerVerdict::kNotANumber;
            return check;
        }
    }
    if (written.empty()) return check;  // kEmpty
    // Leading zeros go, but an all-zero answer keeps one: "000" has no other digit, so 2 of its 3
    // zeros are erased, leaving "0"; "007" becomes "7".
    const std::size_t zeros = written.find_first_not_of('0');
    written.erase(0, zeros == std::string::npos ? written.size() - 1 : zeros);

    const std::string expected = ReverseText(value);
    check.digit_count_right = written.size() == expected.size();
    while (check.leading_digits_right < written.size() && check.leading_digits_right < expected.size() &&
           written[check.leading_digits_right] == expected[check.leading_digits_right]) {
        ++check.leading_digits_right;
    }
    check.verdict = written == expected ? AnswerVerdict::kRight : AnswerVerdict::kWrong;
    return check;
}

}  // namespace veltrim
