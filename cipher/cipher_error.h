// What can stop an encryption or decryption once the key is accepted, as a
// value: the kind, where it happened, and the text the window shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrim {

enum class CipherProblem {
    kNone,
    kNotAnInteger,     // an empty digit group, or a group with a non-digit
    kTooManyDigits,    // a digit group longer than the modulus: not cipher text under this key
    kWrongKey,         // a decrypted value from 256 to 2^31 - 1: the key does not match the cipher text
    kWrongKeyNoInteger,  // a decrypted value above 2^31 - 1: the key does not match, and the value does not convert
    kCutOff,           // the last record is shorter than its length character states
    kCancelled         // the progress callback asked to stop
};

struct CipherError {
    CipherProblem problem = CipherProblem::kNone;
    std::uint64_t record = 0;  // the failing record, counted from 1 (0 when cancelled)
    std::uint64_t offset = 0;  // byte offset of that record's length character
    std::string text;          // kNotAnInteger: the text that is not an integer, as it stands;
                               // kWrongKeyNoInteger: the decrypted value, written form
    std::size_t digits = 0;          // kTooManyDigits: the digit count the record's length character states
    std::size_t modulus_digits = 0;  // kTooManyDigits: the modulus's digit count
    std::string message;       // the Japanese text the window shows (two lines for kWrongKeyNoInteger)

    bool ok() const { return problem == CipherProblem::kNone; }
};

// `digits` and `modulus_digits`: for kTooManyDigits, the digit count the
// record's length character states and the modulus's.
CipherError MakeCipherError(CipherProblem problem, std::uint64_t record, std::uint64_t offset,
                            std::string text = {}, std::size_t digits = 0, std::size_t modulus_digits = 0);

// `text` with printable ASCII kept and every other byte shown as '?', as the
// message of kNotAnInteger quotes it.
std::string PrintableText(std::string_view text);

// A one-line English description of the problem, for the command line.
std::string_view EnglishText(CipherProblem problem);

}  // namespace veltrim
