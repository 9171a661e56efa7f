#include "mainwindow/Preview.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

#include "app/DesignedFonts.h"
#include "mainwindow/Memo.h"

namespace vintrel {

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Case-blind, as a browser reads tags.
std::size_t LastLineEnd(std::string_view html)
{
    for (std::size_t at = html.size(); at >= 4; --at) {
        const std::string_view tag = html.substr(at - 4, 4);
        if (tag[0] == '<' && (tag[1] | 0x20) == 'b' && (tag[2] | 0x20) == 'r' && tag[3] == '>')
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::size_t PreviewCut(std::string_view html, std::size_t limit)
{
    if (html.size() <= limit)
        return html.size();
    const std::string_view head = html.substr(0, limit);
    if (const std::size_t br = LastLineEnd(head); br != std::string_view::npos)
        return br;
    if (const std::size_t lf = head.rfind('\n'); lf != std::string_view::npos)
        return lf + 1;
    std::size_t cut = limit;
    while (cut > 0 && IsContinuationByte(html[cut]))
        --cut;
    return cut;
}

TPreview::TPreview(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    // Selecting and copying only: a link is text like any other.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    follow_.setSingleShot(true);
    follow_.setInterval(kFollowDelayMs);
    connect(&follow_, &QTimer::timeout, this, &TPreview::RenderNow);
}

void TPreview::Follow(TOutputMemo* area)
{
    area_ = area;
    current_ = false;
    connect(area->document(), &QTextDocument::contentsChanged, this, &TPreview::AreaChanged);
    connect(area, &TOutputMemo::OutputFontChanged, this, &TPreview::ApplyFont);
    ApplyFont();
    if (isVisible())
        RenderNow();
}

void TPreview::AreaChanged()
{
    current_ = false;
    // Hidden, the view waits until it is shown; shown, until the typing pauses.
    if (isVisible())
        follow_.start();
}

void TPreview::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    RenderNow();
}

void TPreview::RenderNow()
{
    follow_.stop();
    if (area_ == nullptr || current_)
        return;
    Render(area_->LeadingBytes(kRenderedBytes + 1));
    current_ = true;
}

void TPreview::Render(std::string_view html)
{
    const std::size_t cut = PreviewCut(html, kRenderedBytes);
    setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(cut)));
    if (cut == html.size())
        return;

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat note;
    note.setForeground(palette().color(QPalette::PlaceholderText));
    end.insertText(tr("（プレビューは先頭の %1 KB だけを表示しています）")
                       .arg(QLocale::c().toString(static_cast<qulonglong>(cut >> 10))),
                   note);
}

QVariant TPreview::loadResource(int type, const QUrl&)
{
    // Never an empty answer: the document would take that for "not found here"
    // and read a local file itself, and so would its image handler for a
    // picture it cannot decode. A picture becomes a small grey box.
    if (type == QTextDocument::ImageResource) {
        static const QImage placeholder = [] {
            QImage box(16, 16, QImage::Format_RGB32);
            box.fill(QColor(0xC0, 0xC0, 0xC0));
            return box;
        }();
        return placeholder;
    }
    return QVariant(QByteArray());
}

void TPreview::ApplyFont()
{
    if (area_ == nullptr)
        return;
    const TOutputFont& font = area_->OutputFont();
    setFont(ShownFont(font.ToQFont()));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, font.TextColor(QApplication::palette(this)));
    setPalette(colours);
}

}  // namespace vintrel
