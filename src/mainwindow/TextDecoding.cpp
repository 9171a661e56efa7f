#include "mainwindow/TextDecoding.h"

#include <QScopeGuard>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

#include <uchardet.h>

#include "convert/LineBreaks.h"
#include "convert/Utf8.h"

namespace vintrel {
namespace {

constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";

QByteArrayView View(std::string_view bytes)
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool IsUtf16(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
}

// The names by which Qt reaches the Japanese encodings in ICU, whose Shift-JIS
// has the NEC and IBM extensions of Windows' code page 932.
const char* CodecName(TTextEncoding encoding)
{
    return encoding == TTextEncoding::EucJp ? "EUC-JP" : "Shift_JIS";
}

// The text, when every byte of it is valid in the encoding and mapped. ICU's
// EUC-JP reads the bytes 80-8D and 90-9F alone as C1 controls, which no text
// holds: a text that reads so is not in that encoding.
std::optional<QString> DecodeStrictly(TTextEncoding encoding, std::string_view bytes)
{
    QStringDecoder decoder(CodecName(encoding), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(View(bytes));
    const auto isC1 = [](QChar c) { return c.unicode() >= 0x80 && c.unicode() <= 0x9F; };
    if (decoder.hasError() || std::any_of(text.cbegin(), text.cend(), isC1))
        return std::nullopt;
    return text;
}

// The detector weighs every encoding it knows; only its verdict for one of the
// two Japanese ones counts. On a short text it often has none, or names some
// 8-bit encoding of another language. It stops early where the text is clearly
// in one, but text it cannot place it reads to the end, at some 15 MB/s; its
// first MiB is ample to tell the two apart.
std::optional<TTextEncoding> LikelierJapaneseEncoding(std::string_view text)
{
    text = text.substr(0, std::size_t{1} << 20);
    uchardet_t detector = uchardet_new();
    if (detector == nullptr)
        return std::nullopt;
    const auto release = qScopeGuard([detector] { uchardet_delete(detector); });
    if (uchardet_handle_data(detector, text.data(), text.size()) != 0)
        return std::nullopt;
    uchardet_data_end(detector);
    const std::string_view name = uchardet_get_charset(detector);
    if (name == "SHIFT_JIS")
        return TTextEncoding::ShiftJis;
    if (name == "EUC-JP")
        return TTextEncoding::EucJp;
    return std::nullopt;
}

struct TReading {
    TTextEncoding encoding;
    // The decoded text; empty for UTF-8, whose bytes are the text already.
    QString text;
};

TReading Read8BitText(std::string_view text)
{
    if (IsValidUtf8(text))
        return {TTextEncoding::Utf8, {}};
    const std::optional<TTextEncoding> likelier = LikelierJapaneseEncoding(text);
    if (likelier) {
        if (std::optional<QString> decoded = DecodeStrictly(*likelier, text))
            return {*likelier, std::move(*decoded)};
    }
    // Modules exported by Japanese Windows editors are Shift-JIS: unless the
    // detector is sure, EUC-JP is taken only for text that Shift-JIS cannot read.
    for (const TTextEncoding encoding : {TTextEncoding::ShiftJis, TTextEncoding::EucJp}) {
        if (encoding == likelier)
            continue;
        if (std::optional<QString> decoded = DecodeStrictly(encoding, text))
            return {encoding, std::move(*decoded)};
    }
    QStringDecoder decoder(CodecName(TTextEncoding::ShiftJis), QStringDecoder::Flag::Stateless);
    return {TTextEncoding::ShiftJis,
            decoder.isValid() ? decoder.decode(View(text)) : QString::fromUtf8(View(text))};
}

// Qt passes an unpaired surrogate of UTF-16 through, and its UTF-8 would then
// make a question mark of it; the text shows U+FFFD, as for a lone last byte.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(View(bytes));
    QChar* units = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate())
            ++i;
        else if (units[i].isSurrogate())
            units[i] = QChar::ReplacementCharacter;
    }
    return text.toStdString();
}

}  // namespace

TTextForm MarkedForm(std::string_view head)
{
    if (head.starts_with(kUtf16LEBom))
        return {TTextEncoding::Utf16LE, kUtf16LEBom.size()};
    if (head.starts_with(kUtf16BEBom))
        return {TTextEncoding::Utf16BE, kUtf16BEBom.size()};
    if (head.starts_with(kUtf8ByteOrderMark))
        return {TTextEncoding::Utf8, kUtf8ByteOrderMark.size()};
    return {TTextEncoding::Utf8, 0};
}

TTextForm DetectTextEncoding(std::string_view bytes)
{
    const TTextForm marked = MarkedForm(bytes);
    if (marked.bomSize > 0)
        return marked;
    return {Read8BitText(bytes.substr(0, bytes.find('\0'))).encoding, 0};
}

std::size_t FileReadBound(std::string_view head, std::size_t capacity)
{
    const TTextForm form = MarkedForm(head);
    // Every byte of 8-bit text, and every code unit of UTF-16, gives at least
    // one byte of UTF-8, and line breaks only grow.
    const std::size_t unit = IsUtf16(form.encoding) ? 2 : 1;
    return form.bomSize + unit * (capacity + 1);
}

bool TextEndsWithin(std::string_view bytes, TTextForm form)
{
    bytes.remove_prefix(std::min(form.bomSize, bytes.size()));
    if (!IsUtf16(form.encoding))
        return bytes.find('\0') != std::string_view::npos;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return true;
    }
    return false;
}

std::string DecodeTextFile(std::string_view bytes)
{
    const TTextForm marked = MarkedForm(bytes);
    bytes.remove_prefix(marked.bomSize);
    if (IsUtf16(marked.encoding))
        return NormaliseLineBreaks(Utf16ToUtf8(bytes, marked.encoding == TTextEncoding::Utf16BE));
    // No 8-bit encoding read here has a line break byte within a character, so
    // the breaks are made CR LF before the text is judged; that also cuts it at
    // its NUL.
    std::string text = NormaliseLineBreaks(bytes);
    if (marked.bomSize > 0)
        return text;
    TReading reading = Read8BitText(text);
    if (reading.encoding == TTextEncoding::Utf8)
        return text;
    return reading.text.toStdString();
}

}  // namespace vintrel
