/*
 * Walks the cipher text record by record from its start. Each length character gives a digit
 * count, and the record spans that count plus one byte. The first break in form decides whether
 * the file is a stray tail or not cipher text at all.
 */
#include "cipher/cipher_shape.h"

#include <algorithm>

#include "cipher/messages.h"
#include "cipher/record.h"

namespace veltrim {

CipherShape JudgeShape(std::string_view cipher, const CipherKey& key) {
    const std::size_t max_digits = std::min(kMaxRecordDigits, key.modulus().size());
    const auto starts_record = [max_digits](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > kLengthBase && byte - kLengthBase <= max_digits;
    };
    std::size_t pos = 0;
    while (pos < cipher.size()) {
        if (!starts_record(cipher[pos])) {
            // A tail needs at least one sound record before it, and no later byte that could start
            // a record.
            const bool only_tail = pos > 0 && std::none_of(cipher.begin() + std::ptrdiff_t(pos), cipher.end(), starts_record);
            return only_tail ? CipherShape::kExtraBytesAtEnd : CipherShape::kNotCipherText;
        }
        const std::size_t size = static_cast<unsigned char>(cipher[pos]) - kLengthBase + 1;
        // substr stops at the end, so a cut-off last record whose present bytes are digits is
        // still judged kSound.
        const std::string_view group = cipher.substr(pos + 1, size - 1);
        if (!std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return CipherShape::kNotCipherText;
        pos += size;
    }
    return CipherShape::kSound;
}

std::string_view DecryptionShapeLine(const CipherError& error, std::string_view cipher, const CipherKey& key) {
    if (error.problem != CipherProblem::kNotAnInteger && error.problem != CipherProblem::kCutOff) return {};
    switch (JudgeShape(cipher, key)) {
        case CipherShape::kNotCipherText: return messages::kNotCipherText;
        case CipherShape::kExtraBytesAtEnd: return messages::kExtraBytesAtEnd;
        case CipherShape::kSound: break;
    }
    return {};
}

}  // namespace veltrim
