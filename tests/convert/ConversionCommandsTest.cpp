// The conversion commands' order and failure table, on a host that records
// every operation and can be told to fail at any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionCommands.h"
#include "convert/LineBreaks.h"
#include "shared/Errors.h"

#include "LineEndCases.h"

namespace vintrel {
namespace {

using namespace std::string_literals;

// Stands in for the form, the clipboard, the file system and the dialog at once. A test sets the
// public fields, runs a command, then reads the same fields back as the result. Operations write
// their name to the log before they act or throw, so a failed step still shows in the order.
// OutputCapacity and StripHeader log nothing, so an expected log says nothing about when they are
// asked.
class FakeHost : public IConversionHost {
public:
    // The system's state.
    std::optional<std::string> clipboard = std::string("Sub A()\r\n");
    // Makes the read fail while ClipboardHasText still answers yes, so a command gets past its
    // first question and fails at the second.
    bool clipboardLocked = false;
    std::string output = "earlier result\r\n";
    std::map<std::string, std::string> files;
    // In bytes, and it counts the CR LF that AppendOutputLine adds.
    std::size_t capacity = 1000;
    bool commentColor = true;
    bool colBold = false;
    bool colColor = false;
    // Text, as the user would type it: a bad width is handed on unparsed and shows only when a
    // conversion needs the number.
    std::string tabSpace = "2";
    bool stripHeader = false;
    bool syntaxColor = false;
    // Empty stands for a cancelled dialog.
    std::optional<std::string> dialogChoice;

    std::vector<std::string> log;

    bool ClipboardHasText() override
    {
        log.push_back("has-text");
        return clipboard.has_value();
    }
    std::string ClipboardText() override
    {
        log.push_back("read-clipboard");
        if (clipboardLocked)
            throw EClipboardException("クリップボードを開くことができません");
        // Needs text to be there: a command must have asked ClipboardHasText first, for an empty
        // optional may not be dereferenced.
        return *clipboard;
    }
    void ClearOutput() override
    {
        log.push_back("clear");
        output.clear();
    }
    void AppendOutputLine(std::string_view utf8) override
    {
        log.push_back("append");
        // Checked before anything is added, so a refused append leaves the area as it was. The 2
        // is the CR LF added below.
        if (output.size() + utf8.size() + 2 > capacity)
            throw EOutOfCapacity("文字列の大きさが メモ の制限を越えました");
        output.append(utf8);
        output += "\r\n";
    }
    void SelectAllAndCopyText() override
    {
        // Logged under another name than CopyToClipboard, so a test can tell a result copied from
        // the area from source text put on the clipboard directly.
        log.push_back("copy");
        clipboard = output;
    }
    void CopyToClipboard(std::string_view utf8) override
    {
        log.push_back("copy-text");
        clipboard = std::string(utf8);
    }
    std::string ReadTextFile(const std::string& path) override
    {
        log.push_back("read-file");
        const auto file = files.find(path);
        if (file == files.end())
            throw EFOpenError("ファイル " + path + " は開けません");
        // Commands get a file's text with CR LF line ends whatever the file holds, so sizes and
        // clipboard contents in the file tests are those of the normalised text.
        return NormaliseLineBreaks(file->second);
    }
    std::size_t OutputCapacity() override { return capacity; }
    TConvertOptions Options() override
    {
        log.push_back("options");
        return {.CommentColor = commentColor,
                .ColBold = colBold,
                .ColColor = colColor,
                .TabSpace = tabSpace,
                .SyntaxColor = syntaxColor};
    }
    bool StripHeader() override { return stripHeader; }
    bool ExecuteOpenDialog(std::string& path) override
    {
        log.push_back("dialog");
        // On cancel the caller's path is left untouched.
        if (!dialogChoice)
            return false;
        path = *dialogChoice;
        return true;
    }
    void BeginWait() override
    {
        log.push_back("wait");
        ++waiting;
    }
    void EndWait() override
    {
        log.push_back("end-wait");
        --waiting;
    }
    // Back at 0 after a command only if each BeginWait met its EndWait, also when the command
    // ended in an exception.
    int waiting = 0;
};

using Log = std::vector<std::string>;

TEST(ClipboardCommand, ConvertsIntoTheAreaAndBackOntoTheClipboard)
{
    FakeHost host;
    host.colBold = true;
    ConvertClipboard(host);
    // The read comes before the clear, which is what keeps the earlier result when the clipboard
    // cannot be read. The copy comes last, so it takes the finished area.
    EXPECT_EQ(host.log,
              (Log{"wait", "has-text", "read-clipboard", "clear", "options", "append", "copy", "end-wait"}));
    // The first CR LF is the source line's own break, kept after its <br>; the second is the one
    // AppendOutputLine adds.
    EXPECT_EQ(host.output, "<b>Sub&nbsp;A()</b><br>\r\n\r\n");
    EXPECT_EQ(host.clipboard, host.output);
}

// Text copied on X11 or Wayland ends its lines in LF: every form of line break
// gives each line its <br> and lets it start in column 1, as a file's does.
TEST(ClipboardCommand, EveryFormOfLineBreakConvertsLineByLine)
{
    // The area holds the fragment and the CR LF of the append.
    const std::string expected = std::string(test::kLineEndFragment) + "\r\n";
    for (const test::LineEndCase& c : test::kLineEndCases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.colBold = true;
        host.clipboard = c.source;
        ConvertClipboard(host);
        EXPECT_EQ(host.output, expected);
        EXPECT_EQ(host.clipboard, expected);
    }
}

TEST(ClipboardCommand, NoTextOnTheClipboardChangesNothing)
{
    FakeHost host;
    host.clipboard.reset();
    ConvertClipboard(host);
    // Neither a clear nor a copy: the command stops at the answer, before it touches the area.
    EXPECT_EQ(host.log, (Log{"wait", "has-text", "end-wait"}));
    EXPECT_EQ(host.output, "earlier result\r\n");
}

TEST(ClipboardCommand, EmptyTextGivesOneEmptyLine)
{
    FakeHost host;
    // An empty string is still text to ClipboardHasText, unlike the reset optional of the test
    // above, so the command runs through and appends an empty fragment.
    host.clipboard = "";
    ConvertClipboard(host);
    EXPECT_EQ(host.output, "\r\n");
    EXPECT_EQ(host.clipboard, "\r\n");
}

TEST(ClipboardCommand, SecondRunConvertsTheFragmentItself)
{
    FakeHost host;
    host.clipboard = "a & 'b\r\n";
    ConvertClipboard(host);
    ConvertClipboard(host);
    // The first run leaves a fragment whose markup the second takes for source: &nbsp; becomes
    // &amp;nbsp; and the tags are escaped. The apostrophe before b is still the first one, so the
    // comment span opens there and now runs over the escaped </font> and <br>. The lone <br> is
    // the empty line made by the first run's append.
    EXPECT_EQ(host.output,
              "a&amp;nbsp;&amp;amp;&amp;nbsp;&lt;font&nbsp;color=&quot;#006600&quot;&gt;"
              "<font color=\"#006600\">'b&lt;/font&gt;&lt;br&gt;</font><br>\r\n<br>\r\n\r\n");
}

// Each failure ends the command where it stood and the clipboard still holds what
// it held. A clipboard that cannot be read fails before the area is emptied, so
// nothing in the area is lost to it; a failure of the conversion leaves it empty.
TEST(ClipboardCommand, FailuresLeaveTheClipboardUnchanged)
{
    struct Case {
        const char* name;
        void (*arrange)(FakeHost&);
        std::string message;
        // What the area must hold afterwards. Empty fits a failure after the clear; the locked
        // clipboard fails before it and names the earlier result instead.
        std::string area = "";
    };
    const Case cases[] = {
        {"clipboard locked", [](FakeHost& h) { h.clipboardLocked = true; }, "クリップボードを開くことができません",
         "earlier result\r\n"},
        {"tab width no number",
         [](FakeHost& h) {
             // The tab is needed: without one the width is not looked at and the conversion
             // succeeds.
             h.clipboard = "\tx\r\n";
             h.tabSpace = " abc";
         },
         "' abc' は数値ではありません"},
        {"fragment beyond the area",
         [](FakeHost& h) {
             // Each blank becomes the six bytes of &nbsp;, so 300 of them make 1800 bytes against
             // a capacity of 1000.
             h.clipboard = std::string(300, ' ');
             h.capacity = 1000;
         },
         "文字列の大きさが メモ の制限を越えました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        c.arrange(host);
        // Taken after arrange, which may itself replace the clipboard.
        const auto before = host.clipboard;
        try {
            ConvertClipboard(host);
            ADD_FAILURE() << "no error";
        } catch (const EVintrelError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(host.output, c.area);
        EXPECT_EQ(host.clipboard, before);
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "copy"), 0);
        EXPECT_EQ(host.waiting, 0);
    }
}

TEST(ClipboardCommand, TextWithoutTabsConvertsWhateverTheTabWidth)
{
    // The counterpart of the bad width above: with no tab in the text, "abc" raises no error.
    FakeHost host;
    host.clipboard = "x\r\n";
    host.tabSpace = "abc";
    ConvertClipboard(host);
    EXPECT_EQ(host.output, "x<br>\r\n\r\n");
}

TEST(FileCommand, LoadsCopiesThenRunsTheClipboardCommand)
{
    FakeHost host;
    // The last line has no break, so its fragment ends without <br> and the final CR LF in the
    // area is the append's alone.
    host.files["/tmp/a.bas"] = "Sub A()\n  x\rEnd Sub";
    host.dialogChoice = "/tmp/a.bas";
    host.colBold = true;
    ConvertFile(host);
    // The wait cursor only once the dialog has closed; the file's text is
    // converted as the clipboard command would convert it, without a round
    // trip through the clipboard.
    EXPECT_EQ(host.log, (Log{"dialog", "wait", "clear", "read-file", "options", "append", "copy", "end-wait"}));
    // Lone LF and lone CR became CR LF, so every line has its <br> and can start
    // in column 1.
    EXPECT_EQ(host.output, "<b>Sub&nbsp;A()</b><br>\r\n&nbsp;&nbsp;x<br>\r\n<b>End&nbsp;Sub</b>\r\n");
}

// Some Wayland compositors keep only the first of two clipboard writes made
// for one key press, so every command that writes the clipboard writes it
// once: with its result, or after a failed conversion with the source text.
TEST(Commands, WriteTheClipboardOncePerCommand)
{
    struct Case {
        const char* name;
        void (*arrange)(FakeHost&);
        void (*run)(FakeHost&);
        // What the one write must leave: the fragment with its closing CR LF, or the normalised
        // source where the conversion failed.
        std::string clipboard;
    };
    const Case cases[] = {
        {"clipboard command", [](FakeHost&) {}, [](FakeHost& h) { ConvertClipboard(h); },
         "Sub&nbsp;A()<br>\r\n\r\n"},
        {"file command", [](FakeHost&) {}, [](FakeHost& h) { ConvertFile(h); }, "x<br>\r\n&nbsp;&nbsp;y\r\n"},
        {"file command, tab width no number", [](FakeHost& h) { h.tabSpace = "abc"; },
         [](FakeHost& h) { EXPECT_THROW(ConvertFile(h), EConvertError); }, "x\r\n\ty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.files["/tmp/f.txt"] = "x\n\ty";
        host.dialogChoice = "/tmp/f.txt";
        c.arrange(host);
        c.run(host);
        // Both ways of writing count, since a command that used one of each would also write
        // twice.
        const auto writes = std::count(host.log.begin(), host.log.end(), "copy") +
                            std::count(host.log.begin(), host.log.end(), "copy-text");
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(host.clipboard, c.clipboard);
    }
}

TEST(FileCommand, ExportHeaderGoesOnlyWhenAskedAndBeforeTheArea)
{
    for (const bool strip : {true, false}) {
        SCOPED_TRACE(strip);
        FakeHost host;
        host.files["/tmp/m.bas"] = "Attribute VB_Name = \"M\"\nSub A()\n";
        host.stripHeader = strip;
        host.commentColor = false;
        // Called with the path directly, so no dialog choice is needed.
        ConvertChosenFile(host, "/tmp/m.bas");
        const std::string header = strip ? "" : "Attribute&nbsp;VB_Name&nbsp;=&nbsp;&quot;M&quot;<br>\r\n";
        EXPECT_EQ(host.output, header + "Sub&nbsp;A()<br>\r\n\r\n");
    }
}

TEST(ClipboardCommand, ExportHeaderOfCopiedTextGoesWhenAsked)
{
    for (const bool strip : {true, false}) {
        SCOPED_TRACE(strip);
        FakeHost host;
        // Holds all three kinds of line that must go: the VERSION block up to END, the module's
        // Attribute line, and an Attribute line inside a procedure.
        host.clipboard =
            "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\nAttribute VB_Name = \"C\"\r\n"
            "Sub A()\r\nAttribute A.VB_UserMemId = 0\r\nEnd Sub";
        host.stripHeader = strip;
        host.commentColor = false;
        ConvertClipboard(host);
        // Unstripped, only the start is compared: rfind from position 0 finds a match there or
        // none.
        if (strip)
            EXPECT_EQ(host.output, "Sub&nbsp;A()<br>\r\nEnd&nbsp;Sub\r\n");
        else
            EXPECT_EQ(host.output.rfind("VERSION&nbsp;1.0&nbsp;CLASS<br>\r\n", 0), 0u);
    }
}

TEST(ClipboardCommand, SyntaxModeOnlyWhileItsOptionIsChecked)
{
    for (const bool syntax : {false, true}) {
        SCOPED_TRACE(syntax);
        FakeHost host;
        // An apostrophe inside a string. The plain mode starts a comment at it and colours through
        // the closing quote to the line's end; the syntax mode sees the string and leaves it
        // uncoloured.
        host.clipboard = "s = \"'\"";
        host.syntaxColor = syntax;
        ConvertClipboard(host);
        const std::string comment = syntax ? "'" : "<font color=\"#006600\">'";
        EXPECT_EQ(host.output, "s&nbsp;=&nbsp;&quot;" + comment + "&quot;" + (syntax ? "" : "</font>") + "\r\n");
    }
}

TEST(FileCommand, CancelChangesNothing)
{
    FakeHost host;
    ConvertFile(host);
    // Not even the wait cursor: it starts only after a file has been chosen.
    EXPECT_EQ(host.log, (Log{"dialog"}));
    EXPECT_EQ(host.output, "earlier result\r\n");
    EXPECT_EQ(host.clipboard, "Sub A()\r\n");
}

TEST(FileCommand, UnreadableFileLeavesTheAreaEmptyAndTheClipboardUnchanged)
{
    FakeHost host;
    host.dialogChoice = "/gone/file.txt";
    // The area is cleared before the file is read, so it ends up empty; with no source text to
    // hand over, the clipboard is not written.
    EXPECT_THROW(ConvertFile(host), EFOpenError);
    EXPECT_EQ(host.output, "");
    EXPECT_EQ(host.clipboard, "Sub A()\r\n");
}

TEST(FileCommand, TextBeyondTheAreaIsRefusedBeforeTheAreaOrClipboardIsTouched)
{
    FakeHost host;
    // Chosen to part the two files. The big one is 11 characters and CR LF, 13 bytes, and is
    // refused as text. The other is 9 and CR LF, 11 bytes, and passes, but its <br> makes a
    // fragment of 15.
    host.capacity = 12;
    host.files["/tmp/big.txt"] = "0123456789a\n";
    host.files["/tmp/fits.txt"] = "012345678\n";
    host.dialogChoice = "/tmp/big.txt";
    EXPECT_THROW(ConvertFile(host), EOutOfCapacity);
    // No "options" entry: the refusal comes before any conversion is set up.
    EXPECT_EQ(host.log, (Log{"dialog", "wait", "clear", "read-file", "end-wait"}));
    EXPECT_EQ(host.output, "");
    EXPECT_EQ(host.clipboard, "Sub A()\r\n");

    // A text that fits the area but whose fragment does not is never shown; it
    // goes to the clipboard as the clipboard command's failure would leave it.
    host.log.clear();
    host.dialogChoice = "/tmp/fits.txt";
    EXPECT_THROW(ConvertFile(host), EOutOfCapacity);
    // No "append" entry: the fragment is refused before it reaches the area, and the source text
    // goes to the clipboard instead.
    EXPECT_EQ(host.log, (Log{"dialog", "wait", "clear", "read-file", "options", "copy-text", "end-wait"}));
    EXPECT_EQ(host.output, "");
    EXPECT_EQ(host.clipboard, "012345678\r\n");
    EXPECT_EQ(host.waiting, 0);
}

TEST(FileCommand, TabWidthErrorLeavesTheFileTextOnTheClipboard)
{
    FakeHost host;
    host.files["/tmp/t.txt"] = "\tx\ny";
    host.dialogChoice = "/tmp/t.txt";
    host.tabSpace = "abc";
    EXPECT_THROW(ConvertFile(host), EConvertError);
    EXPECT_EQ(host.output, "");
    // The text as ReadTextFile gave it, with the lone LF already CR LF.
    EXPECT_EQ(host.clipboard, "\tx\r\ny");
}

TEST(LineBreaks, LoneCrAndLoneLfBecomeCrLfAndTheTextEndsAtNul)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // Only a CR directly followed by an LF is one break: "\n\r" is two, and "\r\r\n\n" is three, a
    // CR, a CR LF and an LF. The strings with a NUL are built with their length, as the literal
    // alone would end at it.
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\r\nb", "a\r\nb"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {std::string("ab\0cd\n", 6), "ab"},
        {std::string("\0x", 2), ""},
        // Shift-JIS trail bytes lie above every line-break byte.
        {"\x83\x5C\r\x82\xA0", "\x83\x5C\r\n\x82\xA0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLineBreaks(c.in), c.out) << testing::PrintToString(c.in);
}

}  // namespace
}  // namespace vintrel
