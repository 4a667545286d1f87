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

CipherError MakeCipherError(CipherProblem problem, std::uint64_t record, std::uint64_t offset, std::string text) {
    CipherError error{problem, record, offset, std::move(text), {}};
    switch (problem) {
        case CipherProblem::kNone: break;
        case CipherProblem::kNotAnInteger: error.message = messages::NotAnInteger(Printable(error.text)); break;
        case CipherProblem::kWrongKey: error.message = messages::kWrongKey; break;
        case CipherProblem::kCutOff: error.message = messages::kCutOff; break;
        case CipherProblem::kCancelled: error.message = messages::kCancelled; break;
    }
    return error;
}

std::string_view EnglishText(CipherProblem problem) {
    switch (problem) {
        case CipherProblem::kNone: return "";
        case CipherProblem::kNotAnInteger: return "not an integer (not cipher text, or a line end added at its end)";
        case CipherProblem::kWrongKey: return "the key does not match the cipher text";
        case CipherProblem::kCutOff: return "the cipher text is cut off in its last record";
        case CipherProblem::kCancelled: return "cancelled";
    }
    return "";
}

}  // namespace veltrim
