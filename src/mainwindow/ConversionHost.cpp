#include "mainwindow/ConversionHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>

#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"
#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {

TBusyCursor::TBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor()
{
    QApplication::restoreOverrideCursor();
}

std::string DecodeTextFile(const QByteArray& bytes)
{
    std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    std::string text = NormaliseLineBreaks(view);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError())
        return text;

    // Modules exported by Japanese Windows editors are Shift-JIS.
    QStringDecoder shiftJis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (!shiftJis.isValid())
        return asUtf8.toStdString();
    const QString decoded =
        shiftJis.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return decoded.toStdString();
}

bool TQtConversionHost::ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

std::string TQtConversionHost::ClipboardText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr)
        throw EClipboardException(std::string(msg::kCannotOpenClipboard));
    QString text = data->text();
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

void TQtConversionHost::SelectAllOutputAndCopy()
{
    window_.mmoHTML->SelectAllAndCopy();
}

void TQtConversionHost::LoadOutputFromFile(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(msg::Format(msg::kCannotOpenFile, path));
    if (file.size() > static_cast<qint64>(TOutputMemo::kCapacity) * 4)
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(msg::Format(msg::kCannotOpenFile, path));
    window_.mmoHTML->SetText(DecodeTextFile(bytes));
}

std::size_t TQtConversionHost::OutputCapacity()
{
    return TOutputMemo::kCapacity;
}

bool TQtConversionHost::CommentColorChecked()
{
    return window_.chkCommentColor->isChecked();
}

bool TQtConversionHost::ColBoldChecked()
{
    return window_.chkColBold->isChecked();
}

bool TQtConversionHost::ColColorChecked()
{
    return window_.chkColColor->isChecked();
}

std::string TQtConversionHost::TabSpaceLine()
{
    return window_.mmoTabSpace->FirstLine().toStdString();
}

bool TQtConversionHost::ExecuteOpenDialog(std::string& path)
{
    QString chosen;
    if (!window_.ExecuteFileDialog(window_.OpenDialog, chosen))
        return false;
    path = chosen.toStdString();
    busy_.emplace();
    return true;
}

}  // namespace vintrel
