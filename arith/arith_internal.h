// Pieces that the arithmetic's sources share; not part of its interface.
#pragma once

#include <cassert>
#include <cstdint>
#include <string_view>

namespace veltrim::arith {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;

// Hot loops built twice, for AVX2 and for any x86-64, the better chosen when
// the program loads.  Not under the sanitizers: the loader runs the clones'
// resolvers before their runtimes are ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define VELTRIM_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VELTRIM_CLONES
#endif

// The carry or borrow out of an addition or subtraction whose result is
// known to fit: checked in debug builds, and always evaluated, so the call
// it comes from runs in every build.
template <class Word>
constexpr void AssertNoCarry([[maybe_unused]] Word carry) {
    assert(carry == 0);
}

// True when every character of the text is at most `last` above '0' (9 for
// the digits, 10 to take ':' as well).  No early exit, so that the loop
// vectorises.
inline bool AllWithinDigitRange(std::string_view text, unsigned char last) {
    unsigned char outside = 0;
    for (char c : text) outside |= static_cast<unsigned char>(static_cast<unsigned char>(c - '0') > last);
    return outside == 0;
}

}  // namespace veltrim::arith
