#pragma once
// The window's captions in both of the program's languages, as the Qt window's
// translation has them; they read as the program's language.

#include "shared/Messages.h"

namespace vintrel::win32::text {

using msg::TText;

inline constexpr TText kCaption{"Vintrel  ソースコード->HTML変換", "Vintrel  Source code->HTML converter"};
inline constexpr TText kTabSpace{"タブ間隔", "Tab size"};
inline constexpr TText kCommentColor{"コメントに色を付ける", "Colour comments"};
inline constexpr TText kColBold{"１列目から始まる行を太字にする", "Bold column-1 lines"};
inline constexpr TText kColColor{"１列目から始まる行に色を付ける", "Colour column-1 lines"};
inline constexpr TText kExit{"Exit(&X)", "E&xit"};
inline constexpr TText kHelp{"Help(&H)", "&Help"};
inline constexpr TText kConvertClip{"Clip-->Convert-->Clip", "Clip-->Convert-->Clip"};
inline constexpr TText kConvertFile{"File-->Convert-->Clip", "File-->Convert-->Clip"};

inline constexpr TText kMenuFile{"ファイル(&F)", "&File"};
inline constexpr TText kMenuConvertClip{"クリップボードから変換(&C)", "Convert from &Clipboard"};
inline constexpr TText kMenuConvertFile{"ファイルから変換(&F)...", "Convert from &File..."};
inline constexpr TText kMenuSaveAs{"名前を付けて保存(&A)...", "Save &As..."};
inline constexpr TText kMenuExit{"終了(&X)", "E&xit"};
inline constexpr TText kMenuShow{"表示(&V)", "&View"};
inline constexpr TText kMenuFont{"フォント(&F)...", "&Font..."};
inline constexpr TText kMenuReturnRight{"右端で折り返す(&W)", "&Wrap at Right Edge"};
inline constexpr TText kMenuOptions{"オプション(&O)", "&Options"};
inline constexpr TText kMenuCommentColor{"コメントに色を付ける(&C)", "&Colour Comments"};
inline constexpr TText kMenuColBold{"１列目から始まる行を太字にする(&B)", "&Bold Column-1 Lines"};
inline constexpr TText kMenuColColor{"１列目から始まる行に色を付ける(&I)", "Colour Column-1 L&ines"};
inline constexpr TText kMenuSyntaxColor{"VBA の構文で色分け(&V)", "Colour by &VBA Syntax"};
inline constexpr TText kMenuStripHeader{"エクスポート ヘッダを除く(&H)", "Strip Export &Header"};
inline constexpr TText kMenuCopyFormatted{"書式付きでもコピー(&R)", "Copy as &Rich Text Too"};
inline constexpr TText kMenuHelp{"ヘルプ(&H)", "&Help"};

inline constexpr TText kHtmlFiles{"HTMLファイル (*.htm;*.html)", "HTML files (*.htm;*.html)"};
inline constexpr TText kTextFiles{"テキストファイル (*.txt)", "Text files (*.txt)"};
inline constexpr TText kAllFiles{"すべてのファイル (*.*)", "All files (*.*)"};

inline constexpr TText kHelpCaption{"HELP", "HELP"};
inline constexpr TText kOk{"OK", "OK"};

}  // namespace vintrel::win32::text
