#pragma once
// The conversion commands' operations, carried out on the main window's
// controls, Qt's clipboard and the file system.

#include <string>
#include <string_view>

#include "convert/ConversionCommands.h"

namespace vintrel {

// A forward declaration is enough, because only a reference is stored here.
class TfrmMain;

class TQtConversionHost final : public IConversionHost {
public:
    explicit TQtConversionHost(TfrmMain& window) : window_(window) {}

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

private:
    // Borrowed, not owned: the window must outlive this object, and a reference cannot later be
    // pointed at another window.
    TfrmMain& window_;
};

}  // namespace vintrel
