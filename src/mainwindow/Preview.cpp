#include "mainwindow/Preview.h"

#include <QImage>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <string>

#include "app/DesignedFonts.h"
#include "convert/HtmlBlock.h"
#include "mainwindow/Memo.h"
#include "model/PreviewMarkup.h"

namespace vintrel {

TPreview::TPreview(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // As in a browser, a word longer than the width runs past it; Qt would
    // break it anywhere instead, in time that grows with the square of its length.
    setWordWrapMode(QTextOption::WordWrap);
    follow_.setSingleShot(true);
    follow_.setInterval(kFollowDelayMs);
    connect(&follow_, &QTimer::timeout, this, &TPreview::RenderNow);
}

void TPreview::Follow(TOutputMemo* area)
{
    area_ = area;
    current_ = false;
    connect(area->document(), &QTextDocument::contentsChanged, this, &TPreview::AreaChanged);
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
    Render(area_->LeadingBytes(kPreviewBytes + 1));
    current_ = true;
}

void TPreview::Render(std::string_view html)
{
    const std::size_t cut = PreviewCut(html, kPreviewBytes);
    // The code block a rich paste gets, read by the program and handed to Qt
    // as markup of the program's own.
    const std::string block = HtmlBlock(html.substr(0, cut), InstalledBlockFace());
    setHtml(QString::fromStdString(PreviewMarkup(block, InstalledBlockFace())));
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

}  // namespace vintrel
