#pragma once
// The rendered view beside the output area: its text as a browser shows the
// fragment, read-only, drawn from that text alone.

#include <QTextEdit>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vintrel {

class TOutputMemo;

class TPreview : public QTextEdit {
    Q_OBJECT

public:
    // Laying out more HTML than this at once would stall the window; the part
    // beyond is left out with a note.
    static constexpr std::size_t kRenderedBytes = std::size_t{128} << 10;
    // How long the area must stay unchanged before the view follows it.
    static constexpr int kFollowDelayMs = 250;

    explicit TPreview(QWidget* parent = nullptr);

    // Follows area's text and output font from now on, while shown.
    void Follow(TOutputMemo* area);

    // html is UTF-8; only its first kRenderedBytes, cut at a line end, are
    // shown, and of those only what PreviewStallCut keeps and what keeps the
    // tables within kPreviewTableWork, as the code block the clipboard offers
    // rich clients; a note says where the view stops short.
    void Render(std::string_view html);

    // Shows the area's current text at once, unless it already does.
    void RenderNow();
    // Whether the view shows the area's current text.
    bool IsCurrent() const { return current_; }

protected:
    // Images, style sheets and every other resource: none, from anywhere.
    QVariant loadResource(int type, const QUrl& name) override;
    void showEvent(QShowEvent* event) override;

private:
    // Whether laying out html's tables stays within kPreviewTableWork.
    bool TablesWithinBound(std::string_view html);
    // Where html must be cut for that: at a tag, or html.size().
    std::size_t TableCut(std::string_view html);

    void AreaChanged();
    void ApplyFont();

    TOutputMemo* area_ = nullptr;
    QTimer follow_;
    bool current_ = false;
};

// Laying out HTML in the view takes time that grows with the square of its
// nesting, of its style sheets, of its pictures and of a text that no blank
// breaks, and doubles with each level of tables (a few thousand levels run out
// of stack). These bound each, with room to spare for a page written by hand
// and for a line of code (which the converter joins with no-break spaces), so
// that whatever the area holds renders in a fraction of a second.
inline constexpr std::size_t kPreviewNesting = 64;
// Tables and cells as the importer builds them: a cell counts 2 and a table
// 4, each twice for every table around it.
inline constexpr std::int64_t kPreviewTableWork = 2048;
inline constexpr int kPreviewStyleSheets = 100;
inline constexpr int kPreviewImages = 1000;
// Characters.
inline constexpr std::size_t kPreviewUnbrokenText = 4096;

// Where html must be cut so that it stays within those bounds but the one on
// tables: at the start of the first tag past one of them, or html.size() when
// all of it does.
// Errs on the side of cutting: an element is taken to stay open unless its
// end tag or a sibling that a browser lets end it follows.
std::size_t PreviewStallCut(std::string_view html);

// Where to cut html of more than limit bytes: just after its last "<br>" or
// line break within the limit, or else at the last whole character.
std::size_t PreviewCut(std::string_view html, std::size_t limit);

}  // namespace vintrel
