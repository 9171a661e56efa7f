// The window program on an English desktop (the test runs under
// LANG=en_US.UTF-8): every text it shows is English, its captions fit the
// designed places, and its messages carry their argument. Under C and
// ja_JP.UTF-8 the other window tests hold it to its Japanese texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeView>

#include "GuiTestSupport.h"
#include "app/FailurePath.h"
#include "help/Unit2.h"
#include "mainwindow/ConversionHost.h"
#include "mainwindow/FontDialog.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "mainwindow/Unit1.h"
#include "model/OptionItems.h"
#include "model/OutputArea.h"
#include "model/PreviewMarkup.h"
#include "model/WindowTexts.h"
#include "shared/Errors.h"
#include "shared/Language.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

// True as soon as one UTF-16 unit falls into the Japanese blocks: U+3000 to U+30FF holds the wide
// punctuation, hiragana and katakana, U+3400 to U+9FFF the ideographs, U+FF00 to U+FFEF the
// full-width and half-width forms. The katakana U+30D5, for example, ends the loop at once in the
// first range. Empty text gives false, and so do ideographs outside the basic plane, whose
// surrogate units lie in none of the ranges.
bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every text a widget and its children show: captions, titles, labels, tips,
// the items of combo boxes and the actions of menus.
QStringList ShownTexts(const QWidget& top)
{
    // findChildren does not return the widget it is called on, so the title and tip of top itself
    // go in first. The search below it is recursive and reaches nested panels and menus as well.
    QStringList texts{top.windowTitle(), top.toolTip()};
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip();
        // Check boxes and push buttons both arrive through their common base class; the cast gives
        // null for a widget of another kind, which then adds just its title and tip.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            // A combo box paints just its current item, so the others are read by index; a
            // Japanese entry further down the list would otherwise go unnoticed.
            for (int k = 0; k < box->count(); ++k)
                texts << box->itemText(k);
        }
        // A menu keeps its entries as actions, not as child widgets, so they are gathered here. An
        // action without a tip of its own answers with one derived from its text.
        for (const QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    return texts;
}

// Uses EXPECT, so the loop goes on after a hit and one run names each offending text together with
// the object name of the widget searched.
void ExpectEnglish(const QWidget& top)
{
    for (const QString& text : ShownTexts(top))
        EXPECT_FALSE(HasJapanese(text)) << top.objectName().toStdString() << ": " << text.toStdString();
}

// The letter after the first ampersand, in lower case so that two captions clash whatever their
// case: "E&xit" has the mark at index 1 and gives 'x'. A caption without a mark, or with the mark
// as its last character, gives a null QChar, which the menu test takes as a missing letter.
QChar AccessLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

// The room a caption needs inside its control; the indicator of a check box included.
int CaptionWidth(const QAbstractButton& button)
{
    // The ampersand marks the access letter and takes no room of its own, so it is removed before
    // measuring; left in, "E&xit" would be measured as five characters instead of four.
    QString text = button.text();
    text.remove(u'&');
    int width = button.fontMetrics().horizontalAdvance(text);
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        // The style decides how large the indicator and its gap are, and may look at the state and
        // font of the widget for it, so the option is filled from the button first.
        QStyleOptionButton option;
        option.initFrom(&button);
        width += button.style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, &button) +
                 button.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, &button);
    }
    return width;
}

using EnglishWindow = test::WindowTest;

// The other tests here rest on this one: if the program picked another language, their failures
// would follow from that and not from a wrong caption.
TEST_F(EnglishWindow, TheDesktopsLanguageIsEnglish)
{
    EXPECT_EQ(ProgramLanguage(), TLanguage::English);
}

TEST_F(EnglishWindow, EveryCaptionIsEnglishAndFitsItsDesignedPlace)
{
    TfrmMain& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vintrel  Source code->HTML converter"));
    // One control with its designed rectangle, given as x, y, width and height in the coordinates
    // of its parent, and the caption expected in it.
    struct Place {
        QAbstractButton* control;
        QRect bounds;
        const char* caption;
    };
    const Place places[] = {
        {w.chkCommentColor, {8, 8, 145, 17}, "Colour comments"},
        {w.chkColBold, {8, 24, 201, 17}, "Bold column-1 lines"},
        {w.chkColColor, {8, 40, 201, 17}, "Colour column-1 lines"},
        {w.cmdHelp, {328, 8, 65, 52}, "&Help"},
        {w.cmdConvertClip, {400, 8, 129, 25}, "Clip-->Convert-->Clip"},
        {w.cmdConvertFile, {400, 35, 129, 25}, "File-->Convert-->Clip"},
        {w.cmdExit, {536, 8, 65, 52}, "E&xit"},
    };
    // The geometry is compared exactly, so a caption that is too long cannot pass by having its
    // control widened; it has to fit the designed width.
    for (const Place& p : places) {
        SCOPED_TRACE(p.caption);
        EXPECT_EQ(p.control->geometry(), p.bounds);
        EXPECT_EQ(p.control->text(), QString::fromUtf8(p.caption));
        EXPECT_LE(CaptionWidth(*p.control), p.bounds.width());
    }
    // The label ends short of the tab-width box and shows its whole text, at
    // the size of the other captions.
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Tabs"));
    EXPECT_EQ(w.Label1->font().pixelSize(), 12);
    EXPECT_EQ(w.Label1->pos(), QPoint(216, 8));
    // The label must be at least as wide as its text, or the end would be cut off. QRect::right()
    // is the last pixel inside, x + width - 1, so a limit of one less than the x of the box lets
    // the two touch but not overlap.
    EXPECT_GE(w.Label1->width(), w.Label1->fontMetrics().horizontalAdvance(w.Label1->text()));
    EXPECT_LE(w.Label1->geometry().right(), w.mmoTabSpace->x() - 1);
    // The captions in the desktop's own face, not the designed Japanese one,
    // whose stand-ins set Latin letters at a fixed width.
    for (const QWidget* caption : {static_cast<QWidget*>(w.chkCommentColor), static_cast<QWidget*>(w.chkColBold),
                                   static_cast<QWidget*>(w.chkColColor), static_cast<QWidget*>(w.Label1)}) {
        // QFontInfo tells which face the system really matched, while QFont would repeat the name
        // that was asked for. Both sides go through it, so an alias used as the application font
        // still compares equal.
        SCOPED_TRACE(caption->objectName().toStdString());
        EXPECT_EQ(QFontInfo(caption->font()).family(), QFontInfo(QApplication::font()).family());
        EXPECT_FALSE(QFontInfo(caption->font()).fixedPitch());
    }
    ExpectEnglish(w);
}

// The Windows window reads its English out of the same translation file when
// it is built: each caption the two windows share reads the same in both.
TEST_F(EnglishWindow, EverySharedCaptionReadsAsTheWindowsWindowShowsIt)
{
    for (const char* japanese : TranslatedCaptions()) {
        SCOPED_TRACE(japanese);
        const QString shown = QCoreApplication::translate(caption::kWindowTextScope, japanese);
        // translate returns its source text when it finds no translation, so an entry missing from
        // the loaded translation shows up here as unchanged Japanese.
        EXPECT_NE(shown, QString::fromUtf8(japanese));
        EXPECT_EQ(shown.toStdString(), caption::EnglishOf(japanese));
    }
}

TEST_F(EnglishWindow, MenusAreEnglishWithOneAccessLetterEachThatNoNeighbourShares)
{
    TfrmMain& w = *window;
    const QList<QAction*> bar = w.MainMenu->actions();
    QStringList barCaptions;
    for (const QAction* item : bar)
        barCaptions << item->text();
    EXPECT_EQ(barCaptions, (QStringList{QStringLiteral("&File"), QStringLiteral("&View"),
                                        QStringLiteral("&Options"), QStringLiteral("&Help")}));

    // An empty QString stands for a separator, whose action has no text. The lists therefore fix
    // the grouping and order of the entries as well as their wording.
    const std::pair<QMenu*, QStringList> menus[] = {
        {w.mnuFile,
         {QStringLiteral("Convert from &Clipboard"), QStringLiteral("Convert from &File..."), QString(),
          QStringLiteral("Save &As..."), QString(), QStringLiteral("E&xit")}},
        {w.mnuShow,
         {QStringLiteral("&Font..."), QString(), QStringLiteral("&Wrap at Right Edge"),
          QStringLiteral("&Preview")}},
        {w.mnuOptions,
         {QStringLiteral("&Colour Comments"), QStringLiteral("&Bold Column-1 Lines"),
          QStringLiteral("Colour Column-1 L&ines"), QString(), QStringLiteral("Colour by &VBA Syntax"),
          QStringLiteral("Strip Export &Header"), QString(), QStringLiteral("&Also Copy as HTML")}},
    };
    QList<const QAction*> everyMenu(bar.begin(), bar.end());
    for (const auto& [menu, captions] : menus) {
        SCOPED_TRACE(menu->title().toStdString());
        QStringList shown;
        // The set starts anew for each menu, since access letters compete just within the menu
        // that is open: C may serve "Convert from &Clipboard" in one and "&Colour Comments" in
        // another.
        QSet<QChar> letters;
        for (const QAction* item : menu->actions()) {
            shown << item->text();
            // A separator has already taken its place in the list of shown texts, but it has no
            // access letter to check.
            if (item->isSeparator())
                continue;
            const QChar letter = AccessLetter(item->text());
            EXPECT_FALSE(letter.isNull()) << item->text().toStdString();
            EXPECT_FALSE(letters.contains(letter)) << item->text().toStdString();
            letters.insert(letter);
        }
        EXPECT_EQ(shown, captions);
    }
    // The bar is a neighbourhood of its own, apart from the entries of the menus below it.
    QSet<QChar> barLetters;
    for (const QString& caption : barCaptions) {
        EXPECT_FALSE(barLetters.contains(AccessLetter(caption))) << caption.toStdString();
        barLetters.insert(AccessLetter(caption));
    }
}

TEST_F(EnglishWindow, EveryMessageIsEnglishWithItsArgumentInPlace)
{
    // A failure to provoke and the message it must show. run brings the situation about and
    // returns the message boxes seen meanwhile.
    struct Case {
        const char* situation;
        std::function<std::vector<test::SeenBox>()> run;
        QString text;  // empty: no box at all
    };
    // This test creates neither gone.txt nor the folder "missing", so reading the first and
    // creating a file in the second must both fail.
    const QString unreadable = Path("gone.txt");
    const QString uncreatable = Path("missing/out.htm");
    TQtConversionHost host(*window);
    // The cases run in this order on one window. The size limit case relies on a space becoming
    // "&nbsp;", six bytes, so a sixth of the capacity plus one space is too much: a capacity of
    // 100 would take 17 spaces and give 102 bytes. Adding one after the division makes up for its
    // remainder.
    const Case cases[] = {
        {"an empty clipboard",
         [&] {
             QApplication::clipboard()->clear();
             return ConvertClipboard();
         },
         QString()},
        {"a bad tab width",
         [&] {
             window->mmoTabSpace->setPlainText(QStringLiteral("abc"));
             auto boxes = ConvertClipboard(QStringLiteral("\tx\r\n"));
             // The window is shared with the cases that follow, so the valid width is put back;
             // left at "abc", it would still be there when the size limit case converts.
             window->mmoTabSpace->setPlainText(QStringLiteral("2"));
             return boxes;
         },
         QStringLiteral("'abc' is not a number.")},
        {"a file that cannot be read",
         [&] {
             // The exception has to be caught by Guarded, which turns it into the message box that
             // CollectMessageBoxes records.
             return test::CollectMessageBoxes(
                 [&] { Guarded([&] { host.ReadTextFile(unreadable.toStdString()); }); });
         },
         QStringLiteral("Cannot open file %1.").arg(unreadable)},
        {"the size limit",
         [&] { return ConvertClipboard(QString(static_cast<qsizetype>(kOutputCapacity / 6 + 1), u' ')); },
         QStringLiteral("The text exceeds the size limit of the output area.")},
        {"the save failure", [&] { return SaveAs(uncreatable).boxes; },
         QStringLiteral("Cannot create file %1.").arg(uncreatable)},
        {"no memory", [] { return test::CollectMessageBoxes([] { ShowFailure(std::bad_alloc()); }); },
         QStringLiteral("Out of memory.")},
        {"a stored value of another type",
         [] {
             // The exception is thrown by hand, so this case and the next two check the wording,
             // the name filled into it and the box, not the settings store itself.
             return test::CollectMessageBoxes(
                 [] { Guarded([] { throw ERegistryException(Format(msg::kInvalidDataType, "TabSpace")); }); });
         },
         QStringLiteral("The data type of 'TabSpace' is invalid.")},
        {"a stored value that cannot be read",
         [] {
             return test::CollectMessageBoxes(
                 [] { Guarded([] { throw ERegistryException(Format(msg::kCannotGetValue, "Top")); }); });
         },
         QStringLiteral("'Top' could not be read.")},
        {"a value that cannot be stored",
         [] {
             return test::CollectMessageBoxes(
                 [] { Guarded([] { throw ERegistryException(Format(msg::kCannotSetValue, "FontName")); }); });
         },
         QStringLiteral("'FontName' could not be written.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const std::vector<test::SeenBox> boxes = c.run();
        // Leaves before boxes[0] is touched, as there is no element to look at when no box came.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below index the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Vintrel"));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    }

    // Qt's own question before the save dialog replaces a file, in Qt's English.
    window->mmoHTML->SetText("new\r\n");
    const QString old = Path("old.htm");
    {
        // The inner block ends the life of the QFile and so closes it; the empty file then exists
        // on disk before the save dialog looks for it.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Choosing the existing name makes the dialog ask before replacing it, and No answers that
    // question. The question is the one box expected.
    const SaveRun run = SaveAs(old, QMessageBox::No);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_TRUE(run.boxes[0].text.contains(QStringLiteral("old.htm already exists.")))
        << run.boxes[0].text.toStdString();
    EXPECT_TRUE(run.boxes[0].text.contains(QStringLiteral("Do you want to replace it?")));
    EXPECT_FALSE(HasJapanese(run.boxes[0].title + run.boxes[0].text));
}

TEST_F(EnglishWindow, TheFileDialogsOfferEnglishFilters)
{
    QStringList saveFilters, openFilters;
    // The dialog is examined inside the callback, while it is open; the results are kept in locals
    // and checked once SaveAs has returned.
    bool dialogEnglish = true;
    SaveAs([&](QFileDialog& dialog) {
        saveFilters = dialog.nameFilters();
        for (const QString& text : ShownTexts(dialog))
            dialogEnglish = dialogEnglish && !HasJapanese(text);
        // Rejecting ends the modal dialog without choosing a file, so the command can return and
        // nothing is saved.
        dialog.reject();
    });
    EXPECT_EQ(saveFilters,
              (QStringList{QStringLiteral("HTML files (*.htm;*.html)"), QStringLiteral("All files (*.*)")}));
    EXPECT_TRUE(dialogEnglish);
    test::AnswerModal([&] { window->cmdConvertFile->click(); },
                      [&](QWidget* modal) {
                          auto* dialog = qobject_cast<QFileDialog*>(modal);
                          // A fatal assertion in a lambda leaves just the lambda, not the test.
                          // openFilters would then stay empty and the comparison below would fail
                          // too.
                          ASSERT_NE(dialog, nullptr);
                          openFilters = dialog->nameFilters();
                          ExpectEnglish(*dialog);
                          dialog->reject();
                      });
    EXPECT_EQ(openFilters, (QStringList{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*)"),
                                        QStringLiteral("VBA files (*.bas;*.cls;*.frm)")}));
}

// Also on a German or French desktop, where Qt's file model alone would write
// "6 Bytes" or "6 octets" and the date the desktop's way.
TEST_F(EnglishWindow, TheFileDialogWritesSizesAndDatesInEnglish)
{
    const QString path = WriteFile("six.txt", "123456");
    // Built from the time the file system gives for this very file, so the expectation holds
    // whenever the test runs; the locale is named outright and does not follow the desktop.
    const QString expectedDate =
        QLocale(QLocale::English).toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
    QStringList row;
    test::AnswerModal([&] { window->cmdConvertFile->click(); },
                      [&](QWidget* modal) {
                          auto* dialog = qobject_cast<QFileDialog*>(modal);
                          ASSERT_NE(dialog, nullptr);
                          dialog->setDirectory(QFileInfo(path).absolutePath());
                          // "treeView" is the object name Qt gives the detail list inside its own
                          // file dialog. The name is internal to Qt, so the ASSERT below reports
                          // plainly if it is not found.
                          const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                          ASSERT_NE(view, nullptr);
                          const QAbstractItemModel* model = view->model();
                          // Qt's file model reads a folder in the background and may still be
                          // empty when the dialog opens, so the row is polled for. The root index
                          // is fetched anew on each round because it can change while the folder
                          // loads.
                          test::RunUntil([&] {
                              const QModelIndex root = view->rootIndex();
                              for (int r = 0; r < model->rowCount(root); ++r) {
                                  if (model->index(r, 0, root).data().toString() != u"six.txt")
                                      continue;
                                  row.clear();
                                  // The four columns of the file model are name, size, type and
                                  // date; the checks below use 1 and 3.
                                  for (int column = 0; column < 4; ++column)
                                      row << model->index(r, column, root).data().toString();
                                  return true;
                              }
                              return false;
                          });
                          dialog->reject();
                      });
    // The row stays empty if polling ended without finding six.txt, and the ASSERT then stops the
    // test before the columns are indexed.
    ASSERT_EQ(row.size(), 4) << "the dialog never listed the file";
    EXPECT_EQ(row[1], QStringLiteral("6 bytes"));
    EXPECT_EQ(row[3], expectedDate);
}

TEST_F(EnglishWindow, TheFontDialogAndQtsChooserInItAreEnglish)
{
    TFontDialog dialog(window.get());
    TOutputFont font = window->mmoHTML->OutputFont();
    const bool opened = test::AnswerModal([&] { dialog.Execute(font); },
                                          [&](QWidget* modal) {
                                              // The texts are checked while the dialog is open,
                                              // then it is rejected so that Execute returns. The
                                              // dialog object lives on in this test, so its boxes
                                              // and labels can still be read afterwards.
                                              ExpectEnglish(*modal);
                                              static_cast<QDialog*>(modal)->reject();
                                          });
    ASSERT_TRUE(opened);
    // Not filtered to Japanese faces with a Japanese sample, as the designed
    // font's script would have it.
    EXPECT_EQ(font.Charset, 128);
    // Compares a position in the list with an enum value, so it also requires the box to list the
    // writing systems in the order of QFontDatabase's enum.
    EXPECT_EQ(dialog.WritingSystemBox()->currentIndex(), static_cast<int>(QFontDatabase::Latin));
    const auto* sample = dialog.FontChooser()->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    ASSERT_NE(sample, nullptr);
    // An empty sample would pass the check for Japanese without proving anything, so it must hold
    // some text first.
    EXPECT_FALSE(sample->text().isEmpty());
    EXPECT_FALSE(HasJapanese(sample->text())) << sample->text().toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Font"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("OK"));
    QStringList colours;
    for (int k = 0; k < dialog.ColorBox()->count(); ++k)
        colours << dialog.ColorBox()->itemText(k);
    EXPECT_TRUE(colours.contains(QStringLiteral("Maroon"))) << colours.join(u',').toStdString();
    EXPECT_TRUE(colours.contains(QStringLiteral("Aqua")));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Sc&ript:"))) << labels.join(u',').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("&Colour:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("&Size")));  // Qt's own
}

TEST_F(EnglishWindow, TheHelpWindowShowsTheEnglishHelpInItsLayout)
{
    // The window is built but not opened; its texts are read straight from the widgets the
    // constructor made.
    TfdlgHelp help(window.get());
    ExpectEnglish(help);
    const QStringList lines = help.mmoHelpContent->toPlainText().split(u'\n');
    // The exact count guards the fixed indexes below and notices a lost or added line. A line
    // break after the closing rule would count too, as split would return one more, empty, line.
    ASSERT_EQ(lines.size(), 125);
    const QString rule(70, u'=');
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], QStringLiteral("Source code->HTML converter Vintrel Ver1.10"));
    EXPECT_EQ(lines[2], rule);
    EXPECT_EQ(lines.last(), rule);
    QStringList headings;
    for (const QString& line : lines) {
        // A heading is a line wholly in square brackets. Collecting them in order checks that the
        // sections are complete and in sequence without comparing the prose between them.
        if (line.startsWith(u'[') && line.endsWith(u']'))
            headings << line;
        // The limit of 70 is the length of the rule, so no line of text sticks out past it.
        EXPECT_LE(line.size(), 70) << line.toStdString();
    }
    EXPECT_EQ(headings,
              (QStringList{QStringLiteral("[Overview]"), QStringLiteral("[Features]"),
                           QStringLiteral("[How to use]"), QStringLiteral("[Changes since Ver1.00]"),
                           QStringLiteral("[Operating environment]"), QStringLiteral("[User support]"),
                           QStringLiteral("[Copyright and disclaimer]"), QStringLiteral("[Distribution]")}));
    EXPECT_EQ(lines[3], headings[0]);
}

TEST_F(EnglishWindow, APreviewCutShortSaysSoInEnglish)
{
    std::string html;
    // Each round adds ten bytes, and the loop stops past twice the preview limit, so the cut is
    // certain to happen whatever the limit is.
    while (html.size() <= kPreviewBytes * 2)
        html += "line<br>\r\n";
    window->htmPreview->Render(html);
    // Empty lines are dropped so that a blank paragraph at the end cannot take the place of the
    // notice as the last line.
    const QStringList lines = window->htmPreview->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("(The preview shows only the first 127 KB.)"));
}

}  // namespace
}  // namespace vintrel
