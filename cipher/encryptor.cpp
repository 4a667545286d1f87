#include "cipher/encryptor.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace veltrim {

namespace {

// The narrowest block that holds a record of `size` bytes.
std::size_t BlockWidth(std::size_t size) {
    for (std::size_t width : {16, 32, 64, 128}) {
        if (size <= width) return width;
    }
    return 208;
}

}  // namespace

// A record holds at most as many digits as the modulus (a checked
// encryption key's modulus is not 0), plus its length character.
Encryptor::Encryptor(CipherKey key)
    : key_(std::move(key)), width_(BlockWidth(key_.modulus().size() + 1)), rows_(256 * kRowSize) {}

std::string_view Encryptor::Record(unsigned char byte) {
    char* row = rows_.data() + byte * kRowSize;
    if (size_[byte] == 0) {
        const DigitString m = ReverseText(std::to_string(byte));
        const DigitString x = PowerMod(m, key_.exponent_bits(), key_.modulus());
        // A checked key keeps every value within a length character's reach.
        assert(!x.empty() && x.size() <= kMaxRecordDigits);
        row[0] = static_cast<char>(kLengthBase + x.size());
        std::memcpy(row + 1, x.data(), x.size());
        size_[byte] = static_cast<std::uint8_t>(x.size() + 1);
        width_ = std::max(width_, BlockWidth(size_[byte]));  // should a value ever outgrow the modulus
    }
    return {row, size_[byte]};
}

template <std::size_t Width>
char* Encryptor::CopyRecords(std::string_view plain, char* out) const {
    const char* rows = rows_.data();
    const std::uint8_t* size = size_.data();
    for (char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        std::memcpy(out, rows + byte * kRowSize, Width);
        out += size[byte];
    }
    return out;
}

void Encryptor::Update(std::string_view plain, std::string& out) { Put(plain, out, out.size()); }

void Encryptor::Overwrite(std::string_view plain, std::string& out) { Put(plain, out, 0); }

void Encryptor::Put(std::string_view plain, std::string& out, std::size_t start) {
    std::size_t total = 0;
    for (char c : plain) {
        const auto byte = static_cast<unsigned char>(c);
        if (size_[byte] == 0) Record(byte);
        total += size_[byte];
    }
    // Room for the records and for the last block's overhang, cut off after;
    // only room beyond what `out` holds already is filled first.
    if (out.size() < start + total + width_) out.resize(start + total + width_);
    char* const at = out.data() + start;
    char* end = nullptr;
    switch (width_) {
        case 16: end = CopyRecords<16>(plain, at); break;
        case 32: end = CopyRecords<32>(plain, at); break;
        case 64: end = CopyRecords<64>(plain, at); break;
        case 128: end = CopyRecords<128>(plain, at); break;
        default: end = CopyRecords<kRowSize>(plain, at); break;
    }
    assert(end == at + total);
    out.resize(start + static_cast<std::size_t>(end - at));
}

}  // namespace veltrim
