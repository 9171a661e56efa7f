#pragma once
// The program's own messages, UTF-8, exactly as the user sees them. "%s" stands
// for the text, path, value or section the message names.

#include <string>
#include <string_view>

namespace vintrel::msg {

inline constexpr std::string_view kNotANumber = "'%s' は数値ではありません";
inline constexpr std::string_view kCannotOpenFile = "ファイル %s は開けません";
// A file that was opened but could not be read to its end.
inline constexpr std::string_view kCannotReadFile = "ファイル %s を読み込めません";
inline constexpr std::string_view kCannotCreateFile = "ファイル %s を作成できません";
inline constexpr std::string_view kStreamWriteError = "ストリームへの書き込みエラー";
inline constexpr std::string_view kMemoLimit = "文字列の大きさが メモ の制限を越えました";
inline constexpr std::string_view kOutOfMemory = "メモリが不足しています";
inline constexpr std::string_view kCannotOpenClipboard = "クリップボードを開くことができません";
inline constexpr std::string_view kInvalidDataType = "'%s' のデータ型が不正です";
inline constexpr std::string_view kCannotGetValue = "'%s' の取得に失敗しました";
inline constexpr std::string_view kCannotSetValue = "'%s' の設定に失敗しました";
inline constexpr std::string_view kCannotCreateKey = "キー %s の作成に失敗しました";

// Replaces the first "%s" of pattern by arg, byte for byte.
std::string Format(std::string_view pattern, std::string_view arg);

}  // namespace vintrel::msg
