#pragma once
// One decision of a text's encoding for every reader (the windows' file
// command, every mode of the filter), and the decoding into UTF-8 that the
// output area and a page need. ASCII reads the same in every encoding here
// but UTF-16, so the decision waits for the first byte that is not ASCII and
// looks only at a bounded window from there: no reader holds its input.

#include <cstddef>
#include <string>
#include <string_view>

#include "shared/TextEncoding.h"

namespace vintrel {

// How many bytes from the first byte that is not ASCII the decision weighs:
// enough for the detector to tell Shift-JIS from EUC-JP in any module.
inline constexpr std::size_t kDecisionWindow = std::size_t{1} << 16;

struct TEncodingDecision {
    TTextEncoding encoding;
    std::size_t markSize;  // the byte-order mark's bytes that start the window
};

// The form that a byte-order mark among the first bytes names; without one,
// UTF-8 with no mark, which is as far as the head alone can tell.
TEncodingDecision MarkedForm(std::string_view head);

// Where the first byte that is not ASCII stands; bytes' size when none does.
std::size_t FirstNonAscii(std::string_view bytes);

// The encoding of a text from window, its bytes from the first one that is
// not ASCII, at most kDecisionWindow of them; textEnds when the text ends with
// them. atStart when the window opens the text, so that a byte-order mark
// counts. The order: a mark; else UTF-8 when the bytes before the first NUL
// are valid UTF-8; else whichever of Shift-JIS and EUC-JP the platform's
// detector finds the likelier, where the bytes read as it; else Shift-JIS when
// they read as Shift-JIS, EUC-JP when they read as EUC-JP; else Shift-JIS.
// Modules exported by Japanese Windows editors are Shift-JIS: without the
// detector's word EUC-JP is taken only for what Shift-JIS cannot read.
TEncodingDecision DecideEncoding(std::string_view window, bool atStart, bool textEnds);

// How many of the first bytes of an 8-bit text make whole characters in the
// encoding: a reader that decodes in pieces keeps the rest for the next one.
std::size_t WholeCharacters(TTextEncoding encoding, std::string_view bytes);

// Appends Shift-JIS or EUC-JP bytes that end at a character's end to out as
// UTF-8, a byte that is no character as U+FFFD; false when there was such a
// byte, or (in EUC-JP) a byte that stands alone as a C1 control, which no text
// holds.
bool JapaneseToUtf8(TTextEncoding encoding, std::string_view bytes, std::string& out);

// UTF-16 as UTF-8 for a text that comes in pieces; an unpaired surrogate, and
// a lone last byte, become U+FFFD.
class TUtf16Decoder {
public:
    explicit TUtf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    void Decode(std::string_view bytes, std::string& out);
    void Finish(std::string& out);

private:
    void Unit(unsigned unit, std::string& out);

    bool bigEndian_;
    int oddByte_ = -1;   // a unit's first byte, cut off by a piece's end
    unsigned high_ = 0;  // a high surrogate waiting for its low one
};

}  // namespace vintrel
