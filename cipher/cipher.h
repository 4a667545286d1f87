// Whole-buffer encryption and decryption, for callers that hold the whole
// input in memory.  Each gives exactly what the chunked Encryptor and
// Decryptor give for the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "arith/progress.h"
#include "cipher/cipher_error.h"
#include "cipher/cipher_key.h"

namespace veltrim {

struct CipherResult {
    std::string bytes;  // the cipher text or the plain bytes; empty on error
    CipherError error;

    bool ok() const { return error.ok(); }
};

// The cipher text of `plain`.  With a `progress`, reports bytes of `plain`
// done of its size between steps of a few milliseconds, and stops with
// kCancelled when it answers false.
CipherResult Encrypt(std::string_view plain, const CipherKey& key, Progress* progress = nullptr);

// The plain bytes of `cipher`, or the error of the first record that fails.
// Progress is reported in bytes of `cipher`, as for Encrypt.
CipherResult Decrypt(std::string_view cipher, const CipherKey& key, Progress* progress = nullptr);

}  // namespace veltrim
