#include "cli/quote.h"

#include <cstddef>

namespace veltrim::cli {
namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// How a byte is written inside $'...': the shell's own letter where it has
// one, else three octal digits.
void AppendEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\a': out += "\\a"; return;
        case '\b': out += "\\b"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\v': out += "\\v"; return;
        case '\f': out += "\\f"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The length of the well-formed UTF-8 sequence at `at` that is not a C1
// control (U+0080 to U+009F, which terminals may obey), or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        if (lead == 0xC2) low = 0xA0;  // U+0080 to U+009F are the C1 controls
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + size > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < size; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return size;
}

}  // namespace

std::string Quote(std::string_view text) {
    if (text.empty()) return "''";
    // Text that needs no escape and holds a single quote reads best in
    // double quotes, where nothing else it holds is special to the shell.
    bool needs_escape = false, single_quote = false, special_in_double = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t size = PrintableSequence(text, i);
            if (size == 0) {
                needs_escape = true;
                ++i;
            } else {
                i += size;
            }
            continue;
        }
        needs_escape = needs_escape || IsControl(byte);
        single_quote = single_quote || byte == '\'';
        special_in_double = special_in_double || byte == '"' || byte == '$' || byte == '`' || byte == '\\' || byte == '!';
        ++i;
    }
    if (!needs_escape && single_quote && !special_in_double) {
        std::string out = "\"";  // appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "\"" + ...
        out += text;
        out += '"';
        return out;
    }

    // Quoted runs and $'...' runs of escapes, side by side.
    std::string out;
    bool in_quotes = false, in_escapes = false;
    const auto open_quotes = [&] {
        if (in_escapes) out += '\'';
        in_escapes = false;
        if (!in_quotes) out += '\'';
        in_quotes = true;
    };
    const auto open_escapes = [&] {
        if (in_quotes) out += '\'';
        in_quotes = false;
        if (!in_escapes) out += "$'";
        in_escapes = true;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t size = byte >= 0x80 ? PrintableSequence(text, i) : (IsControl(byte) ? 0 : 1);
        if (size == 0) {
            open_escapes();
            AppendEscape(out, byte);
            ++i;
        } else if (byte == '\'') {
            if (in_quotes) out += '\'';
            if (in_escapes) out += '\'';
            in_quotes = in_escapes = false;
            out += "\\'";
            ++i;
        } else {
            open_quotes();
            out.append(text.substr(i, size));
            i += size;
        }
    }
    if (in_quotes || in_escapes) out += '\'';
    return out;
}

std::string WithoutControls(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        if (IsControl(static_cast<unsigned char>(c))) {
            AppendEscape(out, static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace veltrim::cli
