#include "mainwindow/Preview.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/DesignedFonts.h"
#include "convert/HtmlBlock.h"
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

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\f';
}

bool IsAsciiLetter(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

char Lower(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// prefix is in lower case.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    if (text.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[at + i]) != prefix[i])
            return false;
    }
    return true;
}

// what starts with '<' and is in lower case.
std::size_t FindNoCase(std::string_view text, std::size_t from, std::string_view what)
{
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (StartsWithNoCase(text, at, what))
            return at;
    }
    return std::string_view::npos;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold anything, so never nest.
bool IsVoid(std::string_view name)
{
    return IsOneOf(name, {"br", "img", "hr", "meta", "link", "input", "col", "area", "base", "wbr", "param",
                          "source", "track", "embed"});
}

// Elements whose content the importer reads as plain text up to their end tag.
bool IsRawText(std::string_view name)
{
    return IsOneOf(name, {"script", "style", "title"});
}

// The model of what the importer keeps open errs on the deep side: an
// unclosed element stays open here unless a sibling follows that ends it in
// the importer too. A paragraph or list item ends only when nothing else
// opened inside it (a <div> or <b> between keeps it open there); a cell, a row
// or a definition ends whatever opened inside it within its table or list.
class TOpenElements {
public:
    std::size_t Depth() const { return names_.size(); }
    int Tables() const { return tables_; }

    void Open(std::string name)
    {
        if (name == "p" || name == "li")
            CloseTopIf({name});
        else if (name == "dt" || name == "dd")
            CloseWithin({"dt", "dd"}, {"dl", "table"});
        else if (name == "td" || name == "th")
            CloseWithin({"td", "th"}, {"table"});
        else if (name == "tr") {
            CloseWithin({"td", "th"}, {"table"});
            CloseWithin({"tr"}, {"table"});
        }
        if (name == "table")
            ++tables_;
        names_.push_back(std::move(name));
    }

    // Closes the innermost open name and everything opened inside it; an end
    // tag without its start changes nothing.
    void Close(std::string_view name) { CloseWithin({name}, {}); }

private:
    void CloseTopIf(std::initializer_list<std::string_view> names)
    {
        if (!names_.empty() && IsOneOf(names_.back(), names))
            Pop();
    }

    // Closes the innermost of names and what opened inside it, unless one of
    // boundaries lies between.
    void CloseWithin(std::initializer_list<std::string_view> names,
                     std::initializer_list<std::string_view> boundaries)
    {
        for (std::size_t at = names_.size(); at-- > 0;) {
            if (IsOneOf(names_[at], names)) {
                while (names_.size() > at)
                    Pop();
                return;
            }
            if (IsOneOf(names_[at], boundaries))
                return;
        }
    }

    void Pop()
    {
        if (names_.back() == "table")
            --tables_;
        names_.pop_back();
    }

    std::vector<std::string> names_;
    int tables_ = 0;
};

struct TTag {
    std::string name;  // in lower case; empty where the '<' starts no tag
    bool closing = false;
    std::size_t end = std::string_view::npos;  // of its '>'
};

// The tag that the '<' at html[at] starts. A blank may stand before the name,
// as the importer reads it; a name must start with a letter, or with '!' or
// '?' for a declaration.
TTag ReadTag(std::string_view html, std::size_t at)
{
    TTag tag;
    std::size_t name = at + 1;
    tag.closing = name < html.size() && html[name] == '/';
    if (tag.closing)
        ++name;
    while (name < html.size() && IsBlank(html[name]))
        ++name;
    if (name == html.size() || (html[name] != '!' && html[name] != '?' && !IsAsciiLetter(html[name])))
        return tag;
    std::size_t end = name;
    for (; end < html.size() && !IsBlank(html[end]) && html[end] != '>' && html[end] != '/'; ++end)
        tag.name += Lower(html[end]);
    // Quotes are not followed: a '>' inside one ends the tag here a little
    // early, which only ever shows more tags than the importer reads.
    tag.end = html.find('>', end);
    return tag;
}

// Each table and cell is laid out again for every table around it, so its
// cost doubles with each level.
std::int64_t TableWork(int enclosingTables)
{
    return std::int64_t{1} << std::min(enclosingTables, 40);
}

}  // namespace

std::size_t PreviewStallCut(std::string_view html)
{
    TOpenElements open;
    std::int64_t tableWork = 0;
    int styleSheets = 0;
    int images = 0;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (StartsWithNoCase(html, at, "<!--")) {
            at = html.find("-->", at + 4);
            if (at == std::string_view::npos)
                break;
            continue;
        }
        const TTag tag = ReadTag(html, at);
        if (tag.name.empty())
            continue;  // text
        if (tag.closing) {
            open.Close(tag.name);
        } else if (tag.name == "img") {
            if (++images > kPreviewImages)
                return at;
        } else if (tag.name[0] != '!' && tag.name[0] != '?' && !IsVoid(tag.name)) {
            if (tag.name == "table" || tag.name == "td" || tag.name == "th") {
                tableWork += TableWork(open.Tables());
                if (tableWork > kPreviewTableWork)
                    return at;
            }
            if (tag.name == "style" && ++styleSheets > kPreviewStyleSheets)
                return at;
            if (IsRawText(tag.name)) {
                at = tag.end == std::string_view::npos ? tag.end : FindNoCase(html, tag.end, "</" + tag.name);
                if (at == std::string_view::npos)
                    break;
                continue;
            }
            open.Open(tag.name);
            if (open.Depth() > kPreviewNesting)
                return at;
        }
        at = tag.end;
        if (at == std::string_view::npos)
            break;
    }
    return html.size();
}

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
    const std::size_t sized = PreviewCut(html, kRenderedBytes);
    const std::size_t cut = PreviewStallCut(html.substr(0, sized));
    // As a rich paste shows it: in the block's face, size and colours.
    setHtml(QString::fromStdString(HtmlBlock(html.substr(0, cut), InstalledBlockFace())));
    if (cut == html.size())
        return;

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat note;
    note.setForeground(palette().color(QPalette::PlaceholderText));
    if (cut < sized)
        end.insertText(tr("（タグの入れ子や表などが多すぎるため、ここから先はプレビューに表示していません）"),
                       note);
    else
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
