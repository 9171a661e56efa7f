#pragma once
// The conversion commands' operations on the Windows main window.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/ConversionCommands.h"

namespace vintrel::win32 {

class TMainWindow;

// The area's text is kept here while a command runs and shown once it is
// done: the clipboard gets the result first, and the area, slow with a large
// text, fills after it.
class TWin32ConversionHost final : public IConversionHost {
public:
    explicit TWin32ConversionHost(TMainWindow& window) : w(window) {}

    bool ClipboardHasText() override;
    std::string ClipboardText() override;
    void ClearOutput() override;
    void AppendOutputLine(std::string_view utf8) override;
    void SelectAllAndCopyText() override;
    void SelectAllAndCopyTextAndHtml() override;
    void CopyToClipboard(std::string_view utf8) override;
    std::string ReadTextFile(const std::string& path) override;
    std::size_t OutputCapacity() override;
    TConvertOptions Options() override;
    bool StripHeader() override;
    bool ExecuteOpenDialog(std::string& path) override;
    void BeginWait() override;
    void EndWait() override;

    // The area's text while a command runs; whether the area is to show it,
    // and selected.
    std::string text;
    bool pending = false;
    bool selectAll = false;
    // How deep the wait cursor is nested.
    int waits = 0;

private:
    TMainWindow& w;
};

}  // namespace vintrel::win32
