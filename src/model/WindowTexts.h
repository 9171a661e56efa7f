#pragma once
// The captions both windows show, as their Japanese source texts. The Qt
// window translates them under kWindowTextScope, as the rest of its texts;
// the Windows window takes their English from the same translation file at
// build time. Written in QT_TRANSLATE_NOOP, which is all lupdate looks for, so
// that it finds them here as it finds tr() in the window.

#include <string_view>

// Generated from the translation file (cmake/WindowEnglish.cmake).
#include "model/WindowEnglish.h"

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace vintrel::caption {

// Where the translation file keeps the main window's texts.
inline constexpr const char* kWindowTextScope = "vintrel::TfrmMain";

inline constexpr const char* kWindow = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "Vintrel  ソースコード->HTML変換");
inline constexpr const char* kTabSpace = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "タブ間隔");
inline constexpr const char* kExit = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "Exit(&X)");
inline constexpr const char* kHelp = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "Help(&H)");
// The conversion buttons read the same in every language.
inline constexpr const char* kConvertClip = "Clip-->Convert-->Clip";
inline constexpr const char* kConvertFile = "File-->Convert-->Clip";

inline constexpr const char* kMenuFile = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "ファイル(&F)");
inline constexpr const char* kMenuConvertClip = QT_TRANSLATE_NOOP("vintrel::TfrmMain",
                                                                  "クリップボードから変換(&C)");
inline constexpr const char* kMenuConvertFile = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "ファイルから変換(&F)...");
inline constexpr const char* kMenuSaveAs = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "名前を付けて保存(&A)...");
inline constexpr const char* kMenuExit = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "終了(&X)");
inline constexpr const char* kMenuShow = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "表示(&V)");
inline constexpr const char* kMenuFont = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "フォント(&F)...");
inline constexpr const char* kMenuReturnRight = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "右端で折り返す(&W)");
inline constexpr const char* kMenuOptions = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "オプション(&O)");
inline constexpr const char* kMenuHelp = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "ヘルプ(&H)");

inline constexpr const char* kHtmlFiles = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "HTMLファイル (*.htm;*.html)");
inline constexpr const char* kTextFiles = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "テキストファイル (*.txt)");
inline constexpr const char* kAllFiles = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "すべてのファイル (*.*)");
inline constexpr const char* kVbaFiles = QT_TRANSLATE_NOOP("vintrel::TfrmMain",
                                                           "VBA ファイル (*.bas;*.cls;*.frm)");

// Every caption above that has an English of its own; the option items'
// captions stand with their rows (model/OptionItems.h).
inline constexpr const char* kTranslated[] = {
    kWindow,          kTabSpace,   kExit,      kHelp,      kMenuFile, kMenuConvertClip,
    kMenuConvertFile, kMenuSaveAs, kMenuExit,  kMenuShow,  kMenuFont, kMenuReturnRight,
    kMenuOptions,     kMenuHelp,   kHtmlFiles, kTextFiles, kAllFiles, kVbaFiles,
};

// The English the translation file gives a text of the main window; empty
// where it gives none.
constexpr std::string_view EnglishOf(std::string_view japanese)
{
    for (const TWindowEnglish& text : kWindowEnglish) {
        if (text.japanese == japanese)
            return text.english;
    }
    return {};
}

}  // namespace vintrel::caption
