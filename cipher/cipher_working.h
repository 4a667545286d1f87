// The working of encryption and decryption for chosen records, as data: the
// square-and-multiply steps of the modular power, the record as the file
// holds it, and whether the power was ever reduced.
//
// The records and bytes given are the cipher core's own (an Encryptor's
// record, a Decryptor's byte); the steps are the left-to-right binary power
// on digit strings written out, and `agrees` says that they end at that
// record's value or that byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arith/digit_string.h"
#include "cipher/cipher_key.h"

namespace veltrim {

// One bit of the exponent after its leading 1.  The value is squared, then,
// for a 1 bit, multiplied by the base; each product is reduced modulo n.
struct PowerStep {
    char bit = '0';
    DigitString exponent;          // the power of the base reached after this step
    DigitString square, square_reduced;
    bool multiplied = false;       // the bit is 1
    DigitString product, product_reduced;  // set when multiplied
};

struct PowerWorking {
    DigitString base, modulus;  // modulus "0": nothing is reduced
    std::string bits;           // the exponent, most significant first, without leading zeros
    DigitString start;          // the base modulo n, for the leading 1 (absent for exponent 0)
    std::vector<PowerStep> steps;
    int squarings = 0, multiplies = 0;  // bits - 1 and ones - 1
    DigitString result;
    bool reduced = false;  // some reduction changed a value
};

// base ^ exponent mod modulus step by step.  Exponent 0 gives 1 (mod n)
// with no step.
PowerWorking WorkPower(const DigitString& base, std::string_view bits_msb_first, const DigitString& modulus);

struct RecordWorking {
    std::uint64_t index = 0;          // the record's number from 0: the plain byte's offset
    std::uint64_t cipher_offset = 0;  // the offset of its length character in the cipher text
    unsigned byte = 0;                // the plain byte
    std::string record;               // the record's bytes as in the cipher text
    DigitString value;                // its digit group: the cipher value, units first
    PowerWorking power;               // m^e mod n (encryption) or c^d mod n (decryption)
    bool agrees = false;              // the steps end at the record's value (the byte)
    // When the record is the unreduced power of its byte: that byte, found
    // as the whole e-th root of the cipher value, without d.
    std::optional<unsigned> root;
};

struct CipherWorking {
    // 255^e < n: no byte's power is ever reduced, so every record is the
    // plain power m^e and its e-th root is the byte.  Only judged for
    // exponents up to kMaxRootExponent.
    bool never_reduced = false;
    DigitString largest_power;  // 255^e, when judged
    std::vector<RecordWorking> records;
    // Decryption: the text of the first record that could not be read (not
    // a record, or a value that is no byte), empty otherwise.
    std::string stopped;
};

// Above this exponent 255^e has more digits than any modulus may have.
inline constexpr unsigned kMaxRootExponent = 85;

// The records of the plain bytes at `indices` (offsets into `plain`; those
// past its end are left out).
CipherWorking WorkEncryption(const CipherKey& key, std::string_view plain, std::span<const std::uint64_t> indices);

// The records at `indices` (numbers from 0) of `cipher`, read from its
// start.  `public_exponent` (13 for the keys made here) is used only to find
// the bytes of unreduced records without d.
CipherWorking WorkDecryption(const CipherKey& key, std::string_view cipher, std::span<const std::uint64_t> indices,
                             unsigned public_exponent = 13);

// The byte whose e-th power is exactly `value`, if there is one.
std::optional<unsigned> WholeRootByte(const DigitString& value, unsigned exponent);

}  // namespace veltrim
