// Typed keys: the exponent and the modulus as the user types them, checked
// once, before any work, by the same rules for the window and the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "arith/digit_string.h"
#include "cipher/record.h"

namespace veltrim {

enum class Direction { kEncrypt, kDecrypt };

struct KeyCheck;

// An accepted key, ready for the arithmetic.  Only CheckKey makes one, so a
// key that reaches the encryptor or decryptor has passed its rules: every
// cipher value fits a record.
class CipherKey {
public:
    const DigitString& modulus() const { return modulus_; }  // canonical, units digit first; at least 256
    const std::string& exponent_bits() const { return exponent_bits_; }  // most significant first

private:
    friend KeyCheck CheckKey(std::string_view exponent_text, std::string_view modulus_text, Direction direction);
    CipherKey(DigitString modulus, std::string exponent_bits)
        : modulus_(std::move(modulus)), exponent_bits_(std::move(exponent_bits)) {}

    DigitString modulus_;
    std::string exponent_bits_;
};

// Why a typed key is refused, in the order the checks run.
enum class KeyProblem {
    kNone,
    kEmpty,               // a box is empty (or holds only white space)
    kNotDigits,           // something other than 0-9 after trimming white space
    kModulusTooLong,      // more than kMaxModulusDigits digits: records would not fit
    kExponentTooLarge,    // more than kMaxExponentBits bits
    kModulusTooSmall,     // a modulus below kMinModulus
    kZeroExponent         // the exponent 0: every byte would give the record of 1, every record the byte 1
};

// Which typed text a refusal is about.
enum class KeyField { kExponent, kModulus };

struct KeyError {
    KeyProblem problem = KeyProblem::kNone;
    KeyField field = KeyField::kExponent;
    std::string message;  // the fixed Japanese text the window shows
};

// A cipher value is below the modulus, so a modulus of at most as many
// digits as a record holds keeps every digit group within what a length
// character can state.
inline constexpr std::size_t kMaxModulusDigits = kMaxRecordDigits;

// Encryption reduces each byte modulo the modulus: below 256 two bytes can
// give one record, and the file can never be brought back.  Decryption
// refuses such a modulus too: every value below it passes for a byte, so a
// wrong key could never be told and would give bytes of no meaning.
inline constexpr unsigned kMinModulus = 256;

// Every exponent below a 205-digit modulus (less than 2^681) passes; the
// bound caps one modular power at 1024 squarings of numbers of at most 205
// digits, so no typed key can make a single power run for long.
inline constexpr std::size_t kMaxExponentBits = 1024;

struct KeyCheck {
    std::optional<CipherKey> key;  // set when the texts are accepted
    KeyError error;                // problem kNone when accepted
};

// Checks the exponent and modulus texts as typed: surrounding white space
// (ASCII and the ideographic space) is ignored, leading zeros are read by
// value.  Both boxes are checked for emptiness before anything else.
// Both directions refuse a modulus below kMinModulus and the exponent 0:
// the file could never come back from such a cipher text, and decrypting
// with them gives bytes whatever the cipher text holds.
KeyCheck CheckKey(std::string_view exponent_text, std::string_view modulus_text, Direction direction);

// A one-line English description of a refusal, for the command line.
std::string_view EnglishText(KeyProblem problem, Direction direction);

}  // namespace veltrim
