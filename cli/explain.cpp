/*
 * Turns the recorded working of key creation, of encryption or decryption, and of breaking a
 * public key into plain multi-line English text for standard error. W reverses each stored digit
 * string into the order it is printed. Small helpers render the shared pieces: Search renders a
 * prime search, PrivateExponentText renders the extended Euclidean table, PowerText renders the
 * square-and-multiply steps and RecordText renders a record's layout. The three public functions
 * join these pieces into one string per call and keep no state between calls.
 */
#include "cli/explain.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace veltrim::cli {
namespace {

// Every number in the text passes through here. It reverses the stored digits into written order,
// so a DigitString holding "321" prints as "123".
std::string W(const DigitString& stored) { return ReverseText(stored); }

std::string Signed(const SignedDigits& x) { return (x.negative ? "-" : "") + W(x.magnitude); }

// Uses the word table for 1 to 10 and appends "th" otherwise, so 11 gives "11th" and 0 gives
// "0th".
std::string Ordinal(std::size_t n) {
    static constexpr std::array<std::string_view, 10> kWords = {"1st", "2nd", "3rd", "4th", "5th",
                                                                "6th", "7th", "8th", "9th", "10th"};
    return n >= 1 && n <= kWords.size() ? std::string(kWords[n - 1]) : std::to_string(n) + "th";
}

// Joins with ", " and no separator before the first value, so {3, 5} gives "3, 5" and an empty
// vector gives an empty string.
std::string List(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
    return text;
}

// Right-aligns by adding spaces on the left. A text already at least `width` long is returned
// unchanged.
std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// A table with right-aligned columns, two spaces apart, indented.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
    // Each column is as wide as its widest cell in any row. Rows may differ in length, so `widths`
    // grows to the longest row.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    std::string text;
    for (const auto& row : rows) {
        // Three spaces open every row and two more come before each cell, so the first column
        // starts five spaces in.
        text += "   ";
        for (std::size_t i = 0; i < row.size(); ++i) text += "  " + Pad(row[i], widths[i]);
        text += "\n";
    }
    return text;
}

// `seed_offset` is added to the clock reading in the text. ExplainKeyCreation passes 1 for p and 2
// for q, matching the c1 and c2 they start from.
std::string Search(const PrimeSearchWorking& search, std::string_view name, std::string_view start_name,
                   std::uint32_t seed_offset) {
    std::string text = "  Search for " + std::string(name) + ": clock second " + std::to_string(search.reading) +
                       " + " + std::to_string(seed_offset) + " seeds the generator (seed " +
                       std::to_string(search.seed) + ");\n"
                       "  from " + std::string(start_name) + " on it tests " + std::string(start_name) + ", " +
                       std::string(start_name) + " + 2, " + std::string(start_name) +
                       " + 4, ... (those ending in 5 left out) with up to ten\n"
                       "  Miller-Rabin rounds, each with a base drawn from 3 to 100.\n";
    if (search.rejected == 0) {
        text += "    No candidate was rejected.\n";
    } else {
        text += "    " + std::to_string(search.rejected) + " candidate" + (search.rejected == 1 ? "" : "s") +
                " rejected; the round that rejected them:";
        // Lists only the rounds that rejected at least one candidate, indexed from the 1st round.
        for (std::size_t r = 0; r < search.rejected_in_round.size(); ++r) {
            if (search.rejected_in_round[r] != 0) {
                text += " " + Ordinal(r + 1) + " base " + std::to_string(search.rejected_in_round[r]) + ",";
            }
        }
        // Turns the comma after the last listed round into the end of the line.
        text.back() = '\n';
        // The sample can hold fewer candidates than were rejected. Only then does the text say it
        // shows the first few.
        if (search.sample.size() < search.rejected) {
            text += "    The first " + std::to_string(search.sample.size()) + " of them:\n";
        }
        for (const CandidateWorking& c : search.sample) {
            // A candidate that passed all its bases was turned away only for equalling p.
            if (c.passed) {
                text += "      " + W(c.value) + ": passed the bases " + List(c.bases) + ", but equals p; the search goes on\n";
                continue;
            }
            // The last base of a failed candidate is its witness, and every base before it was
            // passed. This relies on a failed candidate having at least one base.
            std::vector<int> before(c.bases.begin(), c.bases.end() - 1);
            text += "      " + W(c.value) + ": base " + std::to_string(c.bases.back()) + " witnesses that it is composite";
            if (!before.empty()) text += " (after passing " + List(before) + ")";
            if (c.small_factor != 0) text += "; it is divisible by " + std::to_string(c.small_factor);
            text += "\n";
        }
    }
    text += "    Accepted: " + std::string(name) + " = " + W(search.accepted.value) + ", a strong probable prime to the " +
            std::to_string(search.accepted.bases.size()) + " bases " + List(search.accepted.bases) + "\n";
    return text;
}

// Shared by key creation and key recovery. `d` is the key's own exponent, shown separately when
// the table's inverse is not it.
std::string PrivateExponentText(const KeyWorking& working, const DigitString& e, const DigitString& d) {
    const InverseTable& table = working.table;
    std::string text;
    text += "  phi = (p - 1)(q - 1) = " + W(working.p_minus_1) + " x " + W(working.q_minus_1) + " = " +
            W(working.phi) + "\n";
    // With no table rows, only the phi line is written.
    if (table.rows.empty()) return text;
    text += "  d is the inverse of e = " + W(e) + " modulo phi, by the extended Euclidean algorithm.\n"
            "  Each row i from 2 on divides the remainder of row i-2 by that of row i-1 (the quotient),\n"
            "  keeps the remainder, and takes s and t as row i-2's minus the quotient times row i-1's,\n"
            "  so that every row's remainder = s x phi + t x e:\n";
    std::vector<std::vector<std::string>> rows = {{"row", "from rows", "quotient", "remainder", "s", "t"}};
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const InverseTableRow& row = table.rows[i];
        // A negative first source row marks the starting rows, which divide nothing and are shown
        // as "-". An empty quotient is shown the same way.
        const std::string from =
            row.from_rows[0] < 0 ? "-" : std::to_string(row.from_rows[0]) + ", " + std::to_string(row.from_rows[1]);
        rows.push_back({std::to_string(i), from, row.quotient.empty() ? "-" : W(row.quotient), W(row.remainder),
                        Signed(row.s), Signed(row.t)});
    }
    text += Table(rows);
    // A last remainder other than 1 means e has no inverse, so the text stops at the gcd with no d
    // and no check.
    if (!table.invertible) {
        text += "  The last remainder is " + W(table.gcd) + ", not 1: e has no inverse modulo phi.\n";
        return text;
    }
    const SignedDigits& t = table.rows.back().t;
    text += "  The last remainder is 1, so t = " + Signed(t) + " is the inverse of e modulo phi";
    // A negative t is brought into range by adding phi. The table's `inverse` already holds that
    // sum.
    text += t.negative ? "; t + phi = " + W(table.inverse) + "\n" : "\n";
    text += "  d = " + W(table.inverse) + (working.table_gives_d ? " (the key's d)" : " (the key's d is " + W(d) + ")") + "\n";
    // For e = 1 the inverse is 1, but d = (k phi + 1) / e with k from 1 up
    // makes d = phi + 1: the same modulo phi.
    if (!working.table_gives_d && e == "1") {
        text += "  (for e = 1, d = (k x phi + 1) / e with k from 1 up gives phi + 1, which is 1 modulo phi)\n";
    }
    text += "  Check: e x d = " + W(table.product) + " = " + W(table.product_multiple) + " x phi + " +
            W(table.product_mod_m) + ", so e x d mod phi = " + W(table.product_mod_m) + "\n";
    return text;
}

// Only printable ASCII from 0x20 to 0x7E is shown, with a leading space: 65 gives " 'A'". Other
// bytes add nothing.
std::string Character(unsigned byte) {
    if (byte >= 0x20 && byte < 0x7F) return std::string(" '") + static_cast<char>(byte) + "'";
    return "";
}

std::string PowerText(const PowerWorking& power, std::string_view base_name, std::string_view exponent_name) {
    std::string text;
    // An n of "0" is named in words, because reducing modulo zero reduces nothing.
    const std::string modulus = power.modulus == "0" ? "nothing (n = 0)" : "n";
    text += "    " + std::string(exponent_name) + " = " + power.bits + " in binary: " + std::to_string(power.squarings) +
            " squaring" + (power.squarings == 1 ? "" : "s") + " and " + std::to_string(power.multiplies) +
            " multiplication" + (power.multiplies == 1 ? "" : "s") + ", each reduced modulo " + modulus + "\n";
    // An empty start means the exponent is 0, so there are no steps and the result is 1 reduced
    // modulo n.
    if (power.start.empty()) {
        text += "    the exponent is 0: the power is 1, which modulo n is " + W(power.result) + "\n";
        return text;
    }
    text += "    leading bit 1: start with " + std::string(base_name) + " = " + W(power.start) + "\n";
    // Each bit after the leading one squares and reduces. A step marked multiplied also multiplies
    // by the base and reduces again. The exponent reached so far closes the line.
    for (const PowerStep& step : power.steps) {
        text += "    bit " + std::string(1, step.bit) + ": square " + W(step.square) + " -> " + W(step.square_reduced);
        if (step.multiplied) {
            text += "; times " + std::string(base_name) + " " + W(step.product) + " -> " + W(step.product_reduced);
        }
        text += "  (" + std::string(base_name) + "^" + W(step.exponent) + ")\n";
    }
    return text;
}

// The first character encodes the digit count as its byte value minus 50: '5' is byte 53, giving 3
// digits. The rest of the record is the digits themselves.
std::string RecordText(const std::string& record) {
    const unsigned length = static_cast<unsigned char>(record[0]);
    return "length character '" + std::string(1, record[0]) + "' (byte " + std::to_string(length) + " = 50 + " +
           std::to_string(length - 50) + " digits), then the digits units first: " + record.substr(1);
}

}  // namespace

// Writes one block per attempt, in order. An abandoned attempt shows the phi divisible by 13 that
// ended it, and the key's n, phi and d follow the last attempt.
std::string ExplainKeyCreation(const KeyWorking& working, const KeyPair& key) {
    std::string text = "Key creation, step by step\n";
    for (std::size_t i = 0; i < working.attempts.size(); ++i) {
        const AttemptWorking& a = working.attempts[i];
        text += "Attempt " + std::to_string(i + 1) + ": clock second " + std::to_string(a.reading) +
                " seeds the generator (seed " + std::to_string(a.seed) + "), which draws the candidates\n" +
                "  c1 = " + W(a.candidate1) + " and c2 = " + W(a.candidate2) + ", digit by digit from the units up\n";
        text += Search(a.p, "p", "c1", 1);
        text += Search(a.q, "q", "c2", 2);
        if (a.abandoned) {
            text += "  phi = (p - 1)(q - 1) = " + W(a.abandoned_phi) +
                    " is divisible by 13, so 13 has no inverse modulo phi: the attempt is abandoned,\n"
                    "  and the next one waits for a later clock second.\n";
        }
    }
    text += "The key\n";
    text += "  n = p x q = " + W(key.p) + " x " + W(key.q) + " = " + W(working.n) + "\n";
    text += PrivateExponentText(working, key.e, key.d);
    return text;
}

std::string ExplainCipher(const CipherWorking& working, bool encrypting) {
    std::string text = encrypting ? "Encryption, record by record\n" : "Decryption, record by record\n";
    // An empty `largest_power` skips the whole-key warning. When encrypting the exponent is named
    // "e"; when decrypting it is written as 13.
    if (!working.largest_power.empty()) {
        const std::string e = encrypting ? "e" : "13";
        if (working.never_reduced) {
            text += "  n is larger than 255^" + e + " = " + W(working.largest_power) +
                    ": no byte's power ever reaches n, so no record was\n"
                    "  reduced modulo n. Each record is m^" + e + " itself, and its whole " + e +
                    "th root gives the byte back without d:\n"
                    "  with this key the cipher text is readable by anyone.\n";
        }
    }
    for (const RecordWorking& r : working.records) {
        // A record's index is its plain byte offset, and its number counts from 1.
        text += "Record " + std::to_string(r.index + 1) + " (plain byte offset " + std::to_string(r.index) +
                ", cipher text offset " + std::to_string(r.cipher_offset) + ")\n";
        if (encrypting) {
            text += "  m = " + std::to_string(r.byte) + Character(r.byte) + "; c = m^e mod n\n";
            text += PowerText(r.power, "m", "e");
            text += "  c = " + W(r.power.result) + "\n";
            text += "  in the file: " + RecordText(r.record) + "\n";
        } else {
            text += "  in the file: " + RecordText(r.record) + "\n";
            text += "  c = " + W(r.value) + "; m = c^d mod n\n";
            text += PowerText(r.power, "c", "d");
            text += "  m = " + W(r.power.result) + Character(r.byte) + "\n";
        }
        if (!r.agrees) text += "  (the steps do not end at the cipher's own result)\n";
        // When encrypting, a per-record root note is written only if the key-wide warning did not
        // already cover every record.
        if (r.root && !working.never_reduced && encrypting) {
            text += "  This power was never reduced: the whole root of c gives m = " + std::to_string(*r.root) +
                    " without d.\n";
        } else if (r.root && !encrypting) {
            text += "  c is exactly " + std::to_string(*r.root) + "^13: the byte can be read without d.\n";
        }
    }
    // A non-empty `stopped` says where the working ended before all the requested records were
    // shown.
    if (!working.stopped.empty()) text += "Stopped at " + working.stopped + "\n";
    return text;
}

// Lists each prime factor with its method and certainty, then any quadratic-sieve congruence of
// squares that split n. It ends with the same exponent table as key creation, using the recovered
// d.
std::string ExplainRecovery(const factor::KeyRecovery& recovery, const DigitString& e, const DigitString& n,
                            const KeyWorking& working) {
    std::string text = "Breaking the public key, step by step\n";
    text += "  n = " + W(n) + " is factored into two primes:\n";
    for (const factor::PrimeFactor& f : recovery.factorization.factors) {
        text += "    " + W(f.prime) + ", by " + factor::Describe(f.method) + " (" + factor::Describe(f.certainty) + ")\n";
    }
    text += "  p = " + W(recovery.p) + ", q = " + W(recovery.q) + ", and p x q = " + W(working.n) + "\n";
    // With no square splits, no sieve lines are written.
    for (const factor::SquareSplit& split : recovery.factorization.square_splits) {
        text += "  The quadratic sieve multiplied " + std::to_string(split.relations) +
                " relations together into a congruence of squares x^2 = y^2 (mod " + W(split.n) + "):\n";
        text += "    x = " + W(split.x) + "\n    y = " + W(split.y) + "\n";
        text += "  x is neither y nor -y, so gcd(x - y, n) = " + W(split.factor) + " divides n.\n";
    }
    text += PrivateExponentText(working, e, recovery.d);
    return text;
}

}  // namespace veltrim::cli
