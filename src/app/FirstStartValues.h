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
