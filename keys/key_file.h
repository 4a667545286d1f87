// The key file: three labelled lines holding d, e and n in written form,
//
//   秘密鍵＝<d> CR LF 公開鍵1＝<e> CR LF 公開鍵2＝<n>
//
// with the labels in Shift-JIS, the numbers in ASCII digits, and nothing
// after the last digit of n (no line end, no byte-order mark).  Writing the
// bytes to disk is the front end's job; as the file holds the private
// exponent, it is written readable by its owner only.
#pragma once

#include <string>
#include <string_view>

#include "arith/digit_string.h"
#include "keys/key_pair.h"

namespace veltrim {

// The exact bytes of the key file for stored numbers d, e and n.
std::string KeyFileBytes(const DigitString& d, const DigitString& e, const DigitString& n);
std::string KeyFileBytes(const KeyPair& key);

// A key file read back.  When `error` is empty, d, e and n hold the numbers
// (stored form, canonical); otherwise `error` says in one English line what is
// wrong and the numbers are empty.
struct KeyFileContents {
    DigitString d, e, n;
    std::string error;
};

// Reads the bytes of a key file.  Accepted: the three lines in their order,
// each its Shift-JIS label followed by a number of ASCII digits without high
// zeros, lines ended by CR LF or LF, the last line with or without one line
// end.  Everything else is refused: another encoding, a missing, extra or
// empty line, any other character, a number with high zeros, and a zero n.
KeyFileContents ParseKeyFile(std::string_view bytes);

}  // namespace veltrim
