#pragma once
// The program's own messages, UTF-8, exactly as the user sees them. "%s" stands
// for the text, path, value or section the message names.

#include <string>
#include <string_view>

#include "shared/Language.h"

namespace vintrel::msg {

// A text of the programs that use no toolkit, in both languages; it reads as the
// program's language. Japanese first, as everywhere, and English right beside it.
struct TText {
    std::string_view japanese;
    std::string_view english;

    operator std::string_view() const { return ProgramLanguage() == TLanguage::English ? english : japanese; }
};

inline constexpr TText kNotANumber{"'%s' は数値ではありません", "'%s' is not a number"};
inline constexpr TText kCannotOpenFile{"ファイル %s は開けません", "Cannot open file %s"};
// A file that was opened but could not be read to its end.
inline constexpr TText kCannotReadFile{"ファイル %s を読み込めません", "Cannot read file %s"};
inline constexpr TText kCannotCreateFile{"ファイル %s を作成できません", "Cannot create file %s"};
inline constexpr TText kStreamWriteError{"ストリームへの書き込みエラー", "Stream write error"};
inline constexpr TText kMemoLimit{"文字列の大きさが メモ の制限を越えました",
                                  "The text exceeds the size limit of the output area"};
inline constexpr TText kOutOfMemory{"メモリが不足しています", "Out of memory"};
inline constexpr TText kCannotOpenClipboard{"クリップボードを開くことができません", "Cannot open the clipboard"};
// The clipboard's owner sent nothing within the time the toolkit waits for it
// (a second, on Wayland), though it may still be sending.
inline constexpr TText kClipboardOwnerTooSlow{"クリップボードの内容を持つプログラムが時間内に応答しませんでした",
                                              "The program holding the clipboard did not answer in time"};
// The English does not end in the quoted name: the failure path's full stop
// goes only after a character above ".".
inline constexpr TText kInvalidDataType{"'%s' のデータ型が不正です", "The data type of '%s' is invalid"};
inline constexpr TText kCannotGetValue{"'%s' の取得に失敗しました", "'%s' could not be read"};
inline constexpr TText kCannotSetValue{"'%s' の設定に失敗しました", "'%s' could not be written"};
inline constexpr TText kCannotCreateKey{"キー %s の作成に失敗しました", "Failed to create key %s"};

// Replaces the first "%s" of pattern by arg, byte for byte.
std::string Format(std::string_view pattern, std::string_view arg);

}  // namespace vintrel::msg
