#pragma once
// The main window: the output area above, the panel of options and buttons
// below, the menu bar and the three dialogs. All live state is held in these
// controls; the members are public so that the settings steps and the tests
// reach the controls by their names.

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "model/OptionItems.h"

class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QWidget;

namespace vintrel {

class TMemo;
class TOutputMemo;
class TFontDialog;
class TNameOnlyIconProvider;
class TPreview;
class TfrmMain;
class TQtConversionHost;

// The main window from the start of its construction to the end of the run.
extern TfrmMain* frmMain;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window into frmMain, runs its creation step and shows it.
    static std::unique_ptr<TfrmMain> Create();

    TfrmMain();
    ~TfrmMain() override;

    TOutputMemo* mmoHTML = nullptr;
    QWidget* Panel1 = nullptr;
    QCheckBox* chkCommentColor = nullptr;
    QCheckBox* chkColBold = nullptr;
    QCheckBox* chkColColor = nullptr;
    QLabel* Label1 = nullptr;
    TMemo* mmoTabSpace = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdConvertClip = nullptr;
    QPushButton* cmdHelp = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuExeConvertClip = nullptr;
    QAction* mnuExit = nullptr;
    QAction* N2 = nullptr;
    QAction* mnuSaveAs = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuCommentColor = nullptr;
    QAction* mnuColBold = nullptr;
    QAction* mnuColColor = nullptr;
    QAction* mnuReturnRight = nullptr;
    QAction* N7 = nullptr;
    QAction* mnuFont = nullptr;
    QAction* mnuHelp = nullptr;
    QMenu* mnuShow = nullptr;
    QFileDialog* SaveDialog = nullptr;
    TFontDialog* FontDialog = nullptr;
    QAction* mnuExeConvertFile = nullptr;
    QPushButton* cmdConvertFile = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QAction* N1 = nullptr;
    // The rendered preview right of the output area, and the option to put a
    // conversion's result on the clipboard as HTML as well.
    QSplitter* Splitter1 = nullptr;
    TPreview* htmPreview = nullptr;
    QAction* mnuPreview = nullptr;
    QAction* mnuCopyFormatted = nullptr;
    QAction* mnuSyntaxColor = nullptr;
    QAction* mnuStripHeader = nullptr;

    // The option items, one for each row of kOptionItems: its menu item, and
    // its check box where the row has one. The named members above are the
    // same controls under their designed names.
    struct TOptionControls {
        QAction* item = nullptr;
        QCheckBox* box = nullptr;
    };
    std::array<TOptionControls, kOptionItems.size()> optionControls{};
    // The option's value: its box's state, else its item's mark.
    bool OptionOn(std::size_t row) const;
    // As a stored value sets it: a changed box brings its item along.
    void SetOptionOn(std::size_t row, bool on);

    void cmdExitClick(QObject* Sender);
    void cmdConvertClipClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void cmdHelpClick(QObject* Sender);
    // An option's box copies its state to the item; its item inverts its
    // mark and copies it to the box, where there is one.
    void OptionBoxClick(std::size_t row);
    void OptionItemClick(std::size_t row);
    void mnuSaveAsClick(QObject* Sender);
    void mnuReturnRightClick(QObject* Sender);
    void mnuFontClick(QObject* Sender);
    void cmdConvertFileClick(QObject* Sender);
    void mnuPreviewClick(QObject* Sender);

    // The least inside a window can be used at: enough of a title bar to take
    // hold of, the window's edges to resize it by, and the menu bar. A stored
    // size below it is none a user made.
    QSize LeastUsableSize() const;
    // The inside such a stored size opens at: the menu bar, the least output
    // area and the panel with every control on it whole. The user may still
    // make the window smaller, down to the least usable size and below.
    QSize SmallestWholeSize() const;

    // The wrap mode: the check mark of mnuReturnRight shown through the area's
    // scroll bars and wrapping.
    void ApplyWrapMode();

    // The preview is shown while mnuPreview carries its check mark.
    void ApplyPreview();
    // The preview's width in pixels, kept while it is hidden; a width of 0 or
    // less gives the first-start width.
    int PreviewWidth() const;
    void SetPreviewWidth(int width);

    // The dialogs, built when first asked for: building them costs more than
    // the rest of the window, and most runs never open one. SaveDialog,
    // OpenDialog and FontDialog stay null until then.
    QFileDialog* ReadySaveDialog();
    QFileDialog* ReadyOpenDialog();
    TFontDialog* ReadyFontDialog();

    // Shows a file dialog opened on the full path and filter last confirmed with
    // it in this run; true with the chosen path when the user confirms.
    bool ExecuteFileDialog(QFileDialog* dialog, QString& path);

    // Converts the file as the file command does once its dialog is confirmed.
    void ConvertDroppedFile(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Exactly one local file, not a folder, may be dropped anywhere on the
    // window; any other drag is refused and changes nothing.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildMenu();
    QFileDialog* MakeFileDialog(const char* name, const QStringList& filters, const QString& suffix);
    void ConnectHandlers();
    // Arrow keys move among the panel's controls in tab order, never leaving it.
    void MovePanelFocus(QWidget* from, bool forward);
    // The panel's focusable controls in tab order.
    std::vector<QWidget*> PanelControls() const;

    struct TDialogMemory {
        QString path;
        QString filter;
    };
    TDialogMemory& MemoryOf(QFileDialog* dialog);

    std::unique_ptr<TQtConversionHost> conversionHost_;
    // The file dialogs' models use it from a thread of their own until they
    // are destroyed, which the window's destructor does first.
    std::unique_ptr<TNameOnlyIconProvider> fileIcons_;
    TDialogMemory openMemory_;
    TDialogMemory saveMemory_;
    int previewWidth_ = 0;  // set from the first-start width when built
};

}  // namespace vintrel
