// Decryption, fed in chunks: each record's digit group is raised to the
// private exponent modulo the modulus, giving back one plain byte.  A record
// cut by the end of a chunk is carried to the next; Finish tells a cut-off
// last record.  One modular power per distinct digit group (GroupCache).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "cipher/cipher_error.h"
#include "cipher/cipher_key.h"
#include "cipher/group_cache.h"

namespace veltrim {

class Decryptor {
public:
    explicit Decryptor(CipherKey key);

    // Decrypts the complete records of `cipher` (after any record carried
    // from the previous chunk), appending one byte per record to `out`.
    // Returns the error that stopped decryption; after an error every later
    // call returns it again and appends nothing.  Bytes appended for records
    // before the failing one stay in `out`: a caller discards them.
    CipherError Update(std::string_view cipher, std::string& out);

    // Like Update, but returns after the record that spent the
    // `max_powers`-th new modular power (at least 1), so that a caller can
    // report progress between short steps.  Returns how many bytes of
    // `cipher` it took; feed the rest again.
    std::size_t Consume(std::string_view cipher, std::string& out, std::size_t max_powers);

    // Ends the cipher text: a carried record still short of its length
    // character's count is a cut-off cipher text.
    CipherError Finish();

    const CipherError& error() const { return error_; }

private:
    // Decrypts one complete record (length character and digit group).
    bool DecryptRecord(std::string_view record, std::string& out);
    // Decrypts the records from `pos` on whose groups are short and cached,
    // while the bytes after them allow reading a short group's words; returns
    // the offset of the first record left to DecryptRecord.
    std::size_t DecryptCached(std::string_view cipher, std::size_t pos, std::string& out);
    void Fail(CipherProblem problem, std::string text = {});

    CipherKey key_;
    GroupCache cache_;
    std::string pending_;        // the start of a record cut by a chunk's end
    std::uint64_t records_ = 0;  // records decrypted so far
    std::uint64_t offset_ = 0;   // offset of the next record's length character
    std::uint64_t powers_ = 0;   // modular powers computed so far
    CipherError error_;
};

}  // namespace veltrim
