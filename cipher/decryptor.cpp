#include "cipher/decryptor.h"

#include <algorithm>

namespace veltrim {
namespace {

constexpr std::uint64_t kMaxInt = 2147483647;  // 2^31 - 1, the largest convertible value

std::size_t RecordSize(char length_character) {
    return static_cast<unsigned char>(length_character) - kLengthBase + 1;
}

// Whether the value of x (units first, high zeros allowed) is at most 2^31 - 1,
// and its value when it is.
bool ToInt(const DigitString& x, std::uint64_t& value) {
    std::size_t size = x.size();
    while (size > 0 && x[size - 1] == '0') --size;
    if (size > 10) return false;
    value = 0;
    for (std::size_t i = size; i-- > 0;) value = value * 10 + static_cast<unsigned>(x[i] - '0');
    return value <= kMaxInt;
}

}  // namespace

Decryptor::Decryptor(CipherKey key) : key_(std::move(key)) {}

void Decryptor::Fail(CipherProblem problem, std::string text) {
    error_ = MakeCipherError(problem, records_ + 1, offset_, std::move(text));
}

bool Decryptor::DecryptRecord(std::string_view record, std::string& out) {
    const std::string_view group = record.substr(1);
    const std::uint64_t hash = HashGroup(group);
    // Only digit groups are cached, so a hit needs no digit check.
    if (const auto cached = cache_.Find(group, hash)) {
        out += static_cast<char>(*cached);
    } else {
        if (!group_detail::AllDigits(group)) {
            // Not cipher text; such a group never reaches the arithmetic.
            Fail(CipherProblem::kNotAnInteger, std::string(group));
            return false;
        }
        const DigitString x = PowerMod(DigitString(group), key_.exponent_bits(), key_.modulus());
        ++powers_;
        std::uint64_t value = 0;
        if (x.empty() || !ToInt(x, value)) {
            // A sound group whose value is not even an integer: the key is wrong.
            Fail(CipherProblem::kWrongKeyNoInteger, ReverseText(x));
            return false;
        }
        if (value > 255) {
            Fail(CipherProblem::kWrongKey);
            return false;
        }
        cache_.Insert(group, hash, static_cast<unsigned char>(value));
        out += static_cast<char>(value);
    }
    ++records_;
    offset_ += record.size();
    return true;
}

std::size_t Decryptor::DecryptCached(std::string_view cipher, std::size_t pos, std::string& out) {
    constexpr std::size_t kWords = group_detail::kShortGroup;
    if (cipher.size() < pos + 1 + kWords) return pos;
    // A record from here on has kWords readable bytes after its length character.
    const std::size_t last = cipher.size() - 1 - kWords;
    const std::size_t from = pos;
    char made[1024];  // bytes gathered here, appended in runs
    std::size_t count = 0;
    std::uint64_t records = 0;
    const group_detail::ShortTable table = cache_.Short();
    const char* const bytes = cipher.data();
    while (pos <= last) {
        // A length character of 50 or less wraps round to a huge size.
        const std::size_t size = static_cast<std::size_t>(static_cast<unsigned char>(bytes[pos])) - kLengthBase;
        if (size - 1 >= kWords) break;
        const int value = table.Find(bytes + pos + 1, size);
        if (value < 0) break;
        made[count++] = static_cast<char>(value);
        pos += 1 + size;
        if (count == sizeof made) {
            out.append(made, count);
            records += count;
            count = 0;
        }
    }
    out.append(made, count);
    records_ += records + count;
    offset_ += pos - from;
    return pos;
}

std::size_t Decryptor::Consume(std::string_view cipher, std::string& out, std::size_t max_powers) {
    if (!error_.ok()) return 0;
    const std::uint64_t start = powers_;
    const std::uint64_t budget = std::max<std::size_t>(max_powers, 1);
    std::size_t pos = 0;
    if (!pending_.empty()) {
        // pending_ starts with a length character above 50 and is short of its record.
        const std::size_t take = std::min(RecordSize(pending_[0]) - pending_.size(), cipher.size());
        pending_.append(cipher.substr(0, take));
        pos = take;
        if (pending_.size() < RecordSize(pending_[0])) return pos;
        if (!DecryptRecord(pending_, out)) return pos;
        pending_.clear();
    }
    while (pos < cipher.size() && powers_ - start < budget) {
        pos = DecryptCached(cipher, pos, out);
        if (pos == cipher.size()) break;
        const auto length_character = static_cast<unsigned char>(cipher[pos]);
        if (length_character <= kLengthBase) {
            // A record of no digits (a line end, or a byte below '3'): its
            // value is the empty text, which is not an integer.
            Fail(CipherProblem::kNotAnInteger);
            return pos;
        }
        const std::size_t size = RecordSize(cipher[pos]);
        if (size - 1 > key_.modulus().size()) {
            // A value below the modulus never has more digits than it: the
            // length character alone shows the record is not of this key.
            error_ = MakeCipherError(CipherProblem::kTooManyDigits, records_ + 1, offset_, {}, size - 1,
                                     key_.modulus().size());
            return pos;
        }
        if (cipher.size() - pos < size) {
            pending_.assign(cipher.substr(pos));
            return cipher.size();
        }
        if (!DecryptRecord(cipher.substr(pos, size), out)) return pos;
        pos += size;
    }
    return pos;
}

CipherError Decryptor::Update(std::string_view cipher, std::string& out) {
    Consume(cipher, out, std::numeric_limits<std::size_t>::max());
    return error_;
}

CipherError Decryptor::Finish() {
    if (error_.ok() && !pending_.empty()) Fail(CipherProblem::kCutOff);
    return error_;
}

}  // namespace veltrim
