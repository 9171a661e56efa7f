/*
 * Builds pseudo-random VBA source text of a requested size and keeps one copy per size for the
 * life of the process. VbaCorpus looks the size up in its cache and, on the first request, has a
 * CorpusWriter append module after module to one string. A module is made of procedures and a
 * procedure of nested blocks, whose lines get their indentation and line end in one place. The
 * choices come from a single seeded engine, so the order of the draws decides the text: a draw
 * added or moved shifts those after it.
 */
#include "VbaCorpus.h"

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>

namespace vintrel::bench {

namespace {

// Code as it comes out of a code window: procedures with indented bodies
// (mostly blanks, some modules with tabs), comments in Japanese and English,
// string literals with quotes and ampersands, comparisons, CR LF line ends.
class CorpusWriter {
public:
    explicit CorpusWriter(std::uint32_t seed) : rng_(seed) {}

    std::string Write(std::size_t targetBytes)
    {
        std::string out;
        out.reserve(targetBytes + 4096);
        // The size is checked only between modules, so the text ends with a complete module and
        // may run past targetBytes by part of it. A target of 0 gives an empty string.
        while (out.size() < targetBytes)
            Module(out);
        return out;
    }

private:
    void Module(std::string& out)
    {
        // Drawn once per module, before any procedure, so that one module never mixes tabs and
        // blanks; about one in five gets tabs.
        useTabs_ = Pick(5) == 0;
        out += "Attribute VB_Name = \"Module" + std::to_string(Pick(100)) + "\"\r\n";
        out += "Option Explicit\r\n\r\n";
        out += "' ----------------------------------------------------------------\r\n";
        out += "' " + Comment() + "\r\n";
        out += "' ----------------------------------------------------------------\r\n\r\n";
        // The draw happens once, in the initialiser: 3 to 10 procedures per module.
        for (int k = 3 + Pick(8); k > 0; --k)
            Procedure(out);
    }

    void Procedure(std::string& out)
    {
        static constexpr std::array<const char*, 4> kFunctions = {"Public Function Calc", "Private Function Find",
                                                                  "Public Function Is", "Function Get"};
        static constexpr std::array<const char*, 4> kSubs = {"Private Sub Update", "Public Sub Export", "Sub Load",
                                                             "Private Sub cmd"};
        // One draw settles the heading, the return type, the Exit and the End line, which must
        // agree for the procedure to be well formed.
        const bool isFunction = Pick(2) == 0;
        out += "' " + Comment() + "\r\n";
        out += std::string(isFunction ? PickOf(kFunctions) : PickOf(kSubs)) + Name() +
               "(ByVal rowIndex As Long, ByRef target As String)" + (isFunction ? " As Boolean" : "") + "\r\n";
        Line(out, 1, "Dim i As Long, total As Currency");
        Line(out, 1, "Dim rs As DAO.Recordset ' " + Comment());
        Line(out, 1, "");
        Block(out, 1, 2);
        Line(out, 1, "");
        Line(out, 1, "Exit " + std::string(isFunction ? "Function" : "Sub"));
        out += "End " + std::string(isFunction ? "Function" : "Sub") + "\r\n\r\n";
    }

    // Writes 2 to 7 statements at the given depth. nesting is how many more levels may open below
    // this one: Procedure starts with depth 1 and nesting 2, so the innermost block has depth 3
    // and nesting 0.
    void Block(std::string& out, int depth, int nesting)
    {
        for (int k = 2 + Pick(6); k > 0; --k) {
            // Cases 0 to 5 are single lines, 6 and up open an inner block. With nesting at 0 the
            // draw stops at 5, which is what ends the recursion.
            switch (Pick(nesting > 0 ? 9 : 6)) {
            case 0:
                Line(out, depth, "' " + Comment());
                break;
            case 1:
                Line(out, depth,
                     "MsgBox \"" + Japanese() + ": \" & CStr(total) & \" 件\", vbInformation, \"確認\"");
                break;
            case 2:
                Line(out, depth, "total = total + rs!Amount * 1.08 ' " + Comment());
                break;
            case 3:
                Line(out, depth, "target = Replace(target, \"<\", \"&lt;\") & Format$(Now, \"yyyy/mm/dd\")");
                break;
            case 4:
                Line(out, depth, "Call " + Name() + "(rowIndex + " + std::to_string(Pick(50)) + ", target)");
                break;
            case 5:
                Line(out, depth, "Debug.Print \"Row \" & i & \" = \" & rs.Fields(\"" + Name() + "\").Value");
                break;
            case 6:
                Line(out, depth, "For i = 1 To rs.RecordCount");
                Block(out, depth + 1, nesting - 1);
                Line(out, depth, "Next i");
                break;
            case 7:
                Line(out, depth, "If total >= 1000 And i <> 0 Then");
                Block(out, depth + 1, nesting - 1);
                Line(out, depth, "Else");
                Line(out, depth + 1, "target = \"\" ' 空にする");
                Line(out, depth, "End If");
                break;
            default:
                Line(out, depth, "With rs");
                Line(out, depth + 1, ".MoveNext");
                Block(out, depth + 1, nesting - 1);
                Line(out, depth, "End With");
                break;
            }
        }
    }

    void Line(std::string& out, int depth, const std::string& body)
    {
        // Blank lines get no indentation, just the line end. Otherwise depth 2 gives two tabs or
        // eight blanks.
        if (!body.empty())
            out.append(useTabs_ ? static_cast<std::size_t>(depth) : static_cast<std::size_t>(depth) * 4,
                       useTabs_ ? '\t' : ' ');
        out += body;
        out += "\r\n";
    }

    std::string Comment()
    {
        static constexpr std::array<const char*, 6> kComments = {
            "売上データを月ごとに集計する",   "TODO: handle the empty recordset",
            "顧客コードが空の行は読み飛ばす", "Returns True when the row was written",
            "税込み金額 (10% / 8%) を計算",   "don't touch: used by Form1"};
        return PickOf(kComments);
    }

    std::string Japanese()
    {
        static constexpr std::array<const char*, 4> kTexts = {"処理が完了しました", "該当するデータがありません",
                                                              "ファイルを保存しますか？", "エラーが発生しました"};
        return PickOf(kTexts);
    }

    std::string Name()
    {
        static constexpr std::array<const char*, 6> kNames = {"Total", "Customer", "Invoice",
                                                              "Row",   "Sheet",    "Order"};
        return PickOf(kNames);
    }

    // Uniform over 0 to n - 1, as the distribution includes both bounds; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    template <std::size_t N>
    const char* PickOf(const std::array<const char*, N>& items)
    {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
    }

    std::mt19937 rng_;
    bool useTabs_ = false;
};

}  // namespace

// The returned reference stays valid while other sizes are added, because map nodes do not move.
// try_emplace puts in an empty string only for a new size, and that one is filled here: 10 becomes
// 10 << 20, or 10485760 bytes.
const std::string& VbaCorpus(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> corpora;
    auto [it, fresh] = corpora.try_emplace(megabytes);
    if (fresh)
        it->second = CorpusWriter(1997).Write(megabytes << 20);
    return it->second;
}

}  // namespace vintrel::bench
