#include "cipher/cipher.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "cipher/decryptor.h"
#include "cipher/encryptor.h"
#include "cipher/record.h"

namespace veltrim {
namespace {

// Steps between progress reports: a slice of input, or one modular power for
// a byte value or digit group not yet seen (at most about 4 ms with a
// 205-digit modulus and a 1024-bit exponent).  32 KB of plain bytes make
// about 1 MB of cipher text with a 16/16-digit key.
constexpr std::size_t kPlainSlice = 32 * 1024;
constexpr std::size_t kCipherSlice = 1024 * 1024;
constexpr std::size_t kPowersPerStep = 1;

CipherResult Cancelled() { return {{}, MakeCipherError(CipherProblem::kCancelled, 0, 0)}; }

}  // namespace

CipherResult Encrypt(std::string_view plain, const CipherKey& key, Progress* progress) {
    const std::uint64_t total = plain.size();
    Encryptor encryptor(key);

    // Count the byte values first, so that the cipher text is allocated once.
    std::array<std::uint64_t, 256> count{};
    for (std::size_t pos = 0; pos < plain.size(); pos += kCipherSlice) {
        if (!KeepGoing(progress, 0, total)) return Cancelled();
        for (char c : plain.substr(pos, kCipherSlice)) ++count[static_cast<unsigned char>(c)];
    }
    std::uint64_t size = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (count[byte] == 0) continue;
        if (!KeepGoing(progress, 0, total)) return Cancelled();
        size += count[byte] * encryptor.Record(static_cast<unsigned char>(byte)).size();
    }

    CipherResult result;
    result.bytes.reserve(size);
    for (std::size_t pos = 0; pos < plain.size(); pos += kPlainSlice) {
        if (!KeepGoing(progress, pos, total)) return Cancelled();
        encryptor.Update(plain.substr(pos, kPlainSlice), result.bytes);
    }
    if (!KeepGoing(progress, total, total)) return Cancelled();
    return result;
}

CipherResult Decrypt(std::string_view cipher, const CipherKey& key, Progress* progress) {
    const std::uint64_t total = cipher.size();
    Decryptor decryptor(key);
    CipherResult result;
    bool reserved = false;
    for (std::size_t pos = 0; pos < cipher.size();) {
        if (!KeepGoing(progress, pos, total)) return Cancelled();
        pos += decryptor.Consume(cipher.substr(pos, kCipherSlice), result.bytes, kPowersPerStep);
        if (!decryptor.error().ok()) return {{}, decryptor.error()};
        if (!reserved && pos >= kCipherSlice && pos < cipher.size()) {
            reserved = true;
            // Room for the rest at the rate of the first slice, so that the
            // plain bytes are not copied over and over as they grow.
            result.bytes.reserve(result.bytes.size() * (cipher.size() / pos + 1) + kMaxRecordSize);
        }
    }
    if (CipherError error = decryptor.Finish(); !error.ok()) return {{}, std::move(error)};
    if (!KeepGoing(progress, total, total)) return Cancelled();
    return result;
}

}  // namespace veltrim
