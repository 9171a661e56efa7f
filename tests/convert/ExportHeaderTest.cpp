// Export headers: small exports of each kind, in each line-break form, and texts
// that only resemble one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "JapaneseText.h"
#include "Streamed.h"
#include "TestCases.h"
#include "convert/ExportHeader.h"
#include "convert/Utf8.h"

namespace vintrel {
namespace {

using test::PrintTo;

// Checks that an export header is taken off the front of VBA source, and that the streaming
// pipeline takes off the same bytes as StripExportHeader does on a whole text. A Case holds its
// lines without breaks; Joined adds one break form, and ExpectAtEverySplit first compares the
// stripped text with the expected one, then the pipeline's fragment with the conversion of that
// stripped text. Where a text only resembles a header, kept equals lines, so nothing may go. The
// edge tests further down put byte order marks, Shift-JIS names, long lines and missing breaks
// through the same functions.
struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> kept;  // the lines the code window would show
};

// The empty second line must survive the removal of a header above it, and the word Attribute in
// the comment must not cost its line. This has to stay above kCases, which copies it during
// initialisation: such objects are initialised in the order of their definitions within a file.
const std::vector<std::string> kModule = {"Option Explicit", "", "Sub A()", "    x = 1 ' Attribute", "End Sub"};

// head is taken by value, so the insertion works on a copy, while tail is only read and one
// kModule can serve many cases.
std::vector<std::string> Plus(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A header counts only from the first line and only when complete: without its block, a class
// header keeps even its VB_Name line. Blocks nest: among the nested controls the first two End
// lines close Command1 and Frame1, the third closes the form, and Caption = "End" closes nothing.
// Once a header is gone, lines like "Attribute Item.VB_UserMemId = 0" go as well; without a header
// they stay, and so does one that continues the line before it, as after "x = 1 ' continued _".
const Case kCases[] = {
    {"class",
     Plus({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END", "Attribute VB_Name = \"Class1\"",
           "Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = False",
           "Attribute VB_PredeclaredId = False", "Attribute VB_Exposed = False"},
          kModule),
     kModule},
    {"user form",
     Plus({"VERSION 5.00", "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1 ",
           "   Caption         =   \"UserForm1\"", "   ClientHeight    =   3015",
           "   OleObjectBlob   =   \"UserForm1.frx\":0000", "   StartUpPosition =   1  'CenterOwner", "End",
           "Attribute VB_Name = \"UserForm1\"", "Attribute VB_Base = \"0{3A1F2E6C-0000-0000-0000-000000000000}\"",
           "Attribute VB_Exposed = False"},
          kModule),
     kModule},
    {"form with nested controls and object lines",
     Plus({"VERSION 5.00", "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"",
           "Begin VB.Form Form1 ", "   Caption = \"Form1\"", "   Begin VB.Frame Frame1 ",
           "      Begin VB.CommandButton Command1 ", "         Caption = \"End\"", "      End", "   End",
           "   BeginProperty Font ", "      Name = \"MS UI Gothic\"", "   EndProperty", "End",
           "Attribute VB_Name = \"Form1\""},
          kModule),
     kModule},
    {"standard module", Plus({"Attribute VB_Name = \"Module1\""}, kModule), kModule},
    {"member attributes inside the module",
     {"Attribute VB_Name = \"Module1\"", "Public Property Get Item() As Long", "Attribute Item.VB_UserMemId = 0",
      "Attribute Item.VB_Description = \"x\"", "End Property"},
     {"Public Property Get Item() As Long", "End Property"}},
    {"the header alone", {"VERSION 1.0 CLASS", "BEGIN", "END", "Attribute VB_Name = \"C\""}, {}},
    {"no header", kModule, kModule},
    {"member attribute without a header stays",
     {"Sub A()", "Attribute A.VB_UserMemId = 0", "End Sub"},
     {"Sub A()", "Attribute A.VB_UserMemId = 0", "End Sub"}},
    {"attribute line that only looks similar",
     {"Attribute x", "Attribute VB_Name = \"M\""},
     {"Attribute x", "Attribute VB_Name = \"M\""}},
    {"attribute words in comments and strings",
     {"Attribute VB_Name = \"M\"", "' Attribute A.VB_UserMemId = 0", "s = \"Attribute A.VB_x\"",
      "x = 1 ' continued _", "Attribute A.VB_UserMemId = 0"},
     {"' Attribute A.VB_UserMemId = 0", "s = \"Attribute A.VB_x\"", "x = 1 ' continued _",
      "Attribute A.VB_UserMemId = 0"}},
    {"header not at the start",
     {"", "VERSION 1.0 CLASS", "BEGIN", "END", "Attribute VB_Name = \"C\""},
     {"", "VERSION 1.0 CLASS", "BEGIN", "END", "Attribute VB_Name = \"C\""}},
    {"class header without its block",
     {"VERSION 1.0 CLASS", "Attribute VB_Name = \"C\"", "Sub A()"},
     {"VERSION 1.0 CLASS", "Attribute VB_Name = \"C\"", "Sub A()"}},
    {"block that never ends",
     {"VERSION 5.00", "Begin VB.Form F", "   Caption = 1"},
     {"VERSION 5.00", "Begin VB.Form F", "   Caption = 1"}},
    {"version without a number", {"VERSION CLASS", "BEGIN", "END", "x"}, {"VERSION CLASS", "BEGIN", "END", "x"}},
    {"name attribute without its value", {"Attribute VB_Name", "x"}, {"Attribute VB_Name", "x"}},
};

// The name goes into the failure trace, where the break bytes themselves would be hard to tell
// apart.
struct Break {
    const char* name;
    std::string_view bytes;
};

// CR is here both alone and as half of CRLF: when a piece ends in CR, only the next byte tells
// which of the two it is.
constexpr Break kBreaks[] = {{"CRLF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};

// The last line gets a break too: "A" and "B" with LF give "A\nB\n". An empty list gives an empty
// text, which is what the case with the header alone expects.
std::string Joined(const std::vector<std::string>& lines, std::string_view lineBreak)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineBreak;
    }
    return text;
}

// The removal at the pipeline's entrance: the text fed in two pieces cut at
// cut, or one byte at a time when cut is npos, gives the fragment of what the
// removal leaves of the whole (the pipeline drops a UTF-8 mark first).
std::string Streamed(std::string_view text, std::size_t cut, TTextEncoding encoding = TTextEncoding::Utf8)
{
    // These settings must match FragmentOfStripped, which also turns the comment colour off and
    // has no step that rewrites line breaks. With a difference in either, the fragments could
    // differ for reasons that have nothing to do with the header.
    TPipelineOptions options;
    options.convert.CommentColor = false;
    options.encoding = encoding;
    options.normaliseLineBreaks = false;
    options.stripHeader = true;
    // For npos the cuts run from 1 to size - 1: a text of four bytes is cut at 1, 2 and 3, which
    // makes four pieces. A text of one byte or none gets no cut.
    std::vector<std::size_t> cuts;
    if (cut != std::string_view::npos)
        cuts.push_back(cut);
    else
        for (std::size_t k = 1; k < text.size(); ++k)
            cuts.push_back(k);
    return test::Fed(text, options, cuts);
}

std::string FragmentOfStripped(std::string_view text, TTextEncoding encoding = TTextEncoding::Utf8)
{
    // StripExportHeader keeps the mark when it finds no header, so without this step the fragment
    // expected for such a text would still hold it. Under Shift-JIS the same bytes are not treated
    // as a mark.
    if (encoding == TTextEncoding::Utf8 && text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    return ConvertSourceToHtml(StripExportHeader(text, encoding), {.CommentColor = false, .Encoding = encoding});
}

void ExpectAtEverySplit(std::string_view text, const std::string& expected,
                        TTextEncoding encoding = TTextEncoding::Utf8)
{
    // This is the check against the hand-written text. The stream below is compared with a
    // fragment built from StripExportHeader's own result, so alone it would only show that the two
    // agree.
    EXPECT_EQ(StripExportHeader(text, encoding), expected);
    const std::string fragment = FragmentOfStripped(text, encoding);
    // The range includes 0 and text.size(), where one side of the cut is empty. A failed ASSERT_EQ
    // leaves only this function, at the first bad cut and before the byte by byte run; the caller
    // still goes on to its next line-break form.
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        ASSERT_EQ(Streamed(text, cut, encoding), fragment) << "cut at " << cut;
    EXPECT_EQ(Streamed(text, std::string_view::npos, encoding), fragment) << "byte by byte";
}

class ExportHeaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(ExportHeaderTest, LeavesTheLinesTheCodeWindowShows)
{
    for (const Break& lineBreak : kBreaks) {
        SCOPED_TRACE(lineBreak.name);
        ExpectAtEverySplit(Joined(GetParam().lines, lineBreak.bytes), Joined(GetParam().kept, lineBreak.bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportHeaderTest, ::testing::ValuesIn(kCases), test::CaseName());

TEST(ExportHeaderEdges, ByteOrderMarkGoesWithTheHeaderAndStaysWithoutOne)
{
    // The mark is a literal of its own because a hex escape takes every hex digit that follows:
    // written together, the A of Attribute would become part of \xBF.
    ExpectAtEverySplit(
        "\xEF\xBB\xBF"
        "Attribute VB_Name = \"M\"\r\nSub A()\r\n",
        "Sub A()\r\n");
    ExpectAtEverySplit(
        "\xEF\xBB\xBF"
        "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nSub A()\r\n",
        "Sub A()\r\n");
    ExpectAtEverySplit(
        "\xEF\xBB\xBF"
        "Sub A()\r\n",
        "\xEF\xBB\xBF"
        "Sub A()\r\n");
}

// A member's name in Shift-JIS may hold a character whose second byte is an
// ASCII byte ('[', '\\', '^', '@'); the line still goes, as in UTF-8.
TEST(ExportHeaderEdges, MemberAttributesOfJapaneseNamesInBothEncodings)
{
    // Each character beyond ASCII needs an entry in the glossary of JapaneseText.h, or ToShiftJis
    // reports a failure and leaves it out. In Shift-JIS ソート is 83 5C 81 5B 83 67, so a cut at
    // every offset also parts 83 from the 5C that would read as a backslash by itself.
    const std::vector<std::string> lines = {"VERSION 1.0 CLASS",
                                            "BEGIN",
                                            "  MultiUse = -1  'True",
                                            "END",
                                            "Attribute VB_Name = \"顧客\"",
                                            "Public Property Get データ() As Long",
                                            "Attribute データ.VB_UserMemId = 0",
                                            "End Property",
                                            "Public Sub 表示()",
                                            "Attribute 表示.VB_Description = \"表示する\"",
                                            "End Sub",
                                            "Public Sub ソート()",
                                            "Attribute ソート.VB_MemberFlags = \"40\"",
                                            "End Sub",
                                            "Public Function 機能() As Long",
                                            "Attribute 機能.VB_HelpID = 1",
                                            "End Function"};
    const std::vector<std::string> kept = {"Public Property Get データ() As Long",
                                           "End Property",
                                           "Public Sub 表示()",
                                           "End Sub",
                                           "Public Sub ソート()",
                                           "End Sub",
                                           "Public Function 機能() As Long",
                                           "End Function"};
    const std::string text = Joined(lines, "\r\n");
    ExpectAtEverySplit(text, Joined(kept, "\r\n"));
    ExpectAtEverySplit(test::ToShiftJis(text), test::ToShiftJis(Joined(kept, "\r\n")), TTextEncoding::ShiftJis);
}

// After the header only a line's first bytes are held: a long line passes in
// pieces, and one that is an attribute still goes whole.
TEST(ExportHeaderEdges, LongLinesAfterTheHeader)
{
    // The closing " _" continues the line, so the attribute line after it belongs to the code and
    // stays. That has to be noticed 20000 bytes after the start of the line.
    const std::string longCode = "x = \"" + std::string(20000, 'a') + "\" _";
    const std::string longAttribute = "Attribute A.VB_Description = \"" + std::string(20000, 'b') + "\"";
    const std::string text = "Attribute VB_Name = \"M\"\r\n" + longAttribute + "\r\n" + longCode + "\r\n" +
                             "Attribute A.VB_UserMemId = 0\r\nEnd Sub";
    const std::string expected = longCode + "\r\nAttribute A.VB_UserMemId = 0\r\nEnd Sub";
    EXPECT_EQ(StripExportHeader(text), expected);
    // The header line takes 25 bytes, the long attribute runs from 25 to 20056 and the long code
    // from 20058 to 40066. So 30 cuts inside the word Attribute, 5000 and 20050 inside the
    // attribute's string and 30000 inside the code's. The last cut, 40105 - 20, falls 17 bytes
    // into the attribute line that stays.
    for (const std::size_t cut :
         {std::size_t{30}, std::size_t{5000}, std::size_t{20050}, std::size_t{30000}, text.size() - 20})
        EXPECT_EQ(Streamed(text, cut), FragmentOfStripped(text)) << "cut at " << cut;
}

TEST(ExportHeaderEdges, LastLineWithoutBreakAndEmptyText)
{
    // The end of the text ends a line as a break does: the code line comes back without a break
    // added, and a header line that is the whole text leaves nothing.
    EXPECT_EQ(StripExportHeader("Attribute VB_Name = \"M\"\r\nSub A()"), "Sub A()");
    EXPECT_EQ(StripExportHeader("Attribute VB_Name = \"M\""), "");
    EXPECT_EQ(StripExportHeader(""), "");
}

TEST(ExportHeaderEdges, LowerCaseAndTabsReadAsTheEditorWrites)
{
    // Keywords match in either case and a tab serves as indentation; the name attribute after the
    // block goes with it.
    EXPECT_EQ(StripExportHeader("version 1.0 class\nbegin\n\tMultiUse = -1\nend\nattribute vb_name = \"c\"\nx\n"),
              "x\n");
}

}  // namespace
}  // namespace vintrel
