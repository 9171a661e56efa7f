#pragma once
// What a first start shows, shared by the window that is built with it and the
// settings that fall back on it, so that each changes in one line.

#include <cstdint>

namespace vintrel {

// The main window's outer rectangle, frame, caption and menu bar included.
inline constexpr int kFirstStartLeft = 20;
inline constexpr int kFirstStartTop = 100;
inline constexpr int kFirstStartWidth = 610;
inline constexpr int kFirstStartHeight = 450;

// The preview's width beside the output area, in pixels, until the user drags it.
inline constexpr int kFirstStartPreviewWidth = 300;

// The options beyond the designed window's, as the menu items are built and as
// the store gives them when it holds none. Each leaves what the conversion
// commands and the window command define alone until the user turns it on,
// except the formatted copy, which adds a flavour beside the text flavour and
// leaves that exactly as it was.
inline constexpr bool kFirstStartPreview = false;
inline constexpr bool kFirstStartSyntaxColor = false;
inline constexpr bool kFirstStartStripHeader = false;
inline constexpr bool kFirstStartCopyFormatted = true;

// clWindowText: the TColor of the system's colour for window text.
inline constexpr std::int32_t kClWindowText = static_cast<std::int32_t>(0x80000008u);

// The output area's designed font, in the meanings the settings store keeps: a
// LOGFONT height (negative: the character height in pixels), a Windows
// character set (SHIFTJIS_CHARSET) and a TColor.
inline constexpr const char* kDesignedFontName = "ＭＳ Ｐゴシック";  // UTF-8
inline constexpr std::int32_t kDesignedFontHeight = -12;
inline constexpr std::int32_t kDesignedFontCharset = 128;
inline constexpr std::int32_t kDesignedFontColor = kClWindowText;

}  // namespace vintrel
