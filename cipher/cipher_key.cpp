/*
 * Checks the typed exponent and modulus and builds a CipherKey only when every rule passes. Both
 * texts are trimmed, then tested in a fixed order: emptiness, digits, modulus length, exponent
 * size, modulus floor, zero exponent. The first rule that fails decides the refusal. An accepted
 * key holds the modulus units digit first and the exponent as bits, most significant first.
 */
#include "cipher/cipher_key.h"

#include "cipher/messages.h"

namespace veltrim {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Each pass strips one ASCII white-space byte or one kIdeographicSpace, so runs that mix the two
// are removed from both ends. A text of only white space becomes empty and is refused as kEmpty.
std::string_view Trim(std::string_view s) {
    for (;;) {
        if (!s.empty() && IsAsciiSpace(s.front())) {
            s.remove_prefix(1);
        } else if (s.starts_with(kIdeographicSpace)) {
            s.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!s.empty() && IsAsciiSpace(s.back())) {
            s.remove_suffix(1);
        } else if (s.ends_with(kIdeographicSpace)) {
            s.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return s;
}

// The written number without its leading zeros; "0" for zero.
std::string_view WithoutLeadingZeros(std::string_view s) {
    const std::size_t first = s.find_first_not_of('0');
    // For "000300" this gives "300", and for "000" it gives "0". Sizes are then counts of value
    // digits, and a zero exponent compares equal to "0".
    return first == std::string_view::npos ? std::string_view("0") : s.substr(first);
}

// 2^1024 has 309 digits, so a 309-digit exponent needs its bits counted and
// a longer one never fits.
constexpr std::size_t kMaxExponentDigits = 309;

KeyCheck Refuse(KeyProblem problem, KeyField field, std::string_view message) {
    return {std::nullopt, {problem, field, std::string(message)}};
}

}  // namespace

KeyCheck CheckKey(std::string_view exponent_text, std::string_view modulus_text, Direction direction) {
    const std::string_view exponent = Trim(exponent_text);
    const std::string_view modulus = Trim(modulus_text);
    if (exponent.empty()) return Refuse(KeyProblem::kEmpty, KeyField::kExponent, messages::kEnterKey);
    if (modulus.empty()) return Refuse(KeyProblem::kEmpty, KeyField::kModulus, messages::kEnterKey);
    if (!HoldsOnlyDigits(exponent)) return Refuse(KeyProblem::kNotDigits, KeyField::kExponent, messages::kKeyNotDigits);
    if (!HoldsOnlyDigits(modulus)) return Refuse(KeyProblem::kNotDigits, KeyField::kModulus, messages::kKeyNotDigits);

    const std::string_view n = WithoutLeadingZeros(modulus);
    if (n.size() > kMaxModulusDigits) {
        return Refuse(KeyProblem::kModulusTooLong, KeyField::kModulus, messages::kModulusTooLong);
    }
    const std::string_view e = WithoutLeadingZeros(exponent);
    const std::string_view too_large =
        direction == Direction::kEncrypt ? messages::kPublicKey1TooLarge : messages::kPrivateKeyTooLarge;
    if (e.size() > kMaxExponentDigits) return Refuse(KeyProblem::kExponentTooLarge, KeyField::kExponent, too_large);
    // e is reversed to units-first order for ToBinary. The result is reversed again into the
    // most-significant-first order that exponent_bits() documents. A 309-digit exponent may pass
    // or fail only here.
    std::string bits = ReverseText(ToBinary(ReverseText(e)));
    if (bits.size() > kMaxExponentBits) return Refuse(KeyProblem::kExponentTooLarge, KeyField::kExponent, too_large);

    // n has no leading zeros: fewer than three digits, or three below "256".
    if (n.size() < 3 || (n.size() == 3 && n < "256")) {
        // Digit texts of the same length compare like their values, so "255" < "256" holds and
        // "300" < "256" does not.
        return Refuse(KeyProblem::kModulusTooSmall, KeyField::kModulus, messages::kModulusTooSmall);
    }
    // This check runs after the modulus floor, so a key with both a small modulus and a zero
    // exponent is refused for its modulus.
    if (e == "0") {
        return Refuse(KeyProblem::kZeroExponent, KeyField::kExponent,
                      direction == Direction::kEncrypt ? messages::kZeroExponent : messages::kZeroPrivateKey);
    }
    // The modulus is reversed to units digit first, and the bit string is moved into the key.
    return {CipherKey{ReverseText(n), std::move(bits)}, {}};
}

// Only kModulusTooSmall and kZeroExponent are worded by direction. kNone gives an empty line.
std::string_view EnglishText(KeyProblem problem, Direction direction) {
    const bool encrypt = direction == Direction::kEncrypt;
    switch (problem) {
        case KeyProblem::kNone: return "";
        case KeyProblem::kEmpty: return "the key is empty";
        case KeyProblem::kNotDigits: return "a key may hold only the digits 0-9";
        case KeyProblem::kModulusTooLong: return "the modulus has more than 205 digits";
        case KeyProblem::kExponentTooLarge: return "the exponent has more than 1024 bits";
        case KeyProblem::kModulusTooSmall:
            return encrypt ? "for encryption the modulus must be at least 256, or the file could never be decrypted"
                           : "the modulus must be at least 256 (below it every key would seem to fit)";
        case KeyProblem::kZeroExponent:
            return encrypt ? "for encryption the exponent must not be 0, or the file could never be decrypted"
                           : "the private exponent must not be 0 (every byte would come back as 1)";
    }
    return "";
}

}  // namespace veltrim
