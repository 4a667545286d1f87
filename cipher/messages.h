// The fixed Japanese texts the window shows for the cipher's refusals and
// errors (UTF-8).  The command line prints its own English lines instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Marks a text that the window shows in the user's language: the text is
// unchanged here, and the window's translation tools collect it under
// `context` (the window looks each message up there).
#define VELTRIM_WINDOW_TEXT(context, text) text

namespace veltrim::messages {

inline constexpr std::string_view kEnterKey =
    VELTRIM_WINDOW_TEXT("CipherMessages", "鍵を入力してください！");
inline constexpr std::string_view kKeyNotDigits =
    VELTRIM_WINDOW_TEXT("CipherMessages", "鍵には0から9の数字だけを入力してください。");
inline constexpr std::string_view kModulusTooLong =
    VELTRIM_WINDOW_TEXT("CipherMessages", "公開鍵2は205桁以下の数にしてください。");
inline constexpr std::string_view kPublicKey1TooLarge =
    VELTRIM_WINDOW_TEXT("CipherMessages", "公開鍵1が大きすぎます。1024ビット以下の数にしてください。");
inline constexpr std::string_view kPrivateKeyTooLarge =
    VELTRIM_WINDOW_TEXT("CipherMessages", "秘密鍵が大きすぎます。1024ビット以下の数にしてください。");
inline constexpr std::string_view kModulusTooSmall =
    VELTRIM_WINDOW_TEXT("CipherMessages", "公開鍵2は256以上の数にしてください。");
inline constexpr std::string_view kZeroExponent =
    VELTRIM_WINDOW_TEXT("CipherMessages", "公開鍵1は1以上の数にしてください。");
inline constexpr std::string_view kZeroPrivateKey =
    VELTRIM_WINDOW_TEXT("CipherMessages", "秘密鍵は1以上の数にしてください。");
inline constexpr std::string_view kCutOff =
    VELTRIM_WINDOW_TEXT("CipherMessages", "暗号文が途中で切れています。最後の記録が欠けています。");
inline constexpr std::string_view kNotCipherText =
    VELTRIM_WINDOW_TEXT("CipherMessages", "選んだファイルはVeltrimの暗号文ではないようです。");
inline constexpr std::string_view kExtraBytesAtEnd =
    VELTRIM_WINDOW_TEXT("CipherMessages", "選んだファイルには、最後の記録の後に余分なバイトが付いています。");
inline constexpr std::string_view kCancelled =
    VELTRIM_WINDOW_TEXT("CipherMessages", "処理を中止しました。");

// The texts with numbers or quoted text in them: %1, %2 and %3 stand for
// what the functions below put in.
inline constexpr std::string_view kNotAnIntegerTemplate =
    VELTRIM_WINDOW_TEXT("CipherMessages", "'%1' は整数ではありません");
inline constexpr std::string_view kWrongKeyTemplate = VELTRIM_WINDOW_TEXT(
    "CipherMessages",
    "鍵がこの暗号文と合っていません（%1番目の記録を復号した値が0から255のバイトになりません）。秘密鍵と公開鍵2を確かめてください。");
inline constexpr std::string_view kTooManyDigitsTemplate = VELTRIM_WINDOW_TEXT(
    "CipherMessages",
    "%1番目の記録は%2桁で、公開鍵2（%3桁）より長い数です。この鍵の暗号文ではありません。公開鍵2を確かめてください。");

// "'%s' は整数ではありません" with `text` in place of %s.
std::string NotAnInteger(std::string_view text);

// The key does not match the cipher text: record `record` (counted from 1)
// decrypts to a value that is not a byte.
std::string WrongKey(std::uint64_t record);

// Record `record` holds more digits than the modulus has.
std::string TooManyDigits(std::uint64_t record, std::size_t digits, std::size_t modulus_digits);

}  // namespace veltrim::messages
