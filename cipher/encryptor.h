// Encryption, fed in chunks: every plain byte becomes one record.  One
// modular power per distinct byte value (at most 256 per key), computed the
// first time the value occurs; after that its record is copied.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/cipher_key.h"
#include "cipher/record.h"

namespace veltrim {

class Encryptor {
public:
    explicit Encryptor(CipherKey key);

    // The whole record (length character, then the digits of byte^e mod n,
    // units first) for one byte value.
    std::string_view Record(unsigned char byte);

    // Appends the records of `plain`, in order, to `out`.  Chunks may be cut
    // anywhere: the result depends only on the bytes fed, not on the cuts.
    void Update(std::string_view plain, std::string& out);

    // Like Update, but `out` ends up holding just the records of `plain`:
    // the bytes it holds already are written over, not cleared and filled
    // first, so that one buffer used again and again is written once a turn.
    void Overwrite(std::string_view plain, std::string& out);

private:
    // Each record is copied as a block of a fixed width, the narrowest that
    // holds this key's longest record, then the output moves on by the
    // record's own size: no branch and no call per byte.  A row has room for
    // the widest block.
    static constexpr std::size_t kRowSize = 208;
    static_assert(kRowSize >= kMaxRecordSize && kRowSize % 16 == 0);
    template <std::size_t Width>
    char* CopyRecords(std::string_view plain, char* out) const;
    // Writes the records of `plain` into `out` from `start` on and cuts it
    // after them.
    void Put(std::string_view plain, std::string& out, std::size_t start);

    CipherKey key_;
    std::size_t width_;                      // the block copied per record
    std::array<std::uint8_t, 256> size_{};  // record size in bytes; 0 until computed
    std::vector<char> rows_;                // 256 rows of kRowSize bytes
};

}  // namespace veltrim
