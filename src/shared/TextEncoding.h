#pragma once
// The encodings a text may come in. Files come from editors of every age and
// none of them says what it wrote; the clipboard's text is always UTF-8.

namespace vintrel {

enum class TTextEncoding { Utf8, Utf16LE, Utf16BE, ShiftJis, EucJp };

}  // namespace vintrel
