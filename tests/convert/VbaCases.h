/*
 * Pairs VBA source with the exact HTML expected for it, in one table of short lines and one of
 * whole modules, both put together from a few markup constants and K. A test takes a row as its
 * parameter, converts input and expectation to the encoding it wants, and compares bytes. The
 * constants have to stand above the tables, whose initialisers read them while the program starts.
 * Everything is inline, so that several test sources can include the header. The expectations are
 * written out rather than computed by a converter, so a change of the markup has to be made here
 * too.
 */
#pragma once
// Lines and whole modules as the code window shows them, with the fragment the
// syntax mode must make of each: written once in UTF-8, and checked in
// Shift-JIS too through ToShiftJis, by the converter's tests and the filter's.

#include <ostream>
#include <string>
#include <vector>

namespace vintrel::test::vba {

// Stands before the apostrophe or the Rem itself, after any blank or colon that leads up to it: "x
// = 1: Rem" has its ':' and blank outside the green. Each physical line of a comment gets its own
// pair of G and F. A comment continued with " _" therefore reads "_" + F + BR + G, and the next
// line's indentation falls inside the new pair.
inline const std::string G = "<font color=\"#006600\">";  // comment opening
// Closes whichever font is innermost: a comment's, a keyword's or that of column 1. Where a
// comment ends a line in the column-1 colour, two closings follow each other, the comment's first
// and then the line's, and a </b> comes after both. A line's tags are closed before its BR, so
// none stays open across a line end.
inline const std::string F = "</font>";
// One for each blank of the source, with no run of blanks shortened. A tab counts as two under the
// tests' tab width of "2", so the two blanks and the tab in "Name  \t= 1" give four of these
// before the equals sign. The only plain blanks in an expected fragment are those inside the font
// tags.
inline const std::string N = "&nbsp;";
// One level of indentation in the modules; a line two levels deep starts with N4 + N4. It is
// computed from N and so has to be defined after it. On a continued comment line it follows G,
// because there the indentation is part of the comment.
inline const std::string N4 = N + N + N + N;
// Stands for one line end of the source, whether or not the line holds any text: an empty line
// between two others shows up as BR + BR. The CR LF in it belongs to the output. Source text that
// stops without a line end gets no BR, as the row "last line without a line break" shows with its
// bare "End Sub".
inline const std::string BR = "<br>\r\n";

// Wraps one keyword in the blue font, spelled and cased as the source has it, since the converter
// keeps the writer's case. Each word gets its own pair of tags: "End If" is K("End") + N +
// K("If"), with the blank between them uncoloured. A '#' that starts a directive and a '$' that
// ends a reserved word belong to the token, hence K("#If") and K("Mid$").
inline std::string K(const std::string& word)
{
    // The word goes in as it is, without escaping, so a caller must not pass characters that HTML
    // would need as entities. K("Sub") gives <font color="#000099">Sub</font>, the same blue that
    // the column-1 colour uses.
    return "<font color=\"#000099\">" + word + F;
}

// An aggregate: the values in a row's braces are taken in the order of these members, so a new
// member belongs at the end and needs a default, or the existing rows would shift or stop
// compiling. The two flags may be left out, which means a line without column-1 tags.
struct LineCase {
    // Says which rule the row is about. It is what PrintTo writes, so it should tell the row from
    // its neighbours without a look at the input. It is a bare pointer and must point to text that
    // outlives the table, as a string literal does.
    const char* name;
    // The literals are plain narrow strings, so the compiler has to store them as UTF-8 for the
    // Japanese rows to mean anything. The text should also stay within what Shift-JIS can express,
    // as the tests convert it. A row may hold several physical lines, which is how continuations
    // and the bodies of Type and Enum are covered.
    std::string input;  // UTF-8
    // The complete output for the input and not an excerpt: the comparison is byte by byte, so
    // each blank, entity and line end has to be accounted for. It is written in UTF-8 like the
    // input and converted along with it; tags and entities are ASCII and mean the same in both
    // encodings.
    std::string expected;
    // Puts a line that begins in column 1 between <b> and </b>. An indented line gets neither,
    // even with the flag set: "  End Sub" has both flags on and shows only its keywords' own tags.
    // The bold is the outermost pair, so it opens before the column-1 font and closes after it.
    bool colBold = false;
    // Colours a line that begins in column 1 blue as a whole. Keywords in such a line lose their
    // own tags, as they would only repeat the colour: "Sub A()" has one font around all of it. A
    // comment keeps its green font, nested inside the blue one, because its colour differs.
    bool colColor = false;
};

// Many rows put several statements on one line to show that a word's standing ends with its
// statement: in "For i = 1 To 9 Step 2: x = Step" the first Step is blue and the second plain.
// Others end with a statement that checks that a block was left, such as "Name a As b" after End
// Type. The ゾーン row matters in Shift-JIS, where ゾ ends in the code of ']' and ー in that of '[';
// reading single bytes would end the name too early.
inline const std::vector<LineCase> kLineCases = {
    // A bracketed name ends at its ']' whatever characters it holds.
    {"bracketed Japanese name, then keywords", "If IsNull(Me![顧客名]) Then Exit Sub\r\n",
     K("If") + N + "IsNull(" + K("Me") + "![顧客名])" + N + K("Then") + N + K("Exit") + N + K("Sub") + BR},
    {"bracketed Japanese name, then Rem", "rs![顧客名] = Null: Rem 消去する\r\n",
     "rs![顧客名]" + N + "=" + N + K("Null") + ":" + N + G + "Rem" + N + "消去する" + F + BR},
    {"several bracketed names", "x = [合計] + [数量] * [金額] - [単価] And y\r\n",
     "x" + N + "=" + N + "[合計]" + N + "+" + N + "[数量]" + N + "*" + N + "[金額]" + N + "-" + N + "[単価]" + N +
         K("And") + N + "y" + BR},
    {"Shift-JIS trail bytes that look like brackets", "Forms![受注]![ゾーン] = Empty\r\n",
     "Forms![受注]![ゾーン]" + N + "=" + N + K("Empty") + BR},
    {"bracket with a blank inside", "[End] [名前 End] End\r\n",
     "[End]" + N + "[名前" + N + "End]" + N + K("End") + BR},
    // A line number labels its line.
    {"Rem after a line number", "10  Rem 初期化\r\n", "10" + N + N + G + "Rem" + N + "初期化" + F + BR},
    {"Rem alone after a line number", "20 Rem\r\n", "20" + N + G + "Rem" + F + BR},
    {"line number, statement, Rem", "30 x = 1: Rem 注記 If\r\n",
     "30" + N + "x" + N + "=" + N + "1:" + N + G + "Rem" + N + "注記" + N + "If" + F + BR},
    {"statement word after a line number", "40 Name a As b\r\n",
     "40" + N + K("Name") + N + "a" + N + K("As") + N + "b" + BR},
    {"number inside a statement labels nothing", "x = 10 Rem y\r\n",
     "x" + N + "=" + N + "10" + N + "Rem" + N + "y" + BR},
    // Reserved words everywhere, the others where their statement wants them.
    {"Option Compare Database", "Option Compare Database\r\n",
     K("Option") + N + K("Compare") + N + K("Database") + BR},
    {"Option Explicit and Base", "Option Explicit: Option Base 1\r\n",
     K("Option") + N + K("Explicit") + ":" + N + K("Option") + N + K("Base") + N + "1" + BR},
    {"Option Private Module", "Option Private Module\r\n", K("Option") + N + K("Private") + N + K("Module") + BR},
    {"Open with its access and lock", "Open f For Binary Access Read Write Lock Read As #1\r\n",
     K("Open") + N + "f" + N + K("For") + N + K("Binary") + N + K("Access") + N + K("Read") + N + K("Write") + N +
         K("Lock") + N + K("Read") + N + K("As") + N + "#1" + BR},
    {"Open modes", "Open f For Append As #2: Open g For Output As #3: Open h For Random As #4\r\n",
     K("Open") + N + "f" + N + K("For") + N + K("Append") + N + K("As") + N + "#2:" + N + K("Open") + N + "g" + N +
         K("For") + N + K("Output") + N + K("As") + N + "#3:" + N + K("Open") + N + "h" + N + K("For") + N +
         K("Random") + N + K("As") + N + "#4" + BR},
    {"clause words outside their statement", "Access = Read + Output + Binary + Database + Lib\r\n",
     "Access" + N + "=" + N + "Read" + N + "+" + N + "Output" + N + "+" + N + "Binary" + N + "+" + N + "Database" +
         N + "+" + N + "Lib" + BR},
    {"Declare with its clauses",
     "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" Alias \"GetTickCount\" () As Long\r\n",
     K("Private") + N + K("Declare") + N + K("PtrSafe") + N + K("Function") + N + "GetTickCount" + N + K("Lib") +
         N + "&quot;kernel32&quot;" + N + K("Alias") + N + "&quot;GetTickCount&quot;" + N + "()" + N + K("As") +
         N + K("Long") + BR},
    {"Step in For only", "For i = 1 To 9 Step 2: x = Step\r\n",
     K("For") + N + "i" + N + "=" + N + "1" + N + K("To") + N + "9" + N + K("Step") + N + "2:" + N + "x" + N +
         "=" + N + "Step" + BR},
    {"Error after On and as a statement", "On Error Resume Next: Error 5: x = Error(5)\r\n",
     K("On") + N + K("Error") + N + K("Resume") + N + K("Next") + ":" + N + K("Error") + N + "5:" + N + "x" + N +
         "=" + N + "Error(5)" + BR},
    {"members after a bang", "x = rs!Type & rs!Name & rs!Date & Me!Text\r\n",
     "x" + N + "=" + N + "rs!Type" + N + "&amp;" + N + "rs!Name" + N + "&amp;" + N + "rs!Date" + N + "&amp;" + N +
         K("Me") + "!Text" + BR},
    {"directives with their hash",
     "#If VBA7 Then\r\n#ElseIf Win64 Then\r\n#Else\r\n#End If\r\n#Const 既定 = 1\r\n",
     K("#If") + N + "VBA7" + N + K("Then") + BR + K("#ElseIf") + N + "Win64" + N + K("Then") + BR + K("#Else") +
         BR + K("#End") + N + K("If") + BR + K("#Const") + N + "既定" + N + "=" + N + "1" + BR},
    {"hash that starts no directive", "d = #1/2/2020#: #x: Print #1, x\r\n",
     "d" + N + "=" + N + "#1/2/2020#:" + N + "#x:" + N + K("Print") + N + "#1," + N + "x" + BR},
    {"property named Name", "Property Get Name() As String\r\n",
     K("Property") + N + K("Get") + N + "Name()" + N + K("As") + N + K("String") + BR},
    {"procedure named Reset, and the Reset statement", "Sub Reset(): Reset: End Sub\r\n",
     K("Sub") + N + "Reset():" + N + K("Reset") + ":" + N + K("End") + N + K("Sub") + BR},
    {"function and parameters named as keywords",
     "Function Text(ByVal name As String, Optional Access) As String\r\n",
     K("Function") + N + "Text(" + K("ByVal") + N + "name" + N + K("As") + N + K("String") + "," + N +
         K("Optional") + N + "Access)" + N + K("As") + N + K("String") + BR},
    {"fields of a Type",
     "Public Type 社員\r\n    Name As String * 40\r\n    Line As Long\r\nEnd Type\r\nName a As b\r\n",
     K("Public") + N + K("Type") + N + "社員" + BR + N4 + "Name" + N + K("As") + N + K("String") + N + "*" + N +
         "40" + BR + N4 + "Line" + N + K("As") + N + K("Long") + BR + K("End") + N + K("Type") + BR + K("Name") +
         N + "a" + N + K("As") + N + "b" + BR},
    {"members of an Enum", "Enum 区分\r\n    Name = 1\r\nEnd Enum\r\nReset\r\n",
     K("Enum") + N + "区分" + BR + N4 + "Name" + N + "=" + N + "1" + BR + K("End") + N + K("Enum") + BR +
         K("Reset") + BR},
    {"variable named Name, assignment to Text", "Private Name As String: Text = Name\r\n",
     K("Private") + N + "Name" + N + K("As") + N + K("String") + ":" + N + "Text" + N + "=" + N + "Name" + BR},
    {"statement words of file work", "Line Input #1, s: Width #1, 80: Kill f\r\n",
     K("Line") + N + K("Input") + N + "#1," + N + "s:" + N + K("Width") + N + "#1," + N + "80:" + N + "Kill" + N +
         "f" + BR},
    // A statement word followed by '=' is a name being assigned; the Mid
    // statement's '=' comes after its arguments.
    {"property body assigning Name", "    Name = mName\r\n", N4 + "Name" + N + "=" + N + "mName" + BR},
    {"file reader assigning line", "line = Trim$(line)\r\n", "line" + N + "=" + N + "Trim$(line)" + BR},
    {"statement words assigned", "Width = 330: Reset = True: Error = 0\r\n",
     "Width" + N + "=" + N + "330:" + N + "Reset" + N + "=" + N + K("True") + ":" + N + "Error" + N + "=" + N +
         "0" + BR},
    {"blanks and a tab before the equals", "Name  \t= 1: Reset \r\n",
     "Name" + N + N + N + N + "=" + N + "1:" + N + K("Reset") + N + BR},
    {"Mid statement and a variable Mid", "Mid$(s, 1, 1) = \"*\": Mid = 2\r\n",
     K("Mid$") + "(s," + N + "1," + N + "1)" + N + "=" + N + "&quot;*&quot;:" + N + "Mid" + N + "=" + N + "2" +
         BR},
    // A continued line goes on with the statement above it.
    {"continued argument list", "Me.Move 0, 0, _\r\n    Width, Height\r\n",
     K("Me") + ".Move" + N + "0," + N + "0," + N + "_" + BR + N4 + "Width," + N + "Height" + BR},
    {"continued call", "x = Split( _\r\n    line, \",\")\r\n",
     "x" + N + "=" + N + "Split(" + N + "_" + BR + N4 + "line," + N + "&quot;,&quot;)" + BR},
    {"continued Declare", "Private Declare PtrSafe Function F Lib \"k\" _\r\n    Alias \"G\" () As Long\r\n",
     K("Private") + N + K("Declare") + N + K("PtrSafe") + N + K("Function") + N + "F" + N + K("Lib") + N +
         "&quot;k&quot;" + N + "_" + BR + N4 + K("Alias") + N + "&quot;G&quot;" + N + "()" + N + K("As") + N +
         K("Long") + BR},
    {"continued Declare before Lib", "Private Declare PtrSafe _\r\nSub S Lib \"k\" ()\r\n",
     K("Private") + N + K("Declare") + N + K("PtrSafe") + N + "_" + BR + K("Sub") + N + "S" + N + K("Lib") + N +
         "&quot;k&quot;" + N + "()" + BR},
    {"continued Open and For", "Open f For Binary _\r\n    Access Read As #1: For i = 1 To 9 _\r\n Step 2\r\n",
     K("Open") + N + "f" + N + K("For") + N + K("Binary") + N + "_" + BR + N4 + K("Access") + N + K("Read") + N +
         K("As") + N + "#1:" + N + K("For") + N + "i" + N + "=" + N + "1" + N + K("To") + N + "9" + N + "_" + BR +
         N + K("Step") + N + "2" + BR},
    {"no continuation inside a string", "s = \"a _\r\nName a As b\r\n",
     "s" + N + "=" + N + "&quot;a" + N + "_" + BR + K("Name") + N + "a" + N + K("As") + N + "b" + BR},
    // A bracketed name runs to its ']'.
    {"apostrophe in a bracketed name", "If IsNull(Me![Owner's Name]) Then\r\n",
     K("If") + N + "IsNull(" + K("Me") + "![Owner's" + N + "Name])" + N + K("Then") + BR},
    {"quote and colon in a bracketed name", "x = [a\"b] And [c:Name] d\r\n",
     "x" + N + "=" + N + "[a&quot;b]" + N + K("And") + N + "[c:Name]" + N + "d" + BR},
    // Then and Else of a one-line If start a statement.
    {"one-line If opening a file", "If a Then Open f For Append As #1\r\n",
     K("If") + N + "a" + N + K("Then") + N + K("Open") + N + "f" + N + K("For") + N + K("Append") + N + K("As") +
         N + "#1" + BR},
    {"one-line If reading a line", "If Not EOF(1) Then Line Input #1, s\r\n",
     K("If") + N + K("Not") + N + "EOF(1)" + N + K("Then") + N + K("Line") + N + K("Input") + N + "#1," + N + "s" +
         BR},
    {"one-line If with Else", "If x Then Name a As b Else Kill a\r\n",
     K("If") + N + "x" + N + K("Then") + N + K("Name") + N + "a" + N + K("As") + N + "b" + N + K("Else") + N +
         "Kill" + N + "a" + BR},
    {"one-line If assigning", "If x Then Name = 1 Else Reset\r\n",
     K("If") + N + "x" + N + K("Then") + N + "Name" + N + "=" + N + "1" + N + K("Else") + N + K("Reset") + BR},
    // A name with its type character is one token.
    {"reserved words with a type character", "s = String$(3, \"-\") & Date$ & Time$ & Input$(1, #1)\r\n",
     "s" + N + "=" + N + K("String$") + "(3," + N + "&quot;-&quot;)" + N + "&amp;" + N + K("Date$") + N + "&amp;" +
         N + "Time$" + N + "&amp;" + N + K("Input$") + "(1," + N + "#1)" + BR},
    {"type characters and the operators they may be", "x& = rs!Name & Me![a] & y& & z^2 & Me!b\r\n",
     "x&amp;" + N + "=" + N + "rs!Name" + N + "&amp;" + N + K("Me") + "![a]" + N + "&amp;" + N + "y&amp;" + N +
         "&amp;" + N + "z^2" + N + "&amp;" + N + K("Me") + "!b" + BR},
    // One rule for kin words: the reserved ones everywhere, the library's
    // procedures nowhere.
    {"procedures of the library", "Kill f: MkDir d: Beep: SaveSetting a, b, c, d: DeleteSetting a: Load x\r\n",
     "Kill" + N + "f:" + N + "MkDir" + N + "d:" + N + "Beep:" + N + "SaveSetting" + N + "a," + N + "b," + N +
         "c," + N + "d:" + N + "DeleteSetting" + N + "a:" + N + "Load" + N + "x" + BR},
    {"reserved functions", "n = Len(s) + LenB(s) + CInt(x) + Int(x) + Fix(x) + UBound(v) - LBound(v)\r\n",
     "n" + N + "=" + N + K("Len") + "(s)" + N + "+" + N + K("LenB") + "(s)" + N + "+" + N + K("CInt") + "(x)" + N +
         "+" + N + K("Int") + "(x)" + N + "+" + N + K("Fix") + "(x)" + N + "+" + N + K("UBound") + "(v)" + N +
         "-" + N + K("LBound") + "(v)" + BR},
    {"reserved names as statements", "x = Array(1): DoEvents: Debug.Print x: Set r = InputBox(\"a\", Type:=8)\r\n",
     "x" + N + "=" + N + K("Array") + "(1):" + N + K("DoEvents") + ":" + N + K("Debug") + ".Print" + N + "x:" + N +
         K("Set") + N + "r" + N + "=" + N + "InputBox(&quot;a&quot;," + N + K("Type") + ":=8)" + BR},
    // Column-1 tags nest; a keyword in the column-1 colour needs none of its own.
    {"column 1 bold and blue", "Sub A()\r\n", "<b><font color=\"#000099\">Sub" + N + "A()</font></b>" + BR, true,
     true},
    {"column 1 blue, with a comment", "Sub A() ' 注記\r\n",
     "<font color=\"#000099\">Sub" + N + "A()" + N + G + "'" + N + "注記" + F + "</font>" + BR, false, true},
    {"column 1 bold only", "Sub A()\r\n", "<b>" + K("Sub") + N + "A()</b>" + BR, true, false},
    {"indented line keeps its keywords", "  End Sub\r\n", N + N + K("End") + N + K("Sub") + BR, true, true},
    {"comment line in column 1, bold and blue", "' 注記\r\n",
     "<b><font color=\"#000099\">" + G + "'" + N + "注記" + F + "</font></b>" + BR, true, true},
    {"last line without a line break", "End Sub", "<b><font color=\"#000099\">End" + N + "Sub</font></b>", true,
     true},
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the namespace of
// LineCase. With it a failing parameter is shown by its name; without it the report would fall
// back to a dump of the object's bytes, which says nothing about a struct of strings. The input
// and both results are already in the assertion messages.
inline void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Whole modules as the editor exports them, and what --strip-header --vba
// (the window: the header option and the syntax item) makes of them.
struct ModuleCase {
    // Describes the module by the trait that earns it a row, such as split Declare lines or an
    // apostrophe in a field name. As in LineCase it is a pointer to a literal and serves as the
    // parameter's printed form.
    const char* name;
    // Starts with the lines that the export adds: class and form modules have a VERSION block and
    // then Attribute lines, standard modules only Attribute lines. One class also has Attribute
    // lines inside its members, directly below the procedure's first line, so stripping cannot
    // stop at the top of the text. What follows the header is ordinary code, where the word
    // Attribute does not occur.
    std::string exported;  // UTF-8, CR LF
    // What is left after both steps, stripping and then converting. In each row it begins with the
    // first Option line, so a removed header line must not leave an empty line behind. The same
    // holds inside a member: after "Property Get データ() As String" the next thing is BR and the
    // indented assignment, with no trace of the Attribute line between them. Rows carry no flags,
    // since the modules are converted without column-1 tags.
    std::string expected;
};

inline const std::vector<ModuleCase> kModules = {
    {"Access form module with Japanese field names",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Form_受注\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = True\r\n"
     "Attribute VB_Exposed = False\r\nOption Compare Database\r\nOption Explicit\r\n\r\n"
     "Private Sub 顧客名_AfterUpdate()\r\n    If IsNull(Me![顧客名]) Then Exit Sub\r\n"
     "    Me![合計] = Me![数量] * Me![単価] ' 金額を計算\r\n    Forms![受注]![ゾーン].Requery\r\nEnd Sub\r\n",
     K("Option") + N + K("Compare") + N + K("Database") + BR + K("Option") + N + K("Explicit") + BR + BR +
         K("Private") + N + K("Sub") + N + "顧客名_AfterUpdate()" + BR + N4 + K("If") + N + "IsNull(" + K("Me") +
         "![顧客名])" + N + K("Then") + N + K("Exit") + N + K("Sub") + BR + N4 + K("Me") + "![合計]" + N + "=" +
         N + K("Me") + "![数量]" + N + "*" + N + K("Me") + "![単価]" + N + G + "'" + N + "金額を計算" + F + BR +
         N4 + "Forms![受注]![ゾーン].Requery" + BR + K("End") + N + K("Sub") + BR},
    {"class with member attributes and Japanese member names",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"顧客\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n\r\n"
     "Private m氏名 As String\r\n\r\nPublic Property Get データ() As String\r\n"
     "Attribute データ.VB_UserMemId = 0\r\n    データ = m氏名\r\nEnd Property\r\n\r\n"
     "Public Property Let データ(ByVal 値 As String)\r\n    m氏名 = 値\r\nEnd Property\r\n\r\n"
     "Public Sub 表示()\r\nAttribute 表示.VB_Description = \"氏名を表示する\"\r\n"
     "    MsgBox \"氏名: \" & m氏名, , \"顧客\"\r\nEnd Sub\r\n",
     K("Option") + N + K("Explicit") + BR + BR + K("Private") + N + "m氏名" + N + K("As") + N + K("String") + BR +
         BR + K("Public") + N + K("Property") + N + K("Get") + N + "データ()" + N + K("As") + N + K("String") +
         BR + N4 + "データ" + N + "=" + N + "m氏名" + BR + K("End") + N + K("Property") + BR + BR + K("Public") +
         N + K("Property") + N + K("Let") + N + "データ(" + K("ByVal") + N + "値" + N + K("As") + N + K("String") +
         ")" + BR + N4 + "m氏名" + N + "=" + N + "値" + BR + K("End") + N + K("Property") + BR + BR + K("Public") +
         N + K("Sub") + N + "表示()" + BR + N4 + "MsgBox" + N + "&quot;氏名:" + N + "&quot;" + N + "&amp;" + N +
         "m氏名," + N + "," + N + "&quot;顧客&quot;" + BR + K("End") + N + K("Sub") + BR},
    {"module with line numbers and Rem",
     "Attribute VB_Name = \"集計\"\r\nOption Explicit\r\n\r\nPublic Sub 集計処理()\r\n10  Rem 初期化\r\n"
     "20  Dim 件数 As Long: 件数 = 0\r\n30  On Error GoTo 100\r\n40  Rem 件数を数える _\r\n    続きの行 If\r\n"
     "50  Exit Sub\r\n100 MsgBox Error: Resume Next\r\nEnd Sub\r\n",
     K("Option") + N + K("Explicit") + BR + BR + K("Public") + N + K("Sub") + N + "集計処理()" + BR + "10" + N +
         N + G + "Rem" + N + "初期化" + F + BR + "20" + N + N + K("Dim") + N + "件数" + N + K("As") + N +
         K("Long") + ":" + N + "件数" + N + "=" + N + "0" + BR + "30" + N + N + K("On") + N + K("Error") + N +
         K("GoTo") + N + "100" + BR + "40" + N + N + G + "Rem" + N + "件数を数える" + N + "_" + F + BR + G + N4 +
         "続きの行" + N + "If" + F + BR + "50" + N + N + K("Exit") + N + K("Sub") + BR + "100" + N + "MsgBox" + N +
         "Error:" + N + K("Resume") + N + K("Next") + BR + K("End") + N + K("Sub") + BR},
    {"module with #If blocks",
     "Attribute VB_Name = \"経過\"\r\nOption Explicit\r\n\r\n#If VBA7 Then\r\n"
     "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\r\n#Else\r\n"
     "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n#End If\r\n#Const 既定 = 1\r\n\r\n"
     "Public Function 経過() As Long\r\n    Dim 開始 As Long\r\n    開始 = GetTickCount\r\n    #If 既定 Then\r\n"
     "        経過 = GetTickCount - 開始\r\n    #End If\r\nEnd Function\r\n",
     K("Option") + N + K("Explicit") + BR + BR + K("#If") + N + "VBA7" + N + K("Then") + BR + K("Private") + N +
         K("Declare") + N + K("PtrSafe") + N + K("Function") + N + "GetTickCount" + N + K("Lib") + N +
         "&quot;kernel32&quot;" + N + "()" + N + K("As") + N + K("Long") + BR + K("#Else") + BR + K("Private") +
         N + K("Declare") + N + K("Function") + N + "GetTickCount" + N + K("Lib") + N + "&quot;kernel32&quot;" +
         N + "()" + N + K("As") + N + K("Long") + BR + K("#End") + N + K("If") + BR + K("#Const") + N + "既定" +
         N + "=" + N + "1" + BR + BR + K("Public") + N + K("Function") + N + "経過()" + N + K("As") + N +
         K("Long") + BR + N4 + K("Dim") + N + "開始" + N + K("As") + N + K("Long") + BR + N4 + "開始" + N + "=" +
         N + "GetTickCount" + BR + N4 + K("#If") + N + "既定" + N + K("Then") + BR + N4 + N4 + "経過" + N + "=" +
         N + "GetTickCount" + N + "-" + N + "開始" + BR + N4 + K("#End") + N + K("If") + BR + K("End") + N +
         K("Function") + BR},
    {"class with a Name property and a file reader",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"顧客\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
     "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n\r\n"
     "Private mName As String\r\n\r\nPublic Property Get Name() As String\r\n    Name = mName\r\nEnd Property\r\n\r\n"
     "Public Property Let Name(ByVal 値 As String)\r\n    mName = 値\r\nEnd Property\r\n\r\n"
     "Public Function 集計(ByVal path As String) As Long\r\n    Dim line As String, n As Long\r\n"
     "    Open path For Input As #1\r\n    Do Until EOF(1)\r\n        Line Input #1, line\r\n"
     "        line = Trim$(line)\r\n        If Len(line) > 0 Then n = n + 1 ' 件数\r\n    Loop\r\n"
     "    Close #1\r\n    集計 = n\r\nEnd Function\r\n",
     K("Option") + N + K("Explicit") + BR + BR + K("Private") + N + "mName" + N + K("As") + N + K("String") + BR +
         BR + K("Public") + N + K("Property") + N + K("Get") + N + "Name()" + N + K("As") + N + K("String") + BR +
         N4 + "Name" + N + "=" + N + "mName" + BR + K("End") + N + K("Property") + BR + BR + K("Public") + N +
         K("Property") + N + K("Let") + N + "Name(" + K("ByVal") + N + "値" + N + K("As") + N + K("String") + ")" +
         BR + N4 + "mName" + N + "=" + N + "値" + BR + K("End") + N + K("Property") + BR + BR + K("Public") + N +
         K("Function") + N + "集計(" + K("ByVal") + N + "path" + N + K("As") + N + K("String") + ")" + N +
         K("As") + N + K("Long") + BR + N4 + K("Dim") + N + "line" + N + K("As") + N + K("String") + "," + N +
         "n" + N + K("As") + N + K("Long") + BR + N4 + K("Open") + N + "path" + N + K("For") + N + K("Input") + N +
         K("As") + N + "#1" + BR + N4 + K("Do") + N + K("Until") + N + "EOF(1)" + BR + N4 + N4 + K("Line") + N +
         K("Input") + N + "#1," + N + "line" + BR + N4 + N4 + "line" + N + "=" + N + "Trim$(line)" + BR + N4 + N4 +
         K("If") + N + K("Len") + "(line)" + N + "&gt;" + N + "0" + N + K("Then") + N + "n" + N + "=" + N + "n" +
         N + "+" + N + "1" + N + G + "'" + N + "件数" + F + BR + N4 + K("Loop") + BR + N4 + K("Close") + N + "#1" +
         BR + N4 + "集計" + N + "=" + N + "n" + BR + K("End") + N + K("Function") + BR},
    {"Access form with an apostrophe in a field name",
     "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Form_顧客\"\r\n"
     "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = True\r\n"
     "Attribute VB_Exposed = False\r\nOption Compare Database\r\nOption Explicit\r\n\r\n"
     "Private Sub Form_BeforeUpdate(Cancel As Integer)\r\n    If IsNull(Me![Owner's Name]) Then\r\n"
     "        MsgBox \"氏名\", vbExclamation ' 顧客名\r\n        Cancel = True\r\n"
     "    ElseIf Me![顧客名] = \"\" Then Me![顧客名] = Me![Owner's Name]\r\n    End If\r\nEnd Sub\r\n",
     K("Option") + N + K("Compare") + N + K("Database") + BR + K("Option") + N + K("Explicit") + BR + BR +
         K("Private") + N + K("Sub") + N + "Form_BeforeUpdate(Cancel" + N + K("As") + N + K("Integer") + ")" + BR +
         N4 + K("If") + N + "IsNull(" + K("Me") + "![Owner's" + N + "Name])" + N + K("Then") + BR + N4 + N4 +
         "MsgBox" + N + "&quot;氏名&quot;," + N + "vbExclamation" + N + G + "'" + N + "顧客名" + F + BR + N4 + N4 +
         "Cancel" + N + "=" + N + K("True") + BR + N4 + K("ElseIf") + N + K("Me") + "![顧客名]" + N + "=" + N +
         "&quot;&quot;" + N + K("Then") + N + K("Me") + "![顧客名]" + N + "=" + N + K("Me") + "![Owner's" + N +
         "Name]" + BR + N4 + K("End") + N + K("If") + BR + K("End") + N + K("Sub") + BR},
    {"module with Declare lines split under #If VBA7",
     "Attribute VB_Name = \"経過\"\r\nOption Explicit\r\n\r\n#If VBA7 Then\r\n"
     "Private Declare PtrSafe Function GetTickCount _\r\n    Lib \"kernel32\" () As Long\r\n"
     "Private Declare PtrSafe Sub Sleep Lib \"kernel32\" _\r\n    Alias \"Sleep\" (ByVal ms As Long)\r\n#Else\r\n"
     "Private Declare _\r\n    Function GetTickCount Lib \"kernel32\" () As Long\r\n#End If\r\n\r\n"
     "Public Sub 経過()\r\n    Sleep 10 ' 処理\r\nEnd Sub\r\n",
     K("Option") + N + K("Explicit") + BR + BR + K("#If") + N + "VBA7" + N + K("Then") + BR + K("Private") + N +
         K("Declare") + N + K("PtrSafe") + N + K("Function") + N + "GetTickCount" + N + "_" + BR + N4 + K("Lib") +
         N + "&quot;kernel32&quot;" + N + "()" + N + K("As") + N + K("Long") + BR + K("Private") + N +
         K("Declare") + N + K("PtrSafe") + N + K("Sub") + N + "Sleep" + N + K("Lib") + N + "&quot;kernel32&quot;" +
         N + "_" + BR + N4 + K("Alias") + N + "&quot;Sleep&quot;" + N + "(" + K("ByVal") + N + "ms" + N + K("As") +
         N + K("Long") + ")" + BR + K("#Else") + BR + K("Private") + N + K("Declare") + N + "_" + BR + N4 +
         K("Function") + N + "GetTickCount" + N + K("Lib") + N + "&quot;kernel32&quot;" + N + "()" + N + K("As") +
         N + K("Long") + BR + K("#End") + N + K("If") + BR + BR + K("Public") + N + K("Sub") + N + "経過()" + BR +
         N4 + "Sleep" + N + "10" + N + G + "'" + N + "処理" + F + BR + K("End") + N + K("Sub") + BR},
    {"module with one-line Ifs that open, read, rename and delete",
     "Attribute VB_Name = \"集計\"\r\nOption Explicit\r\n\r\n"
     "Public Sub 続き(ByVal f As String, ByVal g As String)\r\n    Dim s As String\r\n"
     "    If Dir(f) = \"\" Then Open f For Output As #1: Close #1\r\n    Open f For Input As #1\r\n"
     "    If Not EOF(1) Then Line Input #1, s Else s = \"処理\"\r\n    Close #1\r\n"
     "    If Len(g) Then Name f As g Else Kill f\r\n    Kill g: If s = \"\" Then Kill f\r\nEnd Sub\r\n",
     K("Option") + N + K("Explicit") + BR + BR + K("Public") + N + K("Sub") + N + "続き(" + K("ByVal") + N + "f" +
         N + K("As") + N + K("String") + "," + N + K("ByVal") + N + "g" + N + K("As") + N + K("String") + ")" +
         BR + N4 + K("Dim") + N + "s" + N + K("As") + N + K("String") + BR + N4 + K("If") + N + "Dir(f)" + N +
         "=" + N + "&quot;&quot;" + N + K("Then") + N + K("Open") + N + "f" + N + K("For") + N + K("Output") + N +
         K("As") + N + "#1:" + N + K("Close") + N + "#1" + BR + N4 + K("Open") + N + "f" + N + K("For") + N +
         K("Input") + N + K("As") + N + "#1" + BR + N4 + K("If") + N + K("Not") + N + "EOF(1)" + N + K("Then") +
         N + K("Line") + N + K("Input") + N + "#1," + N + "s" + N + K("Else") + N + "s" + N + "=" + N +
         "&quot;処理&quot;" + BR + N4 + K("Close") + N + "#1" + BR + N4 + K("If") + N + K("Len") + "(g)" + N +
         K("Then") + N + K("Name") + N + "f" + N + K("As") + N + "g" + N + K("Else") + N + "Kill" + N + "f" + BR +
         N4 + "Kill" + N + "g:" + N + K("If") + N + "s" + N + "=" + N + "&quot;&quot;" + N + K("Then") + N +
         "Kill" + N + "f" + BR + K("End") + N + K("Sub") + BR},
};

// A separate overload, because the two case types share no base. It matters more here: a module
// runs to many lines, and its name is enough to find the row in kModules.
inline void PrintTo(const ModuleCase& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace vintrel::test::vba
