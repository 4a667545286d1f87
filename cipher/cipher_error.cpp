#include "cipher/cipher_error.h"

#include <initializer_list>

#include "cipher/messages.h"

namespace veltrim {
namespace {

// `pattern` with %1, %2, ... replaced by the texts of `values` in turn.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string text;
    text.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            static_cast<std::size_t>(pattern[i + 1] - '1') < values.size()) {
            text += values.begin()[pattern[i + 1] - '1'];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace

// The failing text may be any bytes of a file that is not cipher text; the
// message keeps printable ASCII and shows every other byte as '?', so that it
// is always valid text.
std::string PrintableText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) shown += (c >= 0x20 && c <= 0x7E) ? c : '?';
    return shown;
}

std::string messages::NotAnInteger(std::string_view text) { return Fill(kNotAnIntegerTemplate, {std::string(text)}); }

std::string messages::WrongKey(std::uint64_t record) { return Fill(kWrongKeyTemplate, {std::to_string(record)}); }

std::string messages::TooManyDigits(std::uint64_t record, std::size_t digits, std::size_t modulus_digits) {
    return Fill(kTooManyDigitsTemplate,
                {std::to_string(record), std::to_string(digits), std::to_string(modulus_digits)});
}

CipherError MakeCipherError(CipherProblem problem, std::uint64_t record, std::uint64_t offset, std::string text,
                            std::size_t digits, std::size_t modulus_digits) {
    CipherError error{problem, record, offset, std::move(text), digits, modulus_digits, {}};
    switch (problem) {
        case CipherProblem::kNone: break;
        case CipherProblem::kNotAnInteger: error.message = messages::NotAnInteger(PrintableText(error.text)); break;
        case CipherProblem::kTooManyDigits:
            error.message = messages::TooManyDigits(record, digits, modulus_digits);
            break;
        case CipherProblem::kWrongKey: error.message = messages::WrongKey(record); break;
        case CipherProblem::kWrongKeyNoInteger:
            // The key is named first: the number in the conversion's message
            // is a decrypted value, not anything the user typed or the file holds.
            error.message = messages::WrongKey(record) + "\n" + messages::NotAnInteger(error.text);
            break;
        case CipherProblem::kCutOff: error.message = messages::kCutOff; break;
        case CipherProblem::kCancelled: error.message = messages::kCancelled; break;
    }
    return error;
}

std::string_view EnglishText(CipherProblem problem) {
    switch (problem) {
        case CipherProblem::kNone: return "";
        case CipherProblem::kNotAnInteger: return "not an integer (not cipher text, or a line end added at its end)";
        case CipherProblem::kTooManyDigits:
            return "more digits than the modulus has: not cipher text made with this key (check the modulus)";
        case CipherProblem::kWrongKey:
        case CipherProblem::kWrongKeyNoInteger: return "the key does not match this cipher text (a decrypted value is not a byte)";
        case CipherProblem::kCutOff: return "the cipher text is cut off in its last record";
        case CipherProblem::kCancelled: return "cancelled";
    }
    return "";
}

}  // namespace veltrim
