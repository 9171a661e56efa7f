/*
 * Plain-text editors that hide their selection while they lack the focus; the output one also
 * remembers the exact bytes it was given. SetText shows a displayable form of those bytes and
 * keeps the originals in exact_ until some other change to the document makes them stale. From
 * then on reading rebuilds CR LF text from the document. Appending and copying the whole text both
 * read through TextBytes, so they carry the original bytes while these are valid.
 */
#include "mainwindow/Memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "app/DesignedFonts.h"
#include "app/Keys.h"
#include "convert/HtmlBlock.h"
#include "mainwindow/SystemClipboard.h"
#include "model/OutputArea.h"

namespace vintrel {

namespace {

// The editor's own text, with its block separators written as CR LF; what a
// memo's text is once the user has edited it.
std::string WithCrLf(QString text)
{
    // Both separators become a bare line feed first, so that the one pass below gives each break a
    // single CR LF.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toStdString();
}

// A result's text, and as HTML its code block, built only once a program asks
// for it: on 10 MB that takes a twentieth of the clipboard command's time,
// which a paste of the text alone would pay for nothing.
class TResultMimeData final : public QMimeData {
public:
    explicit TResultMimeData(std::string areaText) : areaText_(std::move(areaText)) {}

    QStringList formats() const override
    {
        // The base class lists only what was set on it, so the HTML has to be announced here,
        // before it exists.
        QStringList all = QMimeData::formats();
        all << kHtml;
        return all;
    }
    bool hasFormat(const QString& mimeType) const override
    {
        return mimeType == kHtml || QMimeData::hasFormat(mimeType);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != kHtml)
            return QMimeData::retrieveData(mimeType, type);
        // Null means not built yet; later requests reuse the bytes.
        if (html_.isNull()) {
            // The fragment: the area's text less the line break the area adds.
            std::string_view fragment = areaText_;
            // One line break goes at most: "a\r\n\r\n" leaves "a\r\n".
            if (fragment.ends_with("\r\n"))
                fragment.remove_suffix(2);
            const std::string block = HtmlBlock(fragment, InstalledBlockFace());
            html_ = QByteArray(block.data(), static_cast<qsizetype>(block.size()));
        }
        // The system's clipboard asks for bytes, which go out as they are.
        if (type.id() == QMetaType::QString)
            return QString::fromUtf8(html_);
        return html_;
    }

private:
    static inline const QString kHtml = QStringLiteral("text/html");
    std::string areaText_;
    mutable QByteArray html_;  // UTF-8
};

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    ShowSelection(false);
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    ShowSelection(true);
    QPlainTextEdit::focusInEvent(event);
}

void TMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    ShowSelection(false);
}

// The selection itself stays; it is hidden by painting it in the widget's own Base and Text
// colours. Those are copied at the time of the call, so a change of text colour needs another
// call.
void TMemo::ShowSelection(bool shown)
{
    QPalette colours = palette();
    const QPalette standard = QApplication::palette(this);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight,
                         shown ? standard.color(group, QPalette::Highlight)
                               : colours.color(group, QPalette::Base));
        colours.setColor(group, QPalette::HighlightedText,
                         shown ? standard.color(group, QPalette::HighlightedText)
                               : colours.color(group, QPalette::Text));
    }
    setPalette(colours);
}

QString TMemo::FirstLine() const
{
    return document()->firstBlock().text().left(4096);
}

void TMemo::AddLine(const QString& text)
{
    QString all = toPlainText();
    if (!all.isEmpty() && !all.endsWith(u'\n'))
        all += u'\n';
    all += text + u'\n';
    setPlainText(all);
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    // An ignored key goes on to the parent widget instead of breaking the line.
    if (IsEnter(event) && !WantReturns) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TOutputMemo::TOutputMemo(QWidget* parent) : TMemo(parent), font_(TOutputFont::Designed())
{
    // The flag tells SetText's own change of the document from any other, which leaves exact_ out
    // of date.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!settingText_)
            exactValid_ = false;
    });
    ApplyFont();
}

void TOutputMemo::ClearLines()
{
    SetText(std::string());
}

void TOutputMemo::AppendLine(std::string_view utf8)
{
    SetText(AppendedLine(TextBytes(), utf8));
}

void TOutputMemo::SetText(std::string utf8)
{
    // Checked before anything changes, so that a throw leaves the old text and exact_ in step.
    CheckOutputCapacity(utf8);
    settingText_ = true;
    setPlainText(QString::fromStdString(ShownText(utf8)));
    settingText_ = false;
    exact_ = std::move(utf8);
    exactValid_ = true;
}

std::string TOutputMemo::TextBytes() const
{
    if (exactValid_)
        return exact_;
    return WithCrLf(document()->toRawText());
}

std::string TOutputMemo::LeadingBytes(std::size_t count) const
{
    if (exactValid_)
        return exact_.substr(0, count);
    // Block by block, so that a short prefix of a long text does not convert it all. With count 4,
    // the lines "abc" and "de" grow to 7 bytes and are cut to "abc\r"; the cut can also split a
    // UTF-8 character.
    std::string text;
    for (QTextBlock block = document()->firstBlock(); block.isValid() && text.size() < count;
         block = block.next()) {
        if (block != document()->firstBlock())
            text += "\r\n";
        text += WithCrLf(block.text());
    }
    if (text.size() > count)
        text.resize(count);
    return text;
}

void TOutputMemo::SelectAllAndCopy(bool alsoHtml)
{
    selectAll();
    std::string bytes = TextBytes();
    // Taken before bytes is moved from below.
    const QString text = QString::fromStdString(bytes);
    QMimeData* mime = alsoHtml ? new TResultMimeData(std::move(bytes)) : new QMimeData;
    mime->setText(text);
    PutOnClipboard(mime);
}

QMimeData* TOutputMemo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    // characterCount includes the final block separator: "ab" counts 3, and selecting it all ends
    // at 2.
    const bool whole = cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1;
    if (!whole) {
        auto* mime = new QMimeData;
        mime->setText(QString::fromStdString(WithCrLf(cursor.selection().toRawText())));
        return mime;
    }
    std::string bytes = TextBytes();
    const QString text = QString::fromStdString(bytes);
    QMimeData* mime = CopyWholeFormatted ? new TResultMimeData(std::move(bytes)) : new QMimeData;
    mime->setText(text);
    return mime;
}

void TOutputMemo::SetOutputFont(const TOutputFont& font)
{
    font_ = font;
    ApplyFont();
}

void TOutputMemo::ApplyFont()
{
    setFont(ShownFont(font_.ToQFont()));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, font_.TextColor(QApplication::palette(this)));
    setPalette(colours);
    // Must follow the new Text colour, which a hidden selection copies.
    ShowSelection(hasFocus());
}

}  // namespace vintrel
