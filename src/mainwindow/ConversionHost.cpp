#include "mainwindow/ConversionHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>

#ifdef VINTREL_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

#include "app/NativePath.h"
#include "convert/TextDecoding.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"
#include "shared/Errors.h"
#include "shared/Messages.h"
#include "shared/Platform.h"

namespace vintrel {
namespace {

QByteArrayView View(std::string_view bytes)
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string DecodeWith(const char* encoding, std::string_view bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromUtf8(View(bytes)).toStdString();
    const QString text = decoder.decode(View(bytes));
    return text.toStdString();
}

// Only a regular file is read (the platform's TReadFile opens nothing else and
// never waits), and no further than FileReadBound allows.
std::string ReadRegularFile(const std::string& path, std::size_t capacity)
{
    const auto cannotOpen = [&] { return EFOpenError(msg::Format(msg::kCannotOpenFile, path)); };
    platform::TReadFile file;
    if (!file.Open(ToNativePath(QString::fromStdString(path))))
        throw cannotOpen();

    std::string bytes;
    std::size_t got = 0;
    // Until size bytes stand in bytes or the file ends.
    const auto readUpTo = [&](std::size_t size) {
        bytes.resize(size);
        while (got < size) {
            const std::ptrdiff_t n = file.Read(bytes.data() + got, size - got);
            if (n < 0)
                throw cannotOpen();
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    };
    // The byte-order mark decides how many bytes the area's capacity stands for.
    readUpTo(3);
    const std::size_t bound = FileReadBound(bytes, capacity);
    // The size is only a first guess: the file may grow while it is read.
    std::size_t size = std::min(bound, static_cast<std::size_t>(file.Size()) + 1);
    for (;;) {
        readUpTo(std::max(size, got));
        if (got < size || size == bound)
            break;
        size = std::min(bound, size * 2);
    }
    if (got == bound && !TextEndsWithin(bytes, DetectTextEncoding(std::string_view(bytes).substr(0, 3))))
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    return bytes;
}

// The flavour of plain text among the clipboard's. X11's UTF8_STRING, STRING
// and TEXT reach Qt as "text/plain", and a program may name a charset; a URI
// list or HTML alone is no text, though Qt would hand either out as such.
QString TextFormat(const QStringList& formats)
{
    QString withCharset;
    for (const QString& format : formats) {
        if (format == u"text/plain")
            return format;
        if (withCharset.isEmpty() && format.startsWith(u"text/plain;"))
            withCharset = format;
    }
    return withCharset;
}

// Another program's data on X11, fetched from it only when asked for. Only
// there does an empty text arrive as empty data rather than none (Wayland's
// clipboard hands out none for both), so that none means a failed transfer.
bool IsFromX11Owner(const QMimeData& data)
{
    return data.inherits("QInternalMimeData") && QGuiApplication::platformName() == u"xcb";
}

// Whether some program holds the X11 clipboard. Qt shows an owner that answers
// nothing, not even which flavours it has, as a clipboard without any.
bool X11ClipboardHasOwner()
{
#ifdef VINTREL_HAVE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return false;
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr)
        return false;
    const auto freeAtom = qScopeGuard([atom] { std::free(atom); });
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    if (owner == nullptr)
        return false;
    const bool owned = owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
#else
    return false;
#endif
}

QString DecodeClipboardText(const QString& format, const QByteArray& bytes)
{
    // Qt turns plain "text/plain" into UTF-8 itself.
    const qsizetype charset = format.indexOf(u"charset=", 0, Qt::CaseInsensitive);
    if (charset < 0)
        return QString::fromUtf8(bytes);
    QString name = format.mid(charset + 8).section(u';', 0, 0).trimmed();
    name.remove(u'"');
    QStringDecoder decoder(name.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
}

}  // namespace

std::string DecodeTextFile(std::string_view bytes)
{
    const TTextForm form = DetectTextEncoding(bytes);
    bytes.remove_prefix(form.bomSize);
    switch (form.encoding) {
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        return NormaliseLineBreaks(Utf16ToUtf8(bytes, form.encoding == TTextEncoding::Utf16BE));
    case TTextEncoding::Utf8:
        return NormaliseLineBreaks(bytes);
    case TTextEncoding::ShiftJis:
        return DecodeWith("Shift_JIS", NormaliseLineBreaks(bytes));
    case TTextEncoding::EucJp:
        return DecodeWith("EUC-JP", NormaliseLineBreaks(bytes));
    }
    return NormaliseLineBreaks(bytes);
}

bool TQtConversionHost::ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr)
        return false;
    const QStringList formats = data->formats();
    if (!TextFormat(formats).isEmpty())
        return true;
    if (IsFromX11Owner(*data) && formats.isEmpty() && X11ClipboardHasOwner())
        throw EClipboardException(std::string(msg::kCannotOpenClipboard));
    return false;
}

std::string TQtConversionHost::ClipboardText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr)
        throw EClipboardException(std::string(msg::kCannotOpenClipboard));
    QString text;
    // Another program's data is fetched only now. When its owner has gone or
    // stopped answering, Qt gives up after a while and hands out no data at
    // all, where an empty text still comes as empty data.
    if (IsFromX11Owner(*data)) {
        const QString format = TextFormat(data->formats());
        const QByteArray bytes = data->data(format);
        if (bytes.isNull())
            throw EClipboardException(std::string(msg::kCannotOpenClipboard));
        text = DecodeClipboardText(format, bytes);
    } else {
        text = data->text();
    }
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    return text.toStdString();
}

void TQtConversionHost::ClearOutput()
{
    window_.mmoHTML->ClearLines();
}

void TQtConversionHost::AppendOutputLine(std::string_view utf8)
{
    window_.mmoHTML->AppendLine(utf8);
}

void TQtConversionHost::SelectAllAndCopyText()
{
    window_.mmoHTML->SelectAllAndCopy();
}

void TQtConversionHost::SelectAllAndCopyTextAndHtml()
{
    window_.mmoHTML->SelectAllAndCopy(window_.mnuCopyFormatted->isChecked());
}

void TQtConversionHost::CopyToClipboard(std::string_view utf8)
{
    QApplication::clipboard()->setText(QString::fromUtf8(View(utf8)));
}

void TQtConversionHost::SetOutputText(std::string utf8)
{
    window_.mmoHTML->SetText(std::move(utf8));
}

std::string TQtConversionHost::ReadTextFile(const std::string& path)
{
    const std::string bytes = ReadRegularFile(path, TOutputMemo::kCapacity);
    std::string text = DecodeTextFile(bytes);
    if (text.size() > TOutputMemo::kCapacity)
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    return text;
}

std::size_t TQtConversionHost::OutputCapacity()
{
    return TOutputMemo::kCapacity;
}

TConvertOptions TQtConversionHost::Options()
{
    TConvertOptions options;
    options.CommentColor = window_.chkCommentColor->isChecked();
    options.ColBold = window_.chkColBold->isChecked();
    options.ColColor = window_.chkColColor->isChecked();
    options.TabSpace = window_.mmoTabSpace->FirstLine().toStdString();
    options.SyntaxColor = window_.mnuSyntaxColor->isChecked();
    return options;
}

bool TQtConversionHost::StripHeader()
{
    return window_.mnuStripHeader->isChecked();
}

bool TQtConversionHost::ExecuteOpenDialog(std::string& path)
{
    QString chosen;
    if (!window_.ExecuteFileDialog(window_.ReadyOpenDialog(), chosen))
        return false;
    path = chosen.toStdString();
    return true;
}

void TQtConversionHost::BeginWait()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TQtConversionHost::EndWait()
{
    QApplication::restoreOverrideCursor();
}

}  // namespace vintrel
