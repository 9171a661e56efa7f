#include "mainwindow/Preview.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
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

// Only these never hold a block: a paragraph ends an open one across them.
bool IsInline(std::string_view name)
{
    return IsOneOf(name,
                   {"a", "abbr", "b",     "big",  "cite",   "code",   "em",  "font", "i",  "kbd", "nobr", "q",
                    "s", "samp", "small", "span", "strike", "strong", "sub", "sup",  "tt", "u",   "var"});
}

// What the importer keeps open, by its rules for where an element goes. A
// cell goes into the innermost open row, and a row into the innermost open
// table; where there is none, the importer opens one for a row or a <td> in
// place, so a <td> after "</tr>" starts a table inside the last one. A definition goes
// into the innermost list of definitions, a paragraph ends an open one where
// only inline elements lie between, and a list item ends one open just
// before it. Every other element stays open until its end tag: where these
// rules are not the importer's, the model errs on the deep side.
class TOpenElements {
public:
    std::size_t Depth() const { return names_.size(); }

    void Open(std::string name)
    {
        if (name == "td" || name == "th") {
            if (name == "td" && !IsOpen("tr")) {
                OpenTable();
                names_.emplace_back("tr");
            }
            CloseUpTo({"tr"});
        } else if (name == "tr") {
            if (!IsOpen("table"))
                OpenTable();
            CloseUpTo({"table", "thead", "tbody", "tfoot"});
        } else if (name == "thead" || name == "tbody" || name == "tfoot" || name == "caption") {
            CloseUpTo({"table"});
        } else if (name == "dt" || name == "dd") {
            CloseUpTo({"dl"});
        } else if (name == "p") {
            std::size_t at = names_.size();
            while (at > 0 && IsInline(names_[at - 1]))
                --at;
            if (at > 0 && names_[at - 1] == "p")
                CloseFrom(at - 1);
        } else if (name == "li") {
            if (!names_.empty() && names_.back() == "li")
                CloseFrom(names_.size() - 1);
        }
        if (name == "table")
            OpenTable();
        else
            names_.push_back(std::move(name));
    }

    // Closes the innermost open name and everything opened inside it; an end
    // tag without its start changes nothing.
    void Close(std::string_view name)
    {
        for (std::size_t at = names_.size(); at-- > 0;) {
            if (names_[at] == name) {
                CloseFrom(at);
                return;
            }
        }
    }

private:
    bool IsOpen(std::string_view name) const
    {
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }

    void OpenTable() { names_.emplace_back("table"); }

    // Closes what opened inside the innermost of names; everything where
    // none is open.
    void CloseUpTo(std::initializer_list<std::string_view> names)
    {
        while (!names_.empty() && !IsOneOf(names_.back(), names))
            CloseFrom(names_.size() - 1);
    }

    // Closes the element at and everything opened inside it.
    void CloseFrom(std::size_t at) { names_.resize(at); }

    std::vector<std::string> names_;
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

// Tags after which the text goes on in a line of its own.
bool EndsALine(std::string_view name)
{
    return IsOneOf(name,
                   {"br", "p",  "div", "li", "td", "th", "tr", "table", "ul", "ol",         "dl",     "dt",
                    "dd", "h1", "h2",  "h3", "h4", "h5", "h6", "pre",   "hr", "blockquote", "center", "caption"});
}

// The length of the text that runs on without a blank where a line could
// break, across the inline tags in it. A character entity counts as one
// character, and a character beyond ASCII never breaks the text here, though
// the view may break a line there.
class TUnbrokenText {
public:
    void Break() { length_ = 0; }

    // Follows html[from, to); where the text passes the bound, that
    // character's offset, else npos. from may be npos: no text.
    std::size_t Cut(std::string_view html, std::size_t from, std::size_t to)
    {
        for (std::size_t at = from; at < to; ++at) {
            const char byte = html[at];
            if (IsBlank(byte)) {
                length_ = 0;
                continue;
            }
            if (IsContinuationByte(byte))
                continue;
            if (++length_ > kPreviewUnbrokenText)
                return at;
            if (byte == '&') {
                std::size_t name = at + 1;
                while (name < to && (IsAsciiLetter(html[name]) || (html[name] >= '0' && html[name] <= '9') ||
                                     html[name] == '#'))
                    ++name;
                if (name < to && html[name] == ';')
                    at = name;
            }
        }
        return std::string_view::npos;
    }

private:
    std::size_t length_ = 0;
};

// The work of laying out the tables in frame and below: a cell counts 2, a
// table 4, and each again for every table around it, so its cost doubles with
// each level. Counting stops once it passes the bound.
std::int64_t TableWorkIn(const QTextFrame& frame, int enclosingTables)
{
    const std::int64_t level = std::int64_t{1} << std::min(enclosingTables, 40);
    std::int64_t work = 0;
    for (const QTextFrame* child : frame.childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(child);
        if (table != nullptr)
            work += level * (4 + 2 * std::int64_t{table->rows()} * table->columns());
        work += TableWorkIn(*child, enclosingTables + (table != nullptr ? 1 : 0));
        if (work > kPreviewTableWork)
            break;
    }
    return work;
}

// Whether html has a tag from which the importer makes a table.
bool HasTableTags(std::string_view html)
{
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        const std::string name = ReadTag(html, at).name;
        if (name == "table" || name == "tr" || name == "td")
            return true;
    }
    return false;
}

}  // namespace

std::size_t PreviewStallCut(std::string_view html)
{
    TOpenElements open;
    TUnbrokenText text;
    int styleSheets = 0;
    int images = 0;
    // Where the text after the last tag starts; npos inside an unended tag.
    std::size_t textFrom = 0;
    // The text goes on after a tag or comment whose last character is at last.
    const auto textAfter = [&](std::size_t last) { textFrom = last == std::string_view::npos ? last : last + 1; };
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        const bool comment = html.substr(at).starts_with("<!--");
        const TTag tag = comment ? TTag{} : ReadTag(html, at);
        if (!comment && tag.name.empty())
            continue;  // a '<' in the text
        if (const std::size_t cut = text.Cut(html, textFrom, at); cut != std::string_view::npos)
            return cut;
        if (comment) {
            at = html.find("-->", at + 4);
            textAfter(at == std::string_view::npos ? at : at + 2);
            if (at == std::string_view::npos)
                break;
            continue;
        }
        if (EndsALine(tag.name))
            text.Break();
        if (tag.closing) {
            open.Close(tag.name);
        } else if (tag.name == "img") {
            if (++images > kPreviewImages)
                return at;
        } else if (tag.name[0] != '!' && tag.name[0] != '?' && !IsVoid(tag.name)) {
            if (tag.name == "style" && ++styleSheets > kPreviewStyleSheets)
                return at;
            open.Open(tag.name);
            if (open.Depth() > kPreviewNesting)
                return at;
        }
        at = tag.end;
        textAfter(at);
        if (at == std::string_view::npos)
            break;
    }
    const std::size_t cut = text.Cut(html, textFrom, html.size());
    return cut == std::string_view::npos ? html.size() : cut;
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

bool TPreview::TablesWithinBound(std::string_view html)
{
    // Importing is quick; laying out is what takes the time. The scratch
    // document asks this view for resources, so it reads nothing either.
    QTextDocument scratch(this);
    scratch.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    return TableWorkIn(*scratch.rootFrame(), 0) <= kPreviewTableWork;
}

std::size_t TPreview::TableCut(std::string_view html)
{
    if (!HasTableTags(html) || TablesWithinBound(html))
        return html.size();
    // The importer's tables follow rules of its own for broken HTML, so the
    // cut is found by trying: the longest part up to a tag whose tables stay
    // within the bound.
    std::vector<std::size_t> tags;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1))
        tags.push_back(at);
    std::size_t within = 0;  // tags[within - 1] is a cut that stays within
    std::size_t beyond = tags.size();
    while (within < beyond) {
        const std::size_t middle = within + (beyond - within + 1) / 2;
        if (TablesWithinBound(html.substr(0, tags[middle - 1])))
            within = middle;
        else
            beyond = middle - 1;
    }
    return within == 0 ? 0 : tags[within - 1];
}

void TPreview::Render(std::string_view html)
{
    const std::size_t sized = PreviewCut(html, kRenderedBytes);
    const std::size_t stalling = PreviewStallCut(html.substr(0, sized));
    const std::size_t cut = TableCut(html.substr(0, stalling));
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
        end.insertText(tr("（ここから先は表示に時間がかかりすぎるため、プレビューに表示していません）"), note);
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
