// The fixed Japanese texts the window shows for the cipher's refusals and
// errors (UTF-8).  The command line prints its own English lines instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrim::messages {

inline constexpr std::string_view kEnterKey = "鍵を入力してください！";
inline constexpr std::string_view kKeyNotDigits = "鍵には0から9の数字だけを入力してください。";
inline constexpr std::string_view kModulusTooLong = "公開鍵2は205桁以下の数にしてください。";
inline constexpr std::string_view kPublicKey1TooLarge = "公開鍵1が大きすぎます。1024ビット以下の数にしてください。";
inline constexpr std::string_view kPrivateKeyTooLarge = "秘密鍵が大きすぎます。1024ビット以下の数にしてください。";
inline constexpr std::string_view kModulusTooSmall = "公開鍵2は256以上の数にしてください。";
inline constexpr std::string_view kZeroExponent = "公開鍵1は1以上の数にしてください。";
inline constexpr std::string_view kZeroPrivateKey = "秘密鍵は1以上の数にしてください。";
inline constexpr std::string_view kCutOff = "暗号文が途中で切れています。最後の記録が欠けています。";
inline constexpr std::string_view kNotCipherText = "選んだファイルはVeltrimの暗号文ではないようです。";
inline constexpr std::string_view kExtraBytesAtEnd = "選んだファイルには、最後の記録の後に余分なバイトが付いています。";
inline constexpr std::string_view kCancelled = "処理を中止しました。";

// "'%s' は整数ではありません" with `text` in place of %s.
std::string NotAnInteger(std::string_view text);

// The key does not match the cipher text: record `record` (counted from 1)
// decrypts to a value that is not a byte.
std::string WrongKey(std::uint64_t record);

// Record `record` holds more digits than the modulus has.
std::string TooManyDigits(std::uint64_t record, std::size_t digits, std::size_t modulus_digits);

}  // namespace veltrim::messages
