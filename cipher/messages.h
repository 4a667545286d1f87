// The fixed Japanese texts the window shows for the cipher's refusals and
// errors (UTF-8).  The command line prints its own English lines instead.
#pragma once

// Marks a text that the window shows in the user's language: the text is
// unchanged here, and the window's translation tools collect it under
// `context` (the window looks each message up there).
#define VELTRIM_WINDOW_TEXT(context, text) text

#include <string>
#include <string_view>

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
inline constexpr std::string_view kZeroModulusDecrypt =
    VELTRIM_WINDOW_TEXT("CipherMessages", "公開鍵2が0のときは、秘密鍵を0か1にしてください。");
inline constexpr std::string_view kWrongKey =
    VELTRIM_WINDOW_TEXT("CipherMessages", "鍵が暗号文と合っていません。秘密鍵と公開鍵2を確かめてください。");
inline constexpr std::string_view kCutOff =
    VELTRIM_WINDOW_TEXT("CipherMessages", "暗号文が途中で切れています。最後の記録が欠けています。");
inline constexpr std::string_view kNotCipherText =
    VELTRIM_WINDOW_TEXT("CipherMessages", "選んだファイルはVeltrimの暗号文ではないようです。");
inline constexpr std::string_view kExtraBytesAtEnd =
    VELTRIM_WINDOW_TEXT("CipherMessages", "選んだファイルには、最後の記録の後に余分なバイトが付いています。");
inline constexpr std::string_view kCancelled =
    VELTRIM_WINDOW_TEXT("CipherMessages", "処理を中止しました。");

// "'%s' は整数ではありません" with `text` in place of %s.
std::string NotAnInteger(std::string_view text);

}  // namespace veltrim::messages
