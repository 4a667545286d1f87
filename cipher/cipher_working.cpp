/*
 * Rebuilds the modular power of chosen records step by step, next to the record or byte the
 * Encryptor or Decryptor actually produced; agrees marks where the two meet. WorkEncryption finds
 * each record's offset by summing the sizes of the records before it. WorkDecryption reads records
 * from the start of the cipher text. Where the power was never reduced, WholeRootByte recovers the
 * byte as an exact e-th root, without d. A modulus of "0" means no reduction.
 */
#include "cipher/cipher_working.h"

#include <algorithm>

#include "cipher/decryptor.h"
#include "cipher/encryptor.h"
#include "cipher/record.h"

namespace veltrim {
namespace {

DigitString Reduced(const DigitString& x, const DigitString& modulus) {
    if (modulus == "0") return x;
    return WithoutHighZeros(DivideWithRemainder(x, modulus).remainder);
}

// Writes the value units digit first, as DigitString holds it, so 65 becomes "56".
DigitString Stored(unsigned value) { return ReverseText(std::to_string(value)); }

// The exponent's value when it is small enough to matter for roots.
std::optional<unsigned> SmallExponent(std::string_view bits) {
    // The loop stops as soon as the value passes kMaxRootExponent, so a 1024-bit exponent never
    // overflows. For example, bits "1101" give 1, 3, 6, 13.
    unsigned value = 0;
    for (char bit : bits) {
        value = value * 2 + (bit == '1' ? 1 : 0);
        if (value > kMaxRootExponent) return std::nullopt;
    }
    return value;
}

std::string BitsOf(unsigned value) {
    std::string bits;
    // Most significant bit first: 13 gives "1101", and 0 gives an empty string.
    for (; value != 0; value /= 2) bits.insert(bits.begin(), value % 2 == 1 ? '1' : '0');
    return bits;
}

bool Wanted(std::span<const std::uint64_t> indices, std::uint64_t index) {
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

}  // namespace

PowerWorking WorkPower(const DigitString& base, std::string_view bits_msb_first, const DigitString& modulus) {
    PowerWorking working;
    working.base = base;
    working.modulus = modulus;
    // Leading zero bits are skipped. With no 1 bit at all, the exponent is 0 and the result is 1
    // reduced by n, with no steps.
    const std::size_t first_one = bits_msb_first.find('1');
    if (first_one == std::string_view::npos) {
        working.bits.push_back('0');
        working.result = Reduced("1", modulus);
        working.reduced = working.result != "1";
        return working;
    }
    // Any byte other than '1' is written as '0'.
    for (char bit : bits_msb_first.substr(first_one)) working.bits += bit == '1' ? '1' : '0';
    // The leading 1 bit stands for the base itself, reduced once; the running exponent starts at
    // 1.
    working.start = Reduced(WithoutHighZeros(base), modulus);
    working.reduced = working.start != WithoutHighZeros(base);
    DigitString value = working.start;
    DigitString exponent = "1";
    // For bits "1101": square to 2, multiply to 3; square to 6; square to 12, multiply to 13. That
    // makes three squarings and two multiplies.
    for (std::size_t i = 1; i < working.bits.size(); ++i) {
        PowerStep step;
        step.bit = working.bits[i];
        // High zeros are dropped so that comparing a square with its reduction compares values;
        // any difference sets reduced.
        step.square = WithoutHighZeros(MultiplyDigits(value, value));
        step.square_reduced = Reduced(step.square, modulus);
        working.reduced = working.reduced || step.square_reduced != step.square;
        ++working.squarings;
        value = step.square_reduced;
        // Doubling by addition tracks the power reached. The multiply then adds one.
        exponent = WithoutHighZeros(AddDigits(exponent, exponent));
        if (step.bit == '1') {
            step.multiplied = true;
            step.product = WithoutHighZeros(MultiplyDigits(value, working.start));
            step.product_reduced = Reduced(step.product, modulus);
            working.reduced = working.reduced || step.product_reduced != step.product;
            ++working.multiplies;
            value = step.product_reduced;
            exponent = Increment(exponent);
        }
        step.exponent = exponent;
        working.steps.push_back(std::move(step));
    }
    working.result = value;
    return working;
}

std::optional<unsigned> WholeRootByte(const DigitString& value, unsigned exponent) {
    if (exponent == 0 || exponent > kMaxRootExponent) return std::nullopt;
    const std::string bits = BitsOf(exponent);
    const DigitString target = WithoutHighZeros(value);
    unsigned low = 0, high = 255;
    // m^e grows with m for e of at least 1, so a binary search over 0 to 255 finds the only
    // possible root.
    while (low <= high) {
        const unsigned middle = (low + high) / 2;
        const DigitString power = WithoutHighZeros(PowerMod(Stored(middle), bits, "0"));
        if (power == target) return middle;
        if (IsLess(power, target) == 1) {
            low = middle + 1;
        } else {
            // Stops before high would wrap below zero when the search ends at 0.
            if (middle == 0) break;
            high = middle - 1;
        }
    }
    return std::nullopt;
}

CipherWorking WorkEncryption(const CipherKey& key, std::string_view plain, std::span<const std::uint64_t> indices) {
    CipherWorking working;
    const std::optional<unsigned> e = SmallExponent(key.exponent_bits());
    // e is present only up to kMaxRootExponent. If 255^e is below n, no byte's power is ever
    // reduced.
    if (e && *e > 0) {
        working.largest_power = WithoutHighZeros(PowerMod(Stored(255), BitsOf(*e), "0"));
        working.never_reduced = IsLess(working.largest_power, key.modulus()) == 1;
    }
    Encryptor encryptor(key);
    // Where each record starts: the sizes of the records before it.
    std::uint64_t offset = 0;
    std::uint64_t next = 0;
    std::vector<std::uint64_t> wanted(indices.begin(), indices.end());
    // The indices are sorted and duplicates removed, so next only moves forward. Each byte's
    // record size is then added once, and the first index past the end of plain ends the loop.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const std::uint64_t index : wanted) {
        if (index >= plain.size()) break;
        for (; next < index; ++next) offset += encryptor.Record(static_cast<unsigned char>(plain[next])).size();
        RecordWorking record;
        record.index = index;
        record.cipher_offset = offset;
        record.byte = static_cast<unsigned char>(plain[index]);
        record.record = std::string(encryptor.Record(static_cast<unsigned char>(record.byte)));
        record.value = record.record.substr(1);
        record.power = WorkPower(Stored(record.byte), key.exponent_bits(), key.modulus());
        record.agrees = record.power.result == record.value;
        // The root is sought only when no reduction changed a value, because only then is the
        // record's value exactly byte^e.
        if (e && !record.power.reduced) record.root = WholeRootByte(record.value, *e);
        working.records.push_back(std::move(record));
    }
    return working;
}

CipherWorking WorkDecryption(const CipherKey& key, std::string_view cipher, std::span<const std::uint64_t> indices,
                             unsigned public_exponent) {
    CipherWorking working;
    if (!indices.empty() && public_exponent > 0 && public_exponent <= kMaxRootExponent) {
        working.largest_power = WithoutHighZeros(PowerMod(Stored(255), BitsOf(public_exponent), "0"));
        working.never_reduced = key.modulus() != "0" && IsLess(working.largest_power, key.modulus()) == 1;
    }
    // Records up to the largest wanted index are read. A record's position depends on the sizes of
    // all the records before it.
    const std::uint64_t last = indices.empty() ? 0 : *std::max_element(indices.begin(), indices.end());
    Decryptor decryptor(key);
    std::size_t pos = 0;
    for (std::uint64_t index = 0; !indices.empty() && index <= last && pos < cipher.size(); ++index) {
        const unsigned length_byte = static_cast<unsigned char>(cipher[pos]);
        // A length byte at or below kLengthBase states no digits, which is reported in stopped.
        const std::size_t digits = length_byte > kLengthBase ? length_byte - kLengthBase : 0;
        if (digits == 0 || pos + 1 + digits > cipher.size()) {
            working.stopped = "record " + std::to_string(index + 1) + " at byte offset " + std::to_string(pos) +
                              (digits == 0 ? ": its first byte states no digit count"
                                           : ": the cipher text ends inside it");
            break;
        }
        const std::string_view text = cipher.substr(pos, digits + 1);
        if (Wanted(indices, index)) {
            RecordWorking record;
            record.index = index;
            record.cipher_offset = pos;
            record.record = std::string(text);
            record.value = record.record.substr(1);
            std::string byte;
            // The record is decrypted alone into its own string. An error, or anything other than
            // exactly one byte, ends the walk.
            const CipherError error = decryptor.Update(text, byte);
            if (!error.ok() || byte.size() != 1) {
                working.stopped = "record " + std::to_string(index + 1) + " at byte offset " + std::to_string(pos) +
                                  ": " + std::string(EnglishText(error.problem));
                break;
            }
            record.byte = static_cast<unsigned char>(byte[0]);
            // High zeros of the digit group are dropped before the power is traced.
            record.power = WorkPower(WithoutHighZeros(record.value), key.exponent_bits(), key.modulus());
            record.agrees = record.power.result == Stored(record.byte);
            // Tried whatever the modulus is: a byte is found only when the value is an exact
            // public_exponent-th power of one.
            record.root = WholeRootByte(record.value, public_exponent);
            working.records.push_back(std::move(record));
        }
        pos += digits + 1;
    }
    return working;
}

}  // namespace veltrim
