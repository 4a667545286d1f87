/*
 * Builds the exact bytes of a key file from three stored-form numbers and parses such bytes back.
 * kLabels fixes the line order d, e, n through its index, and both directions use that same order.
 * ParseKeyFile checks for a byte-order mark, splits the lines with SplitLines, then hands each
 * line and its index to ReadNumber. ReadNumber matches the label and turns the digits into stored
 * form. Any failure resets the result, so only the error text remains.
 */
#include "keys/key_file.h"

#include <array>
#include <vector>

namespace veltrim {
namespace {

// The labels in Shift-JIS (code page 932), the full-width equals sign
// included, and the same labels in UTF-8 to recognise a re-encoded file.
struct Label {
    std::string_view shift_jis;
    std::string_view utf8;
    std::string_view name;  // for messages
};

// Entry i is the label of line i, so KeyFileBytes writes and ParseKeyFile reads d, e and n in this
// same order.
constexpr std::array<Label, 3> kLabels{{
    {"\x94\xE9\x96\xA7\x8C\xAE\x81\x81", "秘密鍵＝", "the private key label 秘密鍵＝"},
    {"\x8C\xF6\x8A\x4A\x8C\xAE" "1" "\x81\x81", "公開鍵1＝", "the public key 1 label 公開鍵1＝"},
    {"\x8C\xF6\x8A\x4A\x8C\xAE" "2" "\x81\x81", "公開鍵2＝", "the public key 2 label 公開鍵2＝"},
}};

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string LineName(std::size_t index) { return "line " + std::to_string(index + 1); }

// Splits at LF, each line losing one CR before its LF.  A final line end
// does not start a fourth line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // A CR is dropped only when an LF follows it, so a last line ending in a lone CR keeps
        // that CR and is later refused as a non-digit.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        // Stepping past the final LF leaves nothing, so the loop stops there: a CR LF b CR LF
        // gives the two lines a and b, while a LF LF b gives three lines with an empty middle one.
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

// The number of one line in stored form, or an error text.
std::string ReadNumber(std::string_view line, std::size_t index, DigitString& number) {
    const Label& label = kLabels[index];
    if (!line.starts_with(label.shift_jis)) {
        // The UTF-8 form is checked only to give a sharper message; either way the line is
        // refused.
        if (line.starts_with(label.utf8)) {
            return LineName(index) + ": " + std::string(label.name) + " is in UTF-8, not Shift-JIS";
        }
        return LineName(index) + ": does not start with " + std::string(label.name) + " in Shift-JIS";
    }
    const std::string_view digits = line.substr(label.shift_jis.size());
    if (digits.empty()) return LineName(index) + ": the number is missing";
    if (!HoldsOnlyDigits(digits)) {
        return LineName(index) + ": the number holds a character other than the digits 0-9";
    }
    // A lone 0 passes here, while 007 is refused.
    if (digits.size() > 1 && digits.front() == '0') {
        return LineName(index) + ": the number starts with a zero";
    }
    // The digits arrive in written form; reversing gives the stored form, so 123 becomes 321.
    number = ReverseText(digits);
    return {};
}

}  // namespace

std::string KeyFileBytes(const DigitString& d, const DigitString& e, const DigitString& n) {
    std::string bytes;
    bytes.append(kLabels[0].shift_jis).append(ReverseText(d)).append("\r\n");
    bytes.append(kLabels[1].shift_jis).append(ReverseText(e)).append("\r\n");
    bytes.append(kLabels[2].shift_jis).append(ReverseText(n));
    return bytes;
}

std::string KeyFileBytes(const KeyPair& key) { return KeyFileBytes(key.d, key.e, key.n); }

KeyFileContents ParseKeyFile(std::string_view bytes) {
    KeyFileContents contents;
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        contents.error = "the file starts with a UTF-8 byte-order mark; the labels must be Shift-JIS";
        return contents;
    }
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.size() != kLabels.size()) {
        contents.error = "a key file has 3 lines (private key, public key 1, public key 2), this one has " +
                         std::to_string(lines.size());
        return contents;
    }
    DigitString* numbers[] = {&contents.d, &contents.e, &contents.n};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string error = ReadNumber(lines[i], i, *numbers[i]);
        if (!error.empty()) {
            // The numbers of earlier lines are cleared, so a failed parse never returns partial
            // numbers.
            contents = KeyFileContents{};
            contents.error = std::move(error);
            return contents;
        }
    }
    if (contents.n == "0") {
        contents = KeyFileContents{};
        contents.error = "line 3: the modulus n is zero";
    }
    return contents;
}

}  // namespace veltrim
