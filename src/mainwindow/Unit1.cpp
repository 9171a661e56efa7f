#include "mainwindow/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetricsF>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextOption>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/DesignedFonts.h"
#include "app/FailurePath.h"
#include "app/Keys.h"
#include "app/WaylandDesktop.h"
#include "convert/ConversionCommands.h"
#include "help/Unit2.h"
#include "mainwindow/ConversionHost.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/FontDialog.h"
#include "mainwindow/KeyboardFirst.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "model/OptionItems.h"
#include "model/SaveText.h"
#include "model/Settings.h"
#include "model/WindowTexts.h"
#include "settings/SettingsSteps.h"
#include "shared/Language.h"

namespace vintrel {

TfrmMain* frmMain = nullptr;

namespace {

constexpr int kPanelHeight = 67;
constexpr int kLabelWidth = 44;  // "タブ間隔" as designed, 4 short of the tab-width box
constexpr int kSmallestPixels = 8;

// A caption both windows share, in the program's language.
QString Shown(const char* caption)
{
    return QCoreApplication::translate(caption::kWindowTextScope, caption);
}

// The largest pixel size, from the font's own down, at which fits holds: a
// substitute for the designed face can be wider or taller than it was.
template <class Fits>
QFont FittedFont(QFont font, Fits fits)
{
    while (font.pixelSize() > kSmallestPixels && !fits(QFontMetricsF(font)))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// The panel's captions. The designed face's stand-ins set Latin letters at a
// fixed width, which reads as typewriting in an English caption: English takes
// the desktop's own face, at the designed height.
QFont CaptionFont()
{
    if (ProgramLanguage() != TLanguage::English)
        return DesignedWindowFont();
    QFont font = QApplication::font();
    font.setPixelSize(DesignedWindowFont().pixelSize());
    return font;
}

QFont ButtonFont()
{
    QFont font(DesignedButtonFace());
    font.setPixelSize(12);
    font.setBold(true);
    return ShownFont(font);
}

// The list matches the patterns of filter as the classic dialog reads them:
// they stand between its last brackets, apart by ";" where Qt would take only
// blanks, and "*.*" also names files without a dot, which Qt would skip.
void MatchFilterPatterns(QFileDialog* dialog, const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open < 0 || !filter.endsWith(u')'))
        return;
    QStringList patterns = filter.mid(open + 1, filter.size() - open - 2)
                               .split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
    }
    if (auto* model = dialog->findChild<QFileSystemModel*>())
        model->setNameFilters(patterns);
}

// The filter as the user picks it, or as the program selects it.
void SelectFilter(QFileDialog* dialog, const QString& filter)
{
    dialog->selectNameFilter(filter);
    MatchFilterPatterns(dialog, filter);
}

// Qt's file model writes a file's size and date by the system's locale, so that
// an English window on a German desktop would show "6 Bytes". The English
// program writes them in its own language, as the rest of its dialogs speak it.
class TProgramLocaleFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        constexpr int kSizeColumn = 1;
        constexpr int kDateColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// The full path of the one local file a drag carries; empty for several files,
// a folder, a remote URL or mere text. A file URL that names a host other than
// this one ("localhost") is remote too, though Qt would take its path here.
QString DroppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    QUrl url = urls.front();
    if (!url.host().isEmpty() && url.host().compare(u"localhost", Qt::CaseInsensitive) != 0)
        return {};
    url.setHost(QString());
    const QFileInfo file(url.toLocalFile());
    if (file.isDir())
        return {};
    return file.absoluteFilePath();
}

}  // namespace

std::unique_ptr<TfrmMain> TfrmMain::Create()
{
    auto window = std::make_unique<TfrmMain>();
    TfrmMain* created = window.get();
    Guarded([created] { created->FormCreate(created); });
    window->show();
    return window;
}

TfrmMain::TfrmMain()
{
    frmMain = this;
    setWindowTitle(Shown(caption::kWindow));
    BuildLayout();
    BuildMenu();
    conversionHost_ = std::make_unique<TQtConversionHost>(*this);
    ConnectHandlers();
    // Drops land on the window as a whole, also over the two text boxes, which
    // would otherwise take a dragged file's name or a text as typing.
    setAcceptDrops(true);
    for (TMemo* box : {static_cast<TMemo*>(mmoHTML), mmoTabSpace}) {
        box->setAcceptDrops(false);
        box->viewport()->setAcceptDrops(false);
    }
    ApplyWrapMode();
    ApplyPreview();
    // Until the creation step applies the stored geometry the window system
    // places the window, at the size a first start gets.
    resize(kFirstStartWidth, kFirstStartHeight);
    // No least size of the window's own: its layout's would keep it from the
    // stored size. The panel keeps its height and is cut instead.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    cmdConvertClip->setFocus(Qt::OtherFocusReason);
}

TfrmMain::~TfrmMain()
{
    Guarded([this] { FormDestroy(this); });
    // The box asks for updates while its parts are being taken down.
    disconnect(mmoTabSpace, &QPlainTextEdit::updateRequest, nullptr, nullptr);
    // Before the icon provider their models use from another thread goes.
    delete SaveDialog;
    SaveDialog = nullptr;
    delete OpenDialog;
    OpenDialog = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::BuildLayout()
{
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // With the preview hidden the splitter shows the output area alone, edge to
    // edge, as if it were not there.
    Splitter1 = new QSplitter(Qt::Horizontal, client);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    mmoHTML = new TOutputMemo(Splitter1);
    mmoHTML->setObjectName(QStringLiteral("mmoHTML"));
    Splitter1->addWidget(mmoHTML);
    htmPreview = new TPreview(Splitter1);
    htmPreview->setObjectName(QStringLiteral("htmPreview"));
    Splitter1->addWidget(htmPreview);
    htmPreview->hide();
    // A wider or narrower window changes the output area; the preview keeps
    // the width the user gave it.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    htmPreview->Follow(mmoHTML);
    previewWidth_ = kFirstStartPreviewWidth;
    column->addWidget(Splitter1, 1);

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    Panel1->setFont(DesignedWindowFont());
    column->addWidget(Panel1);
    setCentralWidget(client);

    Label1 = new QLabel(Shown(caption::kTabSpace), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(216, 8);
    Label1->setFont(FittedFont(CaptionFont(), [this](const QFontMetricsF& metrics) {
        return metrics.horizontalAdvance(Label1->text()) <= kLabelWidth;
    }));
    Label1->adjustSize();

    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        const TOptionItem& row = kOptionItems[k];
        if (row.boxName == nullptr)
            continue;
        auto* box = new QCheckBox(Shown(row.boxCaption), Panel1);
        box->setObjectName(QString::fromLatin1(row.boxName));
        box->setGeometry(row.boxPlace.left, row.boxPlace.top, row.boxPlace.width, row.boxPlace.height);
        box->setFont(CaptionFont());
        box->setChecked(FirstStartOn(row));
        optionControls[k].box = box;
    }
    chkCommentColor = optionControls[OptionAt(TSettingId::CommentColor)].box;
    chkColBold = optionControls[OptionAt(TSettingId::ColBold)].box;
    chkColColor = optionControls[OptionAt(TSettingId::ColColor)].box;

    mmoTabSpace = new TMemo(Panel1);
    mmoTabSpace->setObjectName(QStringLiteral("mmoTabSpace"));
    mmoTabSpace->setGeometry(264, 8, 33, 17);
    mmoTabSpace->WantReturns = false;
    mmoTabSpace->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoTabSpace->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoTabSpace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoTabSpace->document()->setDocumentMargin(1);
    mmoTabSpace->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    // The box is one line high: its line, margins included, must fit inside the frame.
    const int lineRoom = mmoTabSpace->contentsRect().height() - 2;
    mmoTabSpace->setFont(FittedFont(mmoTabSpace->font(), [lineRoom](const QFontMetricsF& metrics) {
        return std::ceil(metrics.height()) <= lineRoom;
    }));
    // Only the first line is ever read, so that is the line the box shows,
    // whatever else it holds and wherever the caret is.
    // The editor moves its scroll bar silently when it brings the caret into
    // view; the update it then asks for is what shows the move.
    connect(mmoTabSpace, &QPlainTextEdit::updateRequest, mmoTabSpace, [box = mmoTabSpace] {
        if (box->verticalScrollBar()->value() != 0)
            box->verticalScrollBar()->setValue(0);
    });
    mmoTabSpace->setPlainText(QString::number(kFirstStartTabSpace));

    auto makeButton = [this](const char* name, const QString& caption, QRect bounds) {
        auto* button = new QPushButton(caption, Panel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(bounds);
        button->setFont(ButtonFont());
        // Enter on a focused button clicks it, as in a dialog.
        button->setAutoDefault(true);
        return button;
    };
    cmdExit = makeButton("cmdExit", Shown(caption::kExit), {536, 8, 65, 52});
    cmdConvertClip = makeButton("cmdConvertClip", QString::fromLatin1(caption::kConvertClip), {400, 8, 129, 25});
    cmdConvertClip->setDefault(true);
    cmdHelp = makeButton("cmdHelp", Shown(caption::kHelp), {328, 8, 65, 52});
    // The menu bar's "ヘルプ(&H)" owns Alt+H and runs the same command; two owners
    // would make the key ambiguous and neither would fire.
    cmdHelp->setShortcut(QKeySequence());
    cmdConvertFile = makeButton("cmdConvertFile", QString::fromLatin1(caption::kConvertFile), {400, 35, 129, 25});

    // The tab cycle: the panel's controls by their order, then the output area.
    std::vector<QWidget*> order = PanelControls();
    order.insert(order.end(), {mmoHTML, htmPreview});
    for (std::size_t k = 0; k + 1 < order.size(); ++k)
        setTabOrder(order[k], order[k + 1]);

    for (QWidget* control : PanelControls())
        control->installEventFilter(this);
}

void TfrmMain::BuildMenu()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    auto makeAction = [this](QMenu* menu, const char* name, const QString& caption) {
        auto* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto makeSeparator = [](QMenu* menu, const char* name) {
        auto* separator = menu->addSeparator();
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };

    mnuFile = MainMenu->addMenu(Shown(caption::kMenuFile));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExeConvertClip = makeAction(mnuFile, "mnuExeConvertClip", Shown(caption::kMenuConvertClip));
    mnuExeConvertFile = makeAction(mnuFile, "mnuExeConvertFile", Shown(caption::kMenuConvertFile));
    N1 = makeSeparator(mnuFile, "N1");
    mnuSaveAs = makeAction(mnuFile, "mnuSaveAs", Shown(caption::kMenuSaveAs));
    N2 = makeSeparator(mnuFile, "N2");
    mnuExit = makeAction(mnuFile, "mnuExit", Shown(caption::kMenuExit));

    mnuShow = MainMenu->addMenu(Shown(caption::kMenuShow));
    mnuShow->setObjectName(QStringLiteral("mnuShow"));
    mnuFont = makeAction(mnuShow, "mnuFont", Shown(caption::kMenuFont));
    N7 = makeSeparator(mnuShow, "N7");
    mnuReturnRight = makeAction(mnuShow, "mnuReturnRight", Shown(caption::kMenuReturnRight));
    mnuReturnRight->setCheckable(true);
    mnuPreview = makeAction(mnuShow, "mnuPreview", tr("プレビュー(&P)"));
    mnuPreview->setCheckable(true);
    mnuPreview->setChecked(kFirstStartPreview);

    mnuOptions = MainMenu->addMenu(Shown(caption::kMenuOptions));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        const TOptionItem& row = kOptionItems[k];
        if (row.separatorName != nullptr)
            makeSeparator(mnuOptions, row.separatorName);
        QAction* item = makeAction(mnuOptions, row.itemName, Shown(row.itemCaption));
        item->setCheckable(true);
        item->setChecked(FirstStartOn(row));
        optionControls[k].item = item;
    }
    mnuCommentColor = optionControls[OptionAt(TSettingId::CommentColor)].item;
    mnuColBold = optionControls[OptionAt(TSettingId::ColBold)].item;
    mnuColColor = optionControls[OptionAt(TSettingId::ColColor)].item;
    mnuSyntaxColor = optionControls[OptionAt(TSettingId::SyntaxColor)].item;
    mnuStripHeader = optionControls[OptionAt(TSettingId::StripHeader)].item;
    mnuCopyFormatted = optionControls[OptionAt(TSettingId::CopyFormatted)].item;
    // However the item's mark changes (a choice, the stored value).
    mmoHTML->CopyWholeFormatted = mnuCopyFormatted->isChecked();
    connect(mnuCopyFormatted, &QAction::toggled, mmoHTML, [this](bool on) { mmoHTML->CopyWholeFormatted = on; });

    mnuHelp = MainMenu->addAction(Shown(caption::kMenuHelp));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
}

QFileDialog* TfrmMain::MakeFileDialog(const char* name, const QStringList& filters, const QString& suffix)
{
    if (!fileIcons_)
        fileIcons_ = std::make_unique<TNameOnlyIconProvider>();
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (ProgramLanguage() == TLanguage::English)
        dialog->setProxyModel(new TProgramLocaleFileColumns(dialog));
    PrepareFileDialog(dialog, fileIcons_.get());
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(suffix);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& filter) { MatchFilterPatterns(dialog, filter); });
    return dialog;
}

QFileDialog* TfrmMain::ReadySaveDialog()
{
    if (SaveDialog != nullptr)
        return SaveDialog;
    SaveDialog = MakeFileDialog("SaveDialog", {Shown(caption::kHtmlFiles), Shown(caption::kAllFiles)},
                                QStringLiteral("htm"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return SaveDialog;
}

QFileDialog* TfrmMain::ReadyOpenDialog()
{
    if (OpenDialog != nullptr)
        return OpenDialog;
    // No default suffix here: Qt would append it to every dotless name, so that
    // an existing file without a dot could not be opened.
    // Exported modules after the two classic entries, whose order stays.
    OpenDialog = MakeFileDialog("OpenDialog",
                                {Shown(caption::kTextFiles), Shown(caption::kAllFiles), Shown(caption::kVbaFiles)},
                                QString());
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    return OpenDialog;
}

TFontDialog* TfrmMain::ReadyFontDialog()
{
    if (FontDialog != nullptr)
        return FontDialog;
    FontDialog = new TFontDialog(this);
    FontDialog->setObjectName(QStringLiteral("FontDialog"));
    return FontDialog;
}

void TfrmMain::ConnectHandlers()
{
    using Handler = void (TfrmMain::*)(QObject*);
    auto guarded = [this](Handler handler) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(this); }); };
    };
    // A checkable item has already flipped itself when it is chosen; undo that
    // so that the handler's own inversion is the only one.
    auto unflipped = [](QAction* item, auto handler) {
        return [item, handler] {
            {
                const QSignalBlocker blocker(item);
                item->setChecked(!item->isChecked());
            }
            Guarded(handler);
        };
    };
    auto guardedMenuItem = [this, unflipped](QAction* item, Handler handler) {
        return unflipped(item, [this, handler] { (this->*handler)(this); });
    };

    connect(cmdConvertClip, &QPushButton::clicked, this, guarded(&TfrmMain::cmdConvertClipClick));
    connect(mnuExeConvertClip, &QAction::triggered, this, guarded(&TfrmMain::cmdConvertClipClick));
    connect(cmdConvertFile, &QPushButton::clicked, this, guarded(&TfrmMain::cmdConvertFileClick));
    connect(mnuExeConvertFile, &QAction::triggered, this, guarded(&TfrmMain::cmdConvertFileClick));
    connect(cmdExit, &QPushButton::clicked, this, guarded(&TfrmMain::cmdExitClick));
    connect(mnuExit, &QAction::triggered, this, guarded(&TfrmMain::cmdExitClick));
    connect(cmdHelp, &QPushButton::clicked, this, guarded(&TfrmMain::cmdHelpClick));
    // A bar item without a menu would stay highlighted through the modal help
    // window that its command opens; the bar lets go of it first.
    connect(mnuHelp, &QAction::triggered, this, [this, help = guarded(&TfrmMain::cmdHelpClick)] {
        MainMenu->setActiveAction(nullptr);
        help();
    });
    connect(mnuSaveAs, &QAction::triggered, this, guarded(&TfrmMain::mnuSaveAsClick));
    connect(mnuFont, &QAction::triggered, this, guarded(&TfrmMain::mnuFontClick));
    connect(mnuReturnRight, &QAction::triggered, this,
            guardedMenuItem(mnuReturnRight, &TfrmMain::mnuReturnRightClick));
    connect(mnuPreview, &QAction::triggered, this, guardedMenuItem(mnuPreview, &TfrmMain::mnuPreviewClick));
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { previewWidth_ = htmPreview->width(); });

    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        const TOptionControls& option = optionControls[k];
        connect(option.item, &QAction::triggered, this, unflipped(option.item, [this, k] { OptionItemClick(k); }));
        if (option.box != nullptr)
            connect(option.box, &QCheckBox::toggled, this,
                    [this, k] { Guarded([this, k] { OptionBoxClick(k); }); });
    }
}

std::vector<QWidget*> TfrmMain::PanelControls() const
{
    std::vector<QWidget*> controls{cmdConvertClip, cmdConvertFile, cmdExit};
    for (const TOptionControls& option : optionControls) {
        if (option.box != nullptr)
            controls.push_back(option.box);
    }
    controls.insert(controls.end(), {mmoTabSpace, cmdHelp});
    return controls;
}

void TfrmMain::MovePanelFocus(QWidget* from, bool forward)
{
    const std::vector<QWidget*> controls = PanelControls();
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    const auto at = std::find(controls.begin(), controls.end(), from) - controls.begin();
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        const std::ptrdiff_t next = ((at + (forward ? step : -step)) % count + count) % count;
        QWidget* candidate = controls[static_cast<std::size_t>(next)];
        if (candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched == mmoTabSpace)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;

    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        MovePanelFocus(widget, true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        MovePanelFocus(widget, false);
        return true;
    case Qt::Key_X:
        // An access letter works alone where letters are not typed as text.
        if (plain) {
            cmdExit->click();
            return true;
        }
        break;
    case Qt::Key_H:
        if (plain) {
            cmdHelp->click();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (HasShiftCtrlOrAlt(key))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void TfrmMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The program that started the drag waits for the drop to end; a message
    // box opened in here would keep it waiting.
    QTimer::singleShot(0, this, [this, path] {
        RunWithKeyboard(this, NativeWaylandHabits().clipboardOnlyWithKeyboard,
                        [this, path] { Guarded([this, path] { ConvertDroppedFile(path); }); });
    });
}

void TfrmMain::ConvertDroppedFile(const QString& path)
{
    ConvertChosenFile(*conversionHost_, path.toStdString());
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // What reaches the window is Enter that no control took: a check box's or the
    // tab-width box's. It presses the default button.
    if (IsEnter(event) && !HasShiftCtrlOrAlt(event)) {
        cmdConvertClip->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

TfrmMain::TDialogMemory& TfrmMain::MemoryOf(QFileDialog* dialog)
{
    return dialog == SaveDialog ? saveMemory_ : openMemory_;
}

bool TfrmMain::ExecuteFileDialog(QFileDialog* dialog, QString& path)
{
    TDialogMemory& memory = MemoryOf(dialog);
    const QString filter = memory.filter.isEmpty() ? dialog->nameFilters().value(0) : memory.filter;
    SelectFilter(dialog, filter);
    if (memory.path.isEmpty()) {
        dialog->selectFile(QString());
    } else {
        dialog->setDirectory(QFileInfo(memory.path).absolutePath());
        dialog->selectFile(memory.path);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    path = dialog->selectedFiles().constFirst();
    memory.path = path;
    memory.filter = dialog->selectedNameFilter();
    return true;
}

QSize TfrmMain::LeastUsableSize() const
{
    // A title bar narrower than this is its buttons alone.
    constexpr int kLeastUsableWidth = 100;
    return QSize(kLeastUsableWidth, MainMenu->sizeHint().height());
}

QSize TfrmMain::SmallestWholeSize() const
{
    // The layout's own least size holds the menu bar and the panel under the
    // least output area; below it the panel would be cut at the bottom.
    return QSize(Panel1->childrenRect().right() + 1, 0).expandedTo(layout()->totalMinimumSize());
}

void TfrmMain::ApplyWrapMode()
{
    if (mnuReturnRight->isChecked()) {
        mmoHTML->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The fragment's blanks became "&nbsp;", so long lines have almost no
        // word boundaries; wrapping anywhere keeps the layout fast.
        mmoHTML->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        mmoHTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        mmoHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
        mmoHTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    mmoHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TfrmMain::ApplyPreview()
{
    const bool shown = mnuPreview->isChecked();
    if (shown == htmPreview->isVisibleTo(this))
        return;
    if (!shown)
        previewWidth_ = htmPreview->width();
    htmPreview->setVisible(shown);
    if (shown)
        SetPreviewWidth(previewWidth_);
}

int TfrmMain::PreviewWidth() const
{
    // A narrower window may have squeezed the preview without a drag.
    return htmPreview->isVisibleTo(this) ? htmPreview->width() : previewWidth_;
}

void TfrmMain::SetPreviewWidth(int width)
{
    previewWidth_ = width > 0 ? width : kFirstStartPreviewWidth;
    if (!htmPreview->isVisibleTo(this))
        return;
    const int whole = Splitter1->width() - Splitter1->handleWidth();
    Splitter1->setSizes({std::max(whole - previewWidth_, 0), previewWidth_});
}

void TfrmMain::cmdExitClick(QObject*)
{
    close();
}

void TfrmMain::cmdConvertClipClick(QObject*)
{
    ConvertClipboard(*conversionHost_);
}

void TfrmMain::cmdConvertFileClick(QObject*)
{
    ConvertFile(*conversionHost_);
}

void TfrmMain::FormCreate(QObject*)
{
    LoadSettings(*this);
}

void TfrmMain::FormDestroy(QObject*)
{
    SaveSettings(*this);
}

void TfrmMain::cmdHelpClick(QObject*)
{
    fdlgHelp = new TfdlgHelp(this);
    // Released once control is back in the main loop, also when showing fails.
    struct Release {
        ~Release()
        {
            if (fdlgHelp != nullptr)
                fdlgHelp->deleteLater();
            fdlgHelp = nullptr;
        }
    } const release;
    QWidget* const activeBefore = QApplication::activeWindow();
    fdlgHelp->exec();
    // Hand activation back where no window manager does it.
    if (activeBefore != nullptr && QApplication::activeWindow() == fdlgHelp)
        activeBefore->activateWindow();
}

bool TfrmMain::OptionOn(std::size_t row) const
{
    const TOptionControls& option = optionControls[row];
    return option.box != nullptr ? option.box->isChecked() : option.item->isChecked();
}

void TfrmMain::SetOptionOn(std::size_t row, bool on)
{
    const TOptionControls& option = optionControls[row];
    if (option.box != nullptr)
        option.box->setChecked(on);
    else
        option.item->setChecked(on);
}

void TfrmMain::OptionBoxClick(std::size_t row)
{
    optionControls[row].item->setChecked(optionControls[row].box->isChecked());
}

void TfrmMain::OptionItemClick(std::size_t row)
{
    const TOptionControls& option = optionControls[row];
    option.item->setChecked(!option.item->isChecked());
    if (option.box != nullptr)
        option.box->setChecked(option.item->isChecked());
}

void TfrmMain::mnuSaveAsClick(QObject*)
{
    QString path;
    if (!ExecuteFileDialog(ReadySaveDialog(), path))
        return;
    SaveTextToFile(path.toStdString(), mmoHTML->TextBytes());
}

void TfrmMain::mnuReturnRightClick(QObject*)
{
    mnuReturnRight->setChecked(!mnuReturnRight->isChecked());
    ApplyWrapMode();
}

void TfrmMain::mnuPreviewClick(QObject*)
{
    mnuPreview->setChecked(!mnuPreview->isChecked());
    ApplyPreview();
}

void TfrmMain::mnuFontClick(QObject*)
{
    TOutputFont font = mmoHTML->OutputFont();
    if (ReadyFontDialog()->Execute(font))
        mmoHTML->SetOutputFont(font);
}

}  // namespace vintrel
