// The cipher text's record: one per plain byte, a length character (the byte
// 50 + L) followed by the L digits of the cipher value, units digit first.
// There is no header, separator or line end between records.
#pragma once

#include <cstddef>

namespace veltrim {

// The length character of a record of L digits is the byte kLengthBase + L.
inline constexpr unsigned kLengthBase = 50;

// The longest digit group a length character can state: 255 - 50.
inline constexpr std::size_t kMaxRecordDigits = 255 - kLengthBase;

// A record of L digits occupies L + 1 bytes.
inline constexpr std::size_t kMaxRecordSize = kMaxRecordDigits + 1;

}  // namespace veltrim
