#include "mainwindow/ConversionHost.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

#include <chrono>

#include "app/NativePath.h"
#include "mainwindow/Memo.h"
#include "mainwindow/SystemClipboard.h"
#include "mainwindow/Unit1.h"
#include "model/OptionItems.h"
#include "model/OutputArea.h"
#include "model/TextFile.h"
#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

QByteArrayView View(std::string_view bytes)
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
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

// Another program's data on Wayland, read from it through a pipe when asked
// for. Qt gives up on an owner that writes nothing for a second and hands out
// no data, as it does for an empty text; but an empty text comes at once.
bool IsFromWaylandOwner(const QMimeData& data)
{
    return data.inherits("QInternalMimeData") && QGuiApplication::platformName().startsWith(u"wayland");
}

constexpr std::chrono::milliseconds kWaylandOwnerWait{1000};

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

bool TQtConversionHost::ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr)
        return false;
    const QStringList formats = data->formats();
    if (!TextFormat(formats).isEmpty())
        return true;
    if (IsFromX11Owner(*data) && formats.isEmpty() && X11ClipboardOwner() != 0)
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
    } else if (IsFromWaylandOwner(*data)) {
        const QString format = TextFormat(data->formats());
        QElapsedTimer asked;
        asked.start();
        const QByteArray bytes = data->data(format);
        // Nothing after the whole wait (give or take the clock's grain) is an
        // owner that did not answer in time: a slow one (a remote desktop, a
        // virtual machine's bridge) may still be sending, and Qt 6.4 offers no
        // way to wait longer.
        if (bytes.isEmpty() && std::chrono::milliseconds(asked.elapsed()) >= kWaylandOwnerWait * 9 / 10)
            throw EClipboardException(std::string(msg::kClipboardOwnerTooSlow));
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
    window_.mmoHTML->SelectAllAndCopy(window_.OptionOn(OptionAt(TSettingId::CopyFormatted)));
}

void TQtConversionHost::CopyToClipboard(std::string_view utf8)
{
    auto* mime = new QMimeData;
    mime->setText(QString::fromUtf8(View(utf8)));
    PutOnClipboard(mime);
}

std::string TQtConversionHost::ReadTextFile(const std::string& path)
{
    std::string text = vintrel::ReadTextFile(ToNativePath(QString::fromStdString(path)), path, kOutputCapacity);
    // The bytes fit; the lines may still cost the widget more than it holds.
    CheckOutputCapacity(text);
    return text;
}

std::size_t TQtConversionHost::OutputCapacity()
{
    return kOutputCapacity;
}

TConvertOptions TQtConversionHost::Options()
{
    return ShownConvertOptions([this](std::size_t row) { return window_.OptionOn(row); },
                               window_.mmoTabSpace->FirstLine().toStdString());
}

bool TQtConversionHost::StripHeader()
{
    return window_.OptionOn(OptionAt(TSettingId::StripHeader));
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
