#include "mainwindow/FontDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/Keys.h"
#include "shared/Language.h"

namespace vintrel {

namespace {

struct TNamedColor {
    const char* name;    // UTF-8, as the colour box shows it
    std::int32_t color;  // TColor
};

// The sixteen colours the colour box offers, in its order.
constexpr TNamedColor kBasicColors[] = {
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "黒"), 0x000000},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "栗色"), 0x000080},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "緑"), 0x008000},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "オリーブ"), 0x008080},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "濃紺"), 0x800000},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "紫"), 0x800080},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "青緑"), 0x808000},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "灰色"), 0x808080},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "銀色"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "赤"), 0x0000FF},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "ライム"), 0x00FF00},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "黄"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "青"), 0xFF0000},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "赤紫"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "水色"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("vintrel::TFontDialog", "白"), 0xFFFFFF},
};

const QSize kSwatchSize(24, 12);

QIcon Swatch(const QColor& color, const QColor& frame)
{
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(frame);
    painter.drawRect(0, 0, kSwatchSize.width() - 1, kSwatchSize.height() - 1);
    return QIcon(pixmap);
}

// The style of family that comes nearest to the stored bold and italic flags,
// upright width first; Qt's own guess by name misses faces whose upright style
// is not called "Normal".
QString NearestStyle(const QString& family, bool bold, bool italic)
{
    const int wanted = bold ? QFont::Bold : QFont::Normal;
    QString best;
    int bestScore = 0;
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles) {
        const QFont face = QFontDatabase::font(family, style, 12);
        int score = std::abs(face.weight() - wanted);
        if ((face.style() != QFont::StyleNormal) != italic)
            score += 10000;
        if (const int stretch = face.stretch(); stretch != 0 && stretch != QFont::Unstretched)
            score += 1000;
        if (best.isEmpty() || score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

// A script chosen in the dialog names its character set. With every script
// shown, the face decides: the previous character set while the face has its
// script, else the face's first script that has one.
std::int32_t CharsetFor(const QString& family, QFontDatabase::WritingSystem chosen, std::int32_t previous)
{
    if (chosen != QFontDatabase::Any)
        return CharsetFromWritingSystem(chosen);
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    const QFontDatabase::WritingSystem previousSystem = WritingSystemFromCharset(previous);
    if (previousSystem != QFontDatabase::Any && systems.contains(previousSystem))
        return previous;
    for (const QFontDatabase::WritingSystem system : systems) {
        if (const std::int32_t charset = CharsetFromWritingSystem(system); charset != kDefaultCharset)
            return charset;
    }
    return kDefaultCharset;
}

}  // namespace

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("フォント"));

    chooser_ = new QFontDialog(this);
    chooser_->setObjectName(QStringLiteral("FontChooser"));
    chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setSizeGripEnabled(false);
    // The chooser's only combo box; found before ours joins it.
    writingSystemBox_ = chooser_->findChild<QComboBox*>();
    sample_ = chooser_->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    // What it filters by is the script, which is what picks the character set.
    for (QLabel* label : chooser_->findChildren<QLabel*>()) {
        if (writingSystemBox_ != nullptr && label->buddy() == writingSystemBox_)
            label->setText(tr("文字セット(&R):"));
    }

    colorBox_ = new QComboBox;
    colorBox_->setObjectName(QStringLiteral("cboColor"));
    colorBox_->setIconSize(kSwatchSize);
    auto* colorLabel = new QLabel(tr("色(&C):"));
    colorLabel->setBuddy(colorBox_);

    // The colour belongs with underline and strike-out, as in a classic font
    // dialog; below the chooser should its effects box ever look different.
    QBoxLayout* effectsLayout = nullptr;
    for (QGroupBox* group : chooser_->findChildren<QGroupBox*>()) {
        if (group->findChild<QCheckBox*>() != nullptr) {
            effectsLayout = qobject_cast<QBoxLayout*>(group->layout());
            break;
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    if (effectsLayout != nullptr) {
        effectsLayout->addWidget(colorLabel);
        effectsLayout->addWidget(colorBox_);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(colorLabel);
        row->addWidget(colorBox_);
        row->addStretch();
        layout->addLayout(row);
    }

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = new QPushButton(QStringLiteral("OK"));
    okButton_->setObjectName(QStringLiteral("cmdOK"));
    cancelButton_ = new QPushButton(tr("キャンセル"));
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addButton(okButton_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton_, QDialogButtonBox::RejectRole);
    okButton_->setDefault(true);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The chooser is still a dialog: Enter in its lists accepts it and Esc
    // rejects it, which hides it. Both answer for the whole dialog.
    connect(chooser_, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            accept();
        else
            reject();
    });
    // Enter that the chooser's name, style and size boxes, its check boxes or
    // the colour box leave alone reaches the chooser, which has no default
    // button of its own and would swallow it: it confirms the whole dialog.
    chooser_->installEventFilter(this);
    // Qt's chooser gives another face its first style, slanted or bold as it
    // may be; the style the user had stays, nearest in the new face.
    connect(chooser_, &QFontDialog::currentFontChanged, this, [this](const QFont& font) {
        if (opening_ || font.family() == lastFont_.family()) {
            lastFont_ = font;
            return;
        }
        const bool bold = lastFont_.weight() > QFont::Normal;
        const bool italic = lastFont_.style() != QFont::StyleNormal;
        lastFont_ = font;
        const QString style = NearestStyle(font.family(), bold, italic);
        if (style.isEmpty() || style == font.styleName())
            return;
        QFont kept = font;
        kept.setStyleName(style);
        chooser_->setCurrentFont(kept);
    });
    connect(colorBox_, &QComboBox::activated, this, [this] {
        colorPicked_ = true;
        ShowColorInSample();
    });

    chooser_->show();
}

bool TFontDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chooser_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key) && !HasShiftCtrlOrAlt(key)) {
            okButton_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFontDialog::Execute(TOutputFont& font)
{
    Open(font);
    if (exec() != QDialog::Accepted)
        return false;
    font = Confirmed(font);
    return true;
}

void TFontDialog::Open(const TOutputFont& font)
{
    colorPicked_ = false;
    opening_ = true;
    chooser_->show();

    // A missing designed face shows as the face Qt draws in its place.
    const QFont drawn = font.ToQFont();
    const QString family = QFontInfo(drawn).family();

    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    QFontDatabase::WritingSystem system = WritingSystemFromCharset(font.Charset);
    // The designed font's script would filter an English dialog to Japanese
    // faces, with a Japanese sample.
    if (system == QFontDatabase::Japanese && ProgramLanguage() == TLanguage::English)
        system = QFontDatabase::Latin;
    if (system != QFontDatabase::Any && !systems.contains(system))
        system = QFontDatabase::Any;
    if (writingSystemBox_ != nullptr && static_cast<int>(system) < writingSystemBox_->count()) {
        writingSystemBox_->setCurrentIndex(static_cast<int>(system));
        emit writingSystemBox_->activated(static_cast<int>(system));
    }

    QFont initial(family);
    initial.setStyleName(NearestStyle(family, font.Bold, font.Italic));
    initial.setPointSize(std::max(1, MulDiv(font.PixelSize(), 72, ScreenPixelsPerInch())));
    initial.setUnderline(font.Underline);
    initial.setStrikeOut(font.StrikeOut);
    chooser_->setCurrentFont(initial);

    const QFont shown = chooser_->currentFont();
    lastFont_ = shown;
    opening_ = false;
    openedFamily_ = shown.family();
    openedPointSize_ = shown.pointSize();
    openedWritingSystem_ = writingSystemBox_ != nullptr ? writingSystemBox_->currentIndex() : 0;

    FillColorBox(font.Color);
    ShowColorInSample();
}

TOutputFont TFontDialog::Confirmed(const TOutputFont& before) const
{
    TOutputFont after = before;
    const QFont chosen = chooser_->currentFont();

    const bool faceChanged = chosen.family() != openedFamily_;
    const int system = writingSystemBox_ != nullptr ? writingSystemBox_->currentIndex() : 0;
    const bool scriptChanged = system != openedWritingSystem_;

    if (faceChanged)
        after.Name = chosen.family();
    // An unchanged size keeps the stored height, which the points shown only
    // approximate; a cell height only means that size in its own face.
    const int points = chosen.pointSize();
    const bool sizeKept = points <= 0 || (points == openedPointSize_ && (!faceChanged || before.Height < 0));
    if (!sizeKept)
        after.Height = TOutputFont::HeightOf(chosen, ScreenPixelsPerInch());

    after.Bold = chosen.weight() > QFont::Normal;
    after.Italic = chosen.style() != QFont::StyleNormal;
    after.Underline = chosen.underline();
    after.StrikeOut = chosen.strikeOut();

    if (faceChanged || scriptChanged)
        after.Charset = CharsetFor(chosen.family(), static_cast<QFontDatabase::WritingSystem>(system),
                                   before.Charset);
    if (colorPicked_)
        after.Color = colorBox_->currentData().toInt();
    return after;
}

void TFontDialog::FillColorBox(std::int32_t current)
{
    colorBox_->clear();
    const QColor frame = palette().color(QPalette::WindowText);
    const auto basic = std::find_if(std::begin(kBasicColors), std::end(kBasicColors),
                                    [current](const TNamedColor& entry) { return entry.color == current; });
    if (basic == std::end(kBasicColors)) {
        // Kept as it is unless the user picks another: a system colour follows
        // the desktop's scheme.
        const QString name = IsSystemColor(current) ? tr("自動") : tr("現在の色");
        colorBox_->addItem(Swatch(ColorFromTColor(current, palette()), frame), name, current);
    }
    for (const TNamedColor& entry : kBasicColors)
        colorBox_->addItem(Swatch(ColorFromTColor(entry.color, palette()), frame), tr(entry.name), entry.color);
    colorBox_->setCurrentIndex(colorBox_->findData(current));
}

void TFontDialog::ShowColorInSample()
{
    if (sample_ == nullptr || colorBox_->currentIndex() < 0)
        return;
    QPalette colours = sample_->palette();
    colours.setColor(QPalette::Text, ColorFromTColor(colorBox_->currentData().toInt(), palette()));
    sample_->setPalette(colours);
}

}  // namespace vintrel
