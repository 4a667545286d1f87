#include "arith/decimal_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "arith/arith_internal.h"

namespace veltrim::arith {
namespace {

// Value of every character code under one reading.
constexpr std::array<Limb, 256> ValueTable(ColonReading colon) {
    std::array<Limb, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<Limb>(c - '0');
    if (colon == ColonReading::kTen) table[':'] = 10;
    return table;
}
constexpr std::array<Limb, 256> kZeroColon = ValueTable(ColonReading::kZero);
constexpr std::array<Limb, 256> kTenColon = ValueTable(ColonReading::kTen);

}  // namespace

Natural ParseDigits(std::string_view text, ColonReading colon) {
    const std::size_t n = text.size();
    NaturalLimbs limbs((n + kLimbDigits - 1) / kLimbDigits + 1, 0);
    if (AllWithinDigitRange(text, 9)) {
        std::size_t i = 0;
        for (; (i + 1) * kLimbDigits <= n; ++i) limbs[i] = NineDigits(text.data() + i * kLimbDigits);
        Limb top = 0;
        for (std::size_t k = n; k-- > i * kLimbDigits;) top = top * 10 + static_cast<Limb>(text[k] - '0');
        limbs[i] = top;
        return Natural(std::move(limbs));
    }
    const std::array<Limb, 256>& value = colon == ColonReading::kTen ? kTenColon : kZeroColon;
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    // With ':' read as ten a limb may reach 10/9 (B - 1) before its carry
    // moves up; Wide holds that, and one pass brings every limb below B.
    Wide carry = 0;
    for (std::size_t i = 0; i * kLimbDigits < n; ++i) {
        const std::size_t start = i * kLimbDigits;
        const std::size_t end = std::min(n, start + kLimbDigits);
        Wide v = 0;
        for (std::size_t k = end; k-- > start;) v = v * 10 + value[chars[k]];
        v += carry;
        limbs[i] = static_cast<Limb>(v % kBase);
        carry = v / kBase;
    }
    limbs.back() = static_cast<Limb>(carry);
    return Natural(std::move(limbs));
}

namespace {

// Limbs from which the written forms are read and written in parts.
constexpr std::size_t kParallelLimbs = std::size_t{1} << 17;

Threads PartsFor(std::size_t limbs, Threads threads) {
    return threads.Limit(limbs >= kParallelLimbs ? ResolveThreads(threads.count) : 1);
}

// The value of `count` written digits (at most nine).
Limb WrittenLimb(const char* p, std::size_t count) {
    Limb value = 0;
    for (std::size_t k = 0; k < count; ++k) value = value * 10 + static_cast<Limb>(p[k] - '0');
    return value;
}

}  // namespace

Natural ParseWritten(std::string_view written, Threads threads, Progress* stop) {
    PollStop(stop);
    if (written.size() / kLimbDigits >= kParallelLimbs && threads.set == nullptr) {
        return WithThreadSet(threads, [&](Threads with_set) { return ParseWritten(written, with_set, stop); });
    }
    // Limb i holds the nine digits that end 9 i characters before the end.
    const std::size_t n = written.size(), full = n / kLimbDigits;
    NaturalLimbs limbs;
    limbs.reserve(full + 1);
    PreferHugePages(limbs.data(), (full + 1) * sizeof(Limb));
    PrefaultInParts(limbs.data(), (full + 1) * sizeof(Limb), PartsFor(full, threads));
    limbs.resize(full + 1);  // left unwritten: every limb is written below, on the threads
    const char* end = written.data() + n;
    ParallelFor(PartsFor(full, threads), full, 1024, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) limbs[i] = WrittenLimb(end - (i + 1) * kLimbDigits, kLimbDigits);
    });
    limbs[full] = WrittenLimb(written.data(), n - full * kLimbDigits);
    return Natural(std::move(limbs));
}

namespace {

// An empty text with room for `length` characters, its pages mapped in
// parts on the threads: the fill that follows then runs on mapped pages.
std::string RoomFor(std::size_t length, Threads threads) {
    std::string text;
    text.reserve(length);
    PreferHugePages(text.data(), length);
    PrefaultInParts(text.data(), length, PartsFor(length / kLimbDigits, threads));
    return text;
}

// Writes the digits of n at the end of `text` (of at least DigitCount(n)
// characters, all '0'), nine a limb, the limbs in parts on the threads.
void WriteDigits(const Natural& n, std::string& text, Threads threads) {
    const NaturalLimbs& limbs = n.limbs();
    if (limbs.empty()) return;
    char* end = text.data() + text.size();
    const std::size_t full = limbs.size() - 1;  // every limb below the top one takes nine digits
    ParallelFor(PartsFor(full, threads), full, 1024, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            char* out = end - (i + 1) * kLimbDigits;
            Limb v = limbs[i];
            for (std::size_t k = kLimbDigits; k-- > 0; v /= 10) out[k] = static_cast<char>('0' + v % 10);
        }
    });
    char* out = end - full * kLimbDigits;
    for (Limb v = limbs.back(); v != 0; v /= 10) *--out = static_cast<char>('0' + v % 10);
}

}  // namespace

std::string FormatWritten(const Natural& n, std::size_t min_length, Threads threads, Progress* stop) {
    PollStop(stop);
    if (std::max(n.size(), min_length / kLimbDigits) >= kParallelLimbs && threads.set == nullptr) {
        return WithThreadSet(threads,
                             [&](Threads with_set) { return FormatWritten(n, min_length, with_set, stop); });
    }
    const std::size_t length = std::max(DigitCount(n), min_length);
    std::string text = RoomFor(length, threads);
    text.assign(length, '0');
    WriteDigits(n, text, threads);
    return text;
}

std::pair<std::string, std::string> FormatWrittenPair(const Natural& a, std::size_t min_a, const Natural& b,
                                                      std::size_t min_b, Threads threads, Progress* stop) {
    PollStop(stop);
    const std::size_t lengths[2] = {std::max(DigitCount(a), min_a), std::max(DigitCount(b), min_b)};
    const bool large = std::min(lengths[0], lengths[1]) / kLimbDigits >= kParallelLimbs;
    if (large && threads.set == nullptr) {
        return WithThreadSet(
            threads, [&](Threads with_set) { return FormatWrittenPair(a, min_a, b, min_b, with_set, stop); });
    }
    std::string texts[2] = {RoomFor(lengths[0], threads), RoomFor(lengths[1], threads)};
    // A text's fill runs on one thread: the two at once.
    const unsigned fills = large ? std::min(ResolveThreads(threads.count), 2u) : 1;
    ParallelFor(threads.Limit(fills), 2, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) texts[k].assign(lengths[k], '0');
    });
    WriteDigits(a, texts[0], threads);
    WriteDigits(b, texts[1], threads);
    return {std::move(texts[0]), std::move(texts[1])};
}

std::size_t DigitCount(const Natural& n) {
    if (n.IsZero()) return 0;
    std::size_t count = (n.size() - 1) * kLimbDigits;
    for (Limb top = n.limbs().back(); top != 0; top /= 10) ++count;
    return count;
}

std::string FormatDigits(const Natural& n, std::size_t min_length) {
    const std::size_t digits = DigitCount(n);
    std::string text(std::max(digits, min_length), '0');
    const NaturalLimbs& limbs = n.limbs();
    char* out = text.data();
    for (std::size_t i = 0; i + 1 < limbs.size(); ++i, out += kLimbDigits) NineOut(out, limbs[i]);
    if (!limbs.empty()) {
        for (Limb v = limbs.back(); v != 0; v /= 10) *out++ = static_cast<char>('0' + v % 10);
    }
    return text;
}

}  // namespace veltrim::arith
