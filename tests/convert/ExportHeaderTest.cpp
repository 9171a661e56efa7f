// Export headers: small exports of each kind, in each line-break form, and texts
// that only resemble one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "TestCases.h"
#include "convert/ExportHeader.h"

namespace vintrel {
namespace {

using test::PrintTo;

struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> kept;  // the lines the code window would show
};

const std::vector<std::string> kModule = {"Option Explicit", "", "Sub A()", "    x = 1 ' Attribute", "End Sub"};

std::vector<std::string> Plus(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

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

struct Break {
    const char* name;
    std::string_view bytes;
};

constexpr Break kBreaks[] = {{"CRLF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};

std::string Joined(const std::vector<std::string>& lines, std::string_view lineBreak)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineBreak;
    }
    return text;
}

class ExportHeaderTest : public testing::TestWithParam<Case> {};

TEST_P(ExportHeaderTest, LeavesTheLinesTheCodeWindowShows)
{
    for (const Break& lineBreak : kBreaks) {
        SCOPED_TRACE(lineBreak.name);
        EXPECT_EQ(StripExportHeader(Joined(GetParam().lines, lineBreak.bytes)),
                  Joined(GetParam().kept, lineBreak.bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportHeaderTest, testing::ValuesIn(kCases), test::CaseName());

TEST(ExportHeaderEdges, ByteOrderMarkStaysAndTheHeaderAfterItGoes)
{
    EXPECT_EQ(StripExportHeader("\xEF\xBB\xBF"
                                "Attribute VB_Name = \"M\"\r\nSub A()\r\n"),
              "\xEF\xBB\xBF"
              "Sub A()\r\n");
}

TEST(ExportHeaderEdges, LastLineWithoutBreakAndEmptyText)
{
    EXPECT_EQ(StripExportHeader("Attribute VB_Name = \"M\"\r\nSub A()"), "Sub A()");
    EXPECT_EQ(StripExportHeader("Attribute VB_Name = \"M\""), "");
    EXPECT_EQ(StripExportHeader(""), "");
}

TEST(ExportHeaderEdges, LowerCaseAndTabsReadAsTheEditorWrites)
{
    EXPECT_EQ(StripExportHeader("version 1.0 class\nbegin\n\tMultiUse = -1\nend\nattribute vb_name = \"c\"\nx\n"),
              "x\n");
}

}  // namespace
}  // namespace vintrel
