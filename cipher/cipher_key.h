// Typed keys: the exponent and the modulus as the user types them, checked
// once, before any work, by the same rules for the window and the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "arith/digit_string.h"

namespace veltrim {

enum class Direction { kEncrypt, kDecrypt };

// An accepted key, ready for the arithmetic.
struct CipherKey {
    DigitString modulus;        // canonical, units digit first; "0" leaves powers unreduced
    std::string exponent_bits;  // the exponent's bits, most significant first
};

// Why a typed key is refused, in the order the checks run.
enum class KeyProblem {
    kNone,
    kEmpty,               // a box is empty (or holds only white space)
    kNotDigits,           // something other than 0-9 after trimming white space
    kModulusTooLong,      // more than kMaxModulusDigits digits: records would not fit
    kExponentTooLarge,    // more than kMaxExponentBits bits
    kZeroModulusExponent  // modulus 0 with an exponent whose powers could pass 205 digits
};

// Which typed text a refusal is about.
enum class KeyField { kExponent, kModulus };

struct KeyError {
    KeyProblem problem = KeyProblem::kNone;
    KeyField field = KeyField::kExponent;
    std::string message;  // the fixed Japanese text the window shows
};

// A cipher value is below the modulus, so a modulus of at most 205 digits
// keeps every digit group within what a length character can state.
inline constexpr std::size_t kMaxModulusDigits = 205;

// Every exponent below a 205-digit modulus (less than 2^681) passes; the
// bound caps one modular power at 1024 squarings of numbers of at most 205
// digits, so no typed key can make a single power run for long.
inline constexpr std::size_t kMaxExponentBits = 1024;

// With modulus 0 the powers stay unreduced.  Encryption raises bytes
// (at most 255): 255^85 has 205 digits, 255^86 has 207.  Decryption raises
// digit groups of up to 205 digits, whose powers fit only for exponent 0 or 1.
inline constexpr unsigned kMaxZeroModulusExponentEncrypt = 85;
inline constexpr unsigned kMaxZeroModulusExponentDecrypt = 1;

struct KeyCheck {
    std::optional<CipherKey> key;  // set when the texts are accepted
    KeyError error;                // problem kNone when accepted
};

// Checks the exponent and modulus texts as typed: surrounding white space
// (ASCII and the ideographic space) is ignored, leading zeros are read by
// value.  Both boxes are checked for emptiness before anything else.
KeyCheck CheckKey(std::string_view exponent_text, std::string_view modulus_text, Direction direction);

// A one-line English description of a refusal, for the command line.
std::string_view EnglishText(KeyProblem problem, Direction direction);

}  // namespace veltrim
