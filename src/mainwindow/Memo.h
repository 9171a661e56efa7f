#pragma once
// Multi-line text boxes that keep the meaning of a classic memo: a text of lines
// separated by CR LF, a first line to read, lines appended one at a time.

#include <QPlainTextEdit>
#include <cstddef>
#include <string>
#include <string_view>

#include "mainwindow/OutputFont.h"

namespace vintrel {

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    // Off: Enter is left to the window (its default button) and never breaks a line.
    bool WantReturns = true;

    // The first line, at most 4096 characters.
    QString FirstLine() const;
    // The text becomes text followed by a line break when the box is empty.
    void AddLine(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A memo shows its selection only while it has the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void ShowSelection(bool shown);
};

// The output area. A conversion's result can hold characters that the editor's
// document would rewrite (CR, U+2028, U+2029, no-break spaces); until the user
// edits it, the area hands out exactly the text it was given.
class TOutputMemo : public TMemo {
    Q_OBJECT

public:
    explicit TOutputMemo(QWidget* parent = nullptr);

    // On: a copy of the whole area by hand carries the HTML too, as the
    // conversion's copy does; a part of it is always text only.
    bool CopyWholeFormatted = false;

    void ClearLines();
    // Throws EOutOfCapacity, leaving the area as it was, when the result would not fit.
    void AppendLine(std::string_view utf8);
    void SetText(std::string utf8);

    // The whole text, UTF-8, lines separated by CR LF.
    std::string TextBytes() const;
    // The first count bytes of TextBytes(), or all of it when shorter, without
    // building the whole text.
    std::string LeadingBytes(std::size_t count) const;
    // The clipboard receives the whole text as plain text and, with alsoHtml,
    // as HTML the code block (HtmlBlock) of the text less the line break that
    // ends the area's last line, which is what a conversion's fragment gets.
    void SelectAllAndCopy(bool alsoHtml = false);

    const TOutputFont& OutputFont() const { return font_; }
    void SetOutputFont(const TOutputFont& font);

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    void ApplyFont();

    std::string exact_;
    bool exactValid_ = true;
    bool settingText_ = false;
    TOutputFont font_;
};

}  // namespace vintrel
