// How a file's bytes are told apart and decoded: one table per question the
// reader asks. The Japanese fixtures are written from UTF-8 at run time by
// Qt's encoders.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <string>
#include <vector>

#include "model/TextFile.h"

namespace vintrel {
namespace {

std::string Encode(const char* encoding, const std::string& utf8)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
    EXPECT_FALSE(encoder.hasError()) << encoding << ": " << utf8;
    return bytes.toStdString();
}

bool IsValidIn(const char* encoding, const std::string& bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

// Comment lines as they stand alone in a file or a clipboard, and a module.
const char* const kShortTexts[] = {
    "' 日本語のコメントです\r\n",
    "' 変数を初期化する\r\n",
    "' ファイルを開きます\r\n",
    "' 合計を計算します\r\n",
    "' ここでループを抜ける\r\n",
    "' 注意：この関数は古い\r\n",
    "' 今日は良い天気ですね。\r\n",
    "MsgBox \"こんにちは\"\r\n",
    "' 東京都\r\n",
    "' 漢字\r\n",
    // Kana alone, as some write their comments: every EUC-JP byte pair of it
    // is also two half-width katakana of Shift-JIS.
    "' これはひらがなだけのこめんとです\r\n",
};

const char* const kModule =
    "Attribute VB_Name = \"顧客管理\"\r\n"
    "Option Explicit\r\n"
    "\r\n"
    "' 顧客一覧のシートから、未入金の顧客だけを抜き出して報告書を作ります。\r\n"
    "' 作成日：二〇二四年四月一日　担当：営業部\r\n"
    "Private Const 報告シート名 As String = \"未入金報告\"\r\n"
    "\r\n"
    "Public Sub 未入金報告を作成する()\r\n"
    "    Dim 行 As Long\r\n"
    "    Dim 件数 As Long\r\n"
    "    ' 画面の更新を止めて処理を速くする\r\n"
    "    Application.ScreenUpdating = False\r\n"
    "    For 行 = 2 To 最終行を求める()\r\n"
    "        If Cells(行, 5).Value = \"未入金\" Then\r\n"
    "            件数 = 件数 + 1\r\n"
    "            ' 顧客名と金額を報告シートへ写す\r\n"
    "            Call 報告に追加する(Cells(行, 1).Value, Cells(行, 4).Value)\r\n"
    "        End If\r\n"
    "    Next 行\r\n"
    "    Application.ScreenUpdating = True\r\n"
    "    MsgBox \"未入金の顧客は \" & 件数 & \" 件でした。\", vbInformation, \"集計結果\"\r\n"
    "End Sub\r\n"
    "\r\n"
    "' 表の最後の行番号を返します。空白の行があっても正しく数えます。\r\n"
    "Private Function 最終行を求める() As Long\r\n"
    "    最終行を求める = Cells(Rows.Count, 1).End(xlUp).Row\r\n"
    "End Function\r\n"
    "\r\n"
    "' ｶﾅ ﾉ ｺﾒﾝﾄ: 半角カナも混じります\r\n"
    "Private Sub 報告に追加する(ByVal 名前 As String, ByVal 金額 As Currency)\r\n"
    "    With Worksheets(報告シート名)\r\n"
    "        .Cells(.Rows.Count, 1).End(xlUp).Offset(1, 0).Value = 名前\r\n"
    "        .Cells(.Rows.Count, 2).End(xlUp).Offset(1, 0).Value = 金額\r\n"
    "    End With\r\n"
    "End Sub\r\n";

TEST(TextEncoding, JapaneseTextReadsBackInEveryEncoding)
{
    struct Form {
        const char* name;
        const char* encoding;
        std::string mark;
        TTextEncoding told;
    };
    const Form forms[] = {
        {"UTF-8", "UTF-8", "", TTextEncoding::Utf8},
        {"UTF-8 with its mark", "UTF-8", "\xEF\xBB\xBF", TTextEncoding::Utf8},
        {"UTF-16 LE", "UTF-16LE", "\xFF\xFE", TTextEncoding::Utf16LE},
        {"UTF-16 BE", "UTF-16BE", "\xFE\xFF", TTextEncoding::Utf16BE},
        {"Shift-JIS", "Shift_JIS", "", TTextEncoding::ShiftJis},
        {"EUC-JP", "EUC-JP", "", TTextEncoding::EucJp},
    };
    std::vector<std::string> texts(std::begin(kShortTexts), std::end(kShortTexts));
    texts.emplace_back(kModule);
    for (const std::string& text : texts) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(form.name) + ": " + text.substr(0, text.find('\r')));
            const std::string bytes = form.mark + Encode(form.encoding, text);
            EXPECT_EQ(DecideFileEncoding(bytes).encoding, form.told);
            EXPECT_EQ(DecodeTextFile(bytes), text);
        }
    }
}

// The comment that Shift-JIS's reading turned into "'ﾆ�ﾜｸ�ﾎ･ｳ･皈ﾈ､ﾇ､ｹ", as the
// bytes came from the file.
TEST(TextEncoding, ShortEucJpCommentValidAsShiftJisIsReadAsEucJp)
{
    const std::string bytes =
        "' \xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xB3\xA5\xE1\xA5\xF3\xA5\xC8\xA4\xC7\xA4\xB9\r\n";
    ASSERT_TRUE(IsValidIn("Shift_JIS", bytes));
    EXPECT_EQ(DecideFileEncoding(bytes).encoding, TTextEncoding::EucJp);
    EXPECT_EQ(DecodeTextFile(bytes), "' 日本語のコメントです\r\n");
    // Without its line break, as the last line of a file.
    EXPECT_EQ(DecodeTextFile(bytes.substr(0, bytes.size() - 2)), "' 日本語のコメントです");
}

// Half-width katakana of Shift-JIS pair up into valid EUC-JP kanji, and old
// modules are full of them; such a text is never taken for EUC-JP.
TEST(TextEncoding, ShiftJisThatIsValidEucJpStaysShiftJis)
{
    std::string manyLines;
    for (int i = 0; i < 40; ++i)
        manyLines += "ｺﾒﾝﾄﾃﾞｰﾀﾍﾞｰｽﾉﾌｧｲﾙｦﾋﾗｸ\r\nｴﾗｰｶﾞﾊｯｾｲｼﾏｼﾀﾔﾘﾅｵｼﾃｸﾀﾞｻｲ\r\n";
    const std::string texts[] = {
        "ｶﾀｶﾅ\r\n", "ｺﾒﾝﾄ\r\n", "ﾃﾞｰﾀﾍﾞｰｽ\r\n", "' ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜ\r\n", manyLines,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, text.find('\r')));
        const std::string bytes = Encode("Shift_JIS", text);
        ASSERT_TRUE(IsValidIn("EUC-JP", bytes));
        EXPECT_EQ(DecideFileEncoding(bytes).encoding, TTextEncoding::ShiftJis);
        EXPECT_EQ(DecodeTextFile(bytes), text);
    }
}

}  // namespace
}  // namespace vintrel
