#pragma once
// The conversion commands' operations, carried out on the main window's
// controls and Qt's clipboard.

#include <QString>
#include <optional>

#include "convert/ConversionCommands.h"

namespace vintrel {

class TfrmMain;

// The wait cursor for as long as it lives.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// A file's bytes as the output area shows them: UTF-8 byte-order mark dropped,
// line breaks CR LF, cut before the first NUL, then decoded as UTF-8 when valid
// and as Shift-JIS otherwise. Returned as UTF-8.
std::string DecodeTextFile(const QByteArray& bytes);

class TQtConversionHost final : public IConversionHost {
public:
    explicit TQtConversionHost(TfrmMain& window) : window_(window) {}

    bool ClipboardHasText() override;
    std::string ClipboardText() override;
    void ClearOutput() override;
    void AppendOutputLine(std::string_view utf8) override;
    void SelectAllOutputAndCopy() override;
    void LoadOutputFromFile(const std::string& path) override;
    std::size_t OutputCapacity() override;
    bool CommentColorChecked() override;
    bool ColBoldChecked() override;
    bool ColColorChecked() override;
    std::string TabSpaceLine() override;
    bool ExecuteOpenDialog(std::string& path) override;

    // The file command is busy from the moment its file is chosen.
    void EndBusy() { busy_.reset(); }

private:
    TfrmMain& window_;
    std::optional<TBusyCursor> busy_;
};

}  // namespace vintrel
