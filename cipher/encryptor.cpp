#include "cipher/encryptor.h"

#include <cassert>
#include <cstring>

namespace veltrim {

Encryptor::Encryptor(CipherKey key) : key_(std::move(key)), rows_(256 * kMaxRecordSize) {}

std::string_view Encryptor::Record(unsigned char byte) {
    char* row = rows_.data() + byte * kMaxRecordSize;
    if (size_[byte] == 0) {
        const DigitString m = ReverseText(std::to_string(byte));
        const DigitString x = PowerMod(m, key_.exponent_bits(), key_.modulus());
        // A checked key keeps every value within a length character's reach.
        assert(!x.empty() && x.size() <= kMaxRecordDigits);
        row[0] = static_cast<char>(kLengthBase + x.size());
        std::memcpy(row + 1, x.data(), x.size());
        size_[byte] = static_cast<std::uint8_t>(x.size() + 1);
    }
    return {row, size_[byte]};
}

void Encryptor::Update(std::string_view plain, std::string& out) {
    // Records are appended one by one into room made beforehand, so the
    // output is written once and never zero-filled first.
    std::size_t total = 0;
    for (char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        if (size_[byte] == 0) Record(byte);
        total += size_[byte];
    }
    out.reserve(out.size() + total);
    const char* rows = rows_.data();
    for (char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        out.append(rows + byte * kMaxRecordSize, size_[byte]);
    }
}

}  // namespace veltrim
