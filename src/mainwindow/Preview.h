#pragma once
// The rendered view beside the output area: its text as a browser shows the
// code block, read-only, drawn from that text alone.

#include <QTextEdit>
#include <QTimer>
#include <string_view>

namespace vintrel {

class TOutputMemo;

class TPreview : public QTextEdit {
    Q_OBJECT

public:
    // How long the area must stay unchanged before the view follows it.
    static constexpr int kFollowDelayMs = 250;

    explicit TPreview(QWidget* parent = nullptr);

    // Follows area's text from now on, while shown.
    void Follow(TOutputMemo* area);

    // html is UTF-8; its first kPreviewBytes, cut at a line end, are shown
    // as the code block the clipboard offers rich clients, through
    // PreviewMarkup; a note says where the view stops short.
    void Render(std::string_view html);

    // Shows the area's current text at once, unless it already does.
    void RenderNow();
    // Whether the view shows the area's current text.
    bool IsCurrent() const { return current_; }

protected:
    // Images, style sheets and every other resource: none, from anywhere.
    // The markup names none; this holds should Qt ever ask.
    QVariant loadResource(int type, const QUrl& name) override;
    void showEvent(QShowEvent* event) override;

private:
    void AreaChanged();

    TOutputMemo* area_ = nullptr;
    QTimer follow_;
    bool current_ = false;
};

}  // namespace vintrel
