// Whether a file that failed to decrypt looks like cipher text at all.  A
// record's length character can only state a digit count from 1 to the
// modulus's digit count (a cipher value is below the modulus), and its digit
// group holds digits only.  A file whose records break these rules was most
// likely never cipher text (a plain text, a binary file); a file whose
// records are sound up to a tail of bytes that cannot begin a record has
// something added at its end (a line end, say).
#pragma once

#include <string>
#include <string_view>

#include "cipher/cipher_error.h"
#include "cipher/cipher_key.h"

namespace veltrim {

enum class CipherShape {
    kSound,            // every record that is there could be cipher text under the key
    kNotCipherText,    // a length character out of range or a digit group with a non-digit
    kExtraBytesAtEnd,  // sound records, then only bytes that cannot start a record
};

CipherShape JudgeShape(std::string_view cipher, const CipherKey& key);

// The line that goes first in the window's text for a decryption of the whole
// `cipher` that failed with `error`: for a failure on a record's form, what the
// file looks like (messages::kNotCipherText or kExtraBytesAtEnd); otherwise
// empty.
std::string_view DecryptionShapeLine(const CipherError& error, std::string_view cipher, const CipherKey& key);

}  // namespace veltrim
