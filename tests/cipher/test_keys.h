// Key pairs of the key page's kind (e = 13, n = p * q of two primes of the
// same digit count, d the inverse of 13 modulo (p - 1)(q - 1)), made once
// with an independent script and written here in written form.
#pragma once

#include <string_view>

namespace veltrim::test {

struct TestKey {
    std::string_view name;
    std::string_view e, n, d;
};

// The worked example: n = 23 * 29.
inline constexpr TestKey kExampleKey{"667", "13", "667", "237"};

// p = 739, q = 367.
inline constexpr TestKey kKey3{"3-digit primes", "13", "271213", "228553"};
// p = 72494819, q = 43427347.
inline constexpr TestKey kKey8{"8-digit primes", "13", "3148257660415193", "484347314537389"};
// p = 4348816551678199, q = 8822262742083751.
inline constexpr TestKey kKey16{"16-digit primes", "13", "38366402236027710346381258844449",
                                "29512617104636690134847665448077"};

inline constexpr TestKey kKeyPageKeys[] = {kKey3, kKey8, kKey16};

}  // namespace veltrim::test
