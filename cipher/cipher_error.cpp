#include "cipher/cipher_error.h"

#include "cipher/messages.h"

namespace veltrim {
namespace {

// The failing text may be any bytes of a file that is not cipher text; the
// message keeps printable ASCII and shows every other byte as '?', so that it
// is always valid text.
std::string Printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) shown += (c >= 0x20 && c <= 0x7E) ? c : '?';
    return shown;
}

}  // namespace

std::string messages::NotAnInteger(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' は整数ではありません";
    return message;
}

std::string messages::WrongKey(std::uint64_t record) {
    std::string message = "鍵がこの暗号文と合っていません（";
    message += std::to_string(record);
    message += "番目の記録を復号した値が0から255のバイトになりません）。秘密鍵と公開鍵2を確かめてください。";
    return message;
}

std::string messages::TooManyDigits(std::uint64_t record, std::size_t digits, std::size_t modulus_digits) {
    std::string message = std::to_string(record);
    message += "番目の記録は";
    message += std::to_string(digits);
    message += "桁で、公開鍵2（";
    message += std::to_string(modulus_digits);
    message += "桁）より長い数です。この鍵の暗号文ではありません。公開鍵2を確かめてください。";
    return message;
}

CipherError MakeCipherError(CipherProblem problem, std::uint64_t record, std::uint64_t offset, std::string text,
                            std::size_t digits, std::size_t modulus_digits) {
    CipherError error{problem, record, offset, std::move(text), {}};
    switch (problem) {
        case CipherProblem::kNone: break;
        case CipherProblem::kNotAnInteger: error.message = messages::NotAnInteger(Printable(error.text)); break;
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
