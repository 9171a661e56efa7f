#pragma once
// The Japanese text of the VBA tests in both encodings the converter knows:
// cases are written once, in UTF-8, and turned into Shift-JIS by a glossary of
// the characters they use (no converter library on every test platform).

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel::testing {

struct Glyph {
    std::string_view utf8;
    std::string_view shiftJis;
};

inline constexpr Glyph kGlossary[] = {
    {"\xE5\x8F\x97", "\x8E\xF3"},  // 受
    {"\xE6\xB3\xA8", "\x92\x8D"},  // 注
    {"\xE4\xBB\xB6", "\x8C\x8F"},  // 件
    {"\xE6\x95\xB0", "\x90\x94"},  // 数
    {"\xE9\xA1\xA7", "\x8C\xDA"},  // 顧
    {"\xE5\xAE\xA2", "\x8B\x71"},  // 客
    {"\xE5\x90\x8D", "\x96\xBC"},  // 名
    {"\xE5\x90\x88", "\x8D\x87"},  // 合
    {"\xE8\xA8\x88", "\x8C\x76"},  // 計
    {"\xE9\x87\x8F", "\x97\xCA"},  // 量
    {"\xE9\x87\x91", "\x8B\xE0"},  // 金
    {"\xE9\xA1\x8D", "\x8A\x7A"},  // 額
    {"\xE5\x8D\x98", "\x92\x50"},  // 単
    {"\xE4\xBE\xA1", "\x89\xBF"},  // 価
    {"\xE5\x88\x9D", "\x8F\x89"},  // 初
    {"\xE6\x9C\x9F", "\x8A\xFA"},  // 期
    {"\xE5\x8C\x96", "\x89\xBB"},  // 化
    {"\xE6\xB6\x88", "\x8F\xC1"},  // 消
    {"\xE5\x8E\xBB", "\x8B\x8E"},  // 去
    {"\xE3\x81\x99", "\x82\xB7"},  // す
    {"\xE3\x82\x8B", "\x82\xE9"},  // る
    {"\xE8\xA8\x98", "\x8B\x4C"},  // 記
    {"\xE7\xA4\xBE", "\x8E\xD0"},  // 社
    {"\xE5\x93\xA1", "\x88\xF5"},  // 員
    {"\xE5\xBE\x97", "\x93\xBE"},  // 得
    {"\xE6\x84\x8F", "\x88\xD3"},  // 意
    {"\xE5\x85\x88", "\x90\xE6"},  // 先
    {"\xE3\x82\xB3", "\x83\x52"},  // コ
    {"\xE3\x83\xBC", "\x81\x5B"},  // ー
    {"\xE3\x83\x89", "\x83\x68"},  // ド
    {"\xE3\x83\x87", "\x83\x66"},  // デ
    {"\xE3\x82\xBF", "\x83\x5E"},  // タ
    {"\xE8\xA1\xA8", "\x95\x5C"},  // 表
    {"\xE7\xA4\xBA", "\x8E\xA6"},  // 示
    {"\xE6\xA9\x9F", "\x8B\x40"},  // 機
    {"\xE8\x83\xBD", "\x94\x5C"},  // 能
    {"\xE3\x82\xBD", "\x83\x5C"},  // ソ
    {"\xE3\x83\x88", "\x83\x67"},  // ト
    {"\xE5\x89\x8D", "\x91\x4F"},  // 前
    {"\xE9\x9B\x86", "\x8F\x57"},  // 集
    {"\xE5\x80\xA4", "\x92\x6C"},  // 値
    {"\xE8\xA8\xAD", "\x90\xDD"},  // 設
    {"\xE5\xAE\x9A", "\x92\xE8"},  // 定
    {"\xE7\xB5\x82", "\x8F\x49"},  // 終
    {"\xE4\xBA\x86", "\x97\xB9"},  // 了
    {"\xE9\x96\x8B", "\x8A\x4A"},  // 開
    {"\xE5\xA7\x8B", "\x8E\x6E"},  // 始
    {"\xE5\x8F\x96", "\x8E\xE6"},  // 取
    {"\xE5\x87\xA6", "\x8F\x88"},  // 処
    {"\xE7\x90\x86", "\x97\x9D"},  // 理
    {"\xE6\xB0\x8F", "\x8E\x81"},  // 氏
    {"\xE6\x97\xA5", "\x93\xFA"},  // 日
    {"\xE4\xBB\x98", "\x95\x74"},  // 付
    {"\xE6\x97\xA2", "\x8A\xF9"},  // 既
    {"\xE3\x83\x80", "\x83\x5F"},  // ダ
    {"\xE3\x83\x95", "\x83\x74"},  // フ
    {"\xE3\x82\xA9", "\x83\x48"},  // ォ
    {"\xE3\x83\xA0", "\x83\x80"},  // ム
    {"\xE3\x83\xA2", "\x83\x82"},  // モ
    {"\xE3\x82\xB8", "\x83\x57"},  // ジ
    {"\xE3\x83\xA5", "\x83\x85"},  // ュ
    {"\xE3\x83\xAB", "\x83\x8B"},  // ル
    {"\xE3\x82\xAF", "\x83\x4E"},  // ク
    {"\xE3\x83\xA9", "\x83\x89"},  // ラ
    {"\xE3\x82\xB9", "\x83\x58"},  // ス
    {"\xE5\x95\x86", "\x8F\xA4"},  // 商
    {"\xE5\x93\x81", "\x95\x69"},  // 品
    {"\xE5\x9C\xA8", "\x8D\xDD"},  // 在
    {"\xE5\xBA\xAB", "\x8C\xC9"},  // 庫
    {"\xE7\xA2\xBA", "\x8A\x6D"},  // 確
    {"\xE8\xAA\x8D", "\x94\x46"},  // 認
    {"\xE3\x82\xA8", "\x83\x47"},  // エ
    {"\xE7\x95\xAA", "\x94\xD4"},  // 番
    {"\xE5\x8F\xB7", "\x8D\x86"},  // 号
    {"\xE4\xBD\x8F", "\x8F\x5A"},  // 住
    {"\xE6\x89\x80", "\x8F\x8A"},  // 所
    {"\xE9\x9B\xBB", "\x93\x64"},  // 電
    {"\xE8\xA9\xB1", "\x98\x62"},  // 話
    {"\xE5\x85\xA5", "\x93\xFC"},  // 入
    {"\xE5\x8A\x9B", "\x97\xCD"},  // 力
    {"\xE6\x9B\xB4", "\x8D\x58"},  // 更
    {"\xE6\x96\xB0", "\x90\x56"},  // 新
    {"\xE5\x89\x8A", "\x8D\xED"},  // 削
    {"\xE9\x99\xA4", "\x8F\x9C"},  // 除
    {"\xE8\xAA\xAD", "\x93\xC7"},  // 読
    {"\xE8\xBE\xBC", "\x8D\x9E"},  // 込
    {"\xE6\x9B\xB8", "\x8F\x91"},  // 書
    {"\xE5\x87\xBA", "\x8F\x6F"},  // 出
    {"\xE4\xBF\x9D", "\x95\xDB"},  // 保
    {"\xE5\xAD\x98", "\x91\xB6"},  // 存
    {"\xE9\x96\x89", "\x95\xC2"},  // 閉
    {"\xE4\xB8\x80", "\x88\xEA"},  // 一
    {"\xE8\xA6\xA7", "\x97\x97"},  // 覧
    {"\xE6\xA4\x9C", "\x8C\x9F"},  // 検
    {"\xE7\xB4\xA2", "\x8D\xF5"},  // 索
    {"\xE8\x80\x85", "\x8E\xD2"},  // 者
    {"\xE5\xA3\xB2", "\x94\x84"},  // 売
    {"\xE4\xB8\x8A", "\x8F\xE3"},  // 上
    {"\xE4\xBC\x9D", "\x93\x60"},  // 伝
    {"\xE7\xA5\xA8", "\x95\x5B"},  // 票
    {"\xE6\x98\x8E", "\x96\xBE"},  // 明
    {"\xE7\xB4\xB0", "\x8D\xD7"},  // 細
    {"\xE6\x9C\x88", "\x8C\x8E"},  // 月
    {"\xE5\xB9\xB4", "\x94\x4E"},  // 年
    {"\xE5\xBA\xA6", "\x93\x78"},  // 度
    {"\xE5\x8C\xBA", "\x8B\xE6"},  // 区
    {"\xE5\x88\x86", "\x95\xAA"},  // 分
    {"\xE5\x82\x99", "\x94\xF5"},  // 備
    {"\xE8\x80\x83", "\x8D\x6C"},  // 考
    {"\xE9\x80\xA3", "\x98\x41"},  // 連
    {"\xE7\xB5\xA1", "\x97\x8D"},  // 絡
    {"\xE7\x99\xBB", "\x93\x6F"},  // 登
    {"\xE9\x8C\xB2", "\x98\x5E"},  // 録
    {"\xE5\xA4\x89", "\x95\xCF"},  // 変
    {"\xE6\x8F\x9B", "\x8A\xB7"},  // 換
};

// ASCII stays; every other character must be in the glossary.
inline std::string ToShiftJis(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i++];
            continue;
        }
        const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string_view glyph = utf8.substr(i, size);
        bool found = false;
        for (const Glyph& known : kGlossary)
            if (known.utf8 == glyph) {
                out += known.shiftJis;
                found = true;
                break;
            }
        if (!found)
            ADD_FAILURE() << "no Shift-JIS form for " << glyph << " in the glossary";
        i += size;
    }
    return out;
}

}  // namespace vintrel::testing
