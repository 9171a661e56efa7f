#pragma once
// The rendered view beside the output area: its text as a browser shows the
// fragment, read-only, drawn from that text alone.

#include <QTextEdit>
#include <QTimer>
#include <cstddef>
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

    // html is UTF-8; only its first kRenderedBytes, cut at a line end, are shown,
    // as the code block the clipboard offers rich clients.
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
    void AreaChanged();
    void ApplyFont();

    TOutputMemo* area_ = nullptr;
    QTimer follow_;
    bool current_ = false;
};

// Where to cut html of more than limit bytes: just after its last "<br>" or
// line break within the limit, or else at the last whole character.
std::size_t PreviewCut(std::string_view html, std::size_t limit);

}  // namespace vintrel
