#pragma once
// The Japanese text of the VBA tests in both encodings the converter knows:
// cases are written once, in UTF-8, and turned into Shift-JIS by a glossary of
// the characters they use (no converter library on every test platform).

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vintrel::test {

struct Glyph {
    std::string_view utf8;
    std::string_view shiftJis;
};

inline constexpr Glyph kGlossary[] = {
    {"\xE9\xA1\xA7", "\x8C\xDA"},  // 顧
    {"\xE5\xAE\xA2", "\x8B\x71"},  // 客
    {"\xE5\x90\x8D", "\x96\xBC"},  // 名
    {"\xE6\xB6\x88", "\x8F\xC1"},  // 消
    {"\xE5\x8E\xBB", "\x8B\x8E"},  // 去
    {"\xE3\x81\x99", "\x82\xB7"},  // す
    {"\xE3\x82\x8B", "\x82\xE9"},  // る
    {"\xE5\x90\x88", "\x8D\x87"},  // 合
    {"\xE8\xA8\x88", "\x8C\x76"},  // 計
    {"\xE6\x95\xB0", "\x90\x94"},  // 数
    {"\xE9\x87\x8F", "\x97\xCA"},  // 量
    {"\xE9\x87\x91", "\x8B\xE0"},  // 金
    {"\xE9\xA1\x8D", "\x8A\x7A"},  // 額
    {"\xE5\x8D\x98", "\x92\x50"},  // 単
    {"\xE4\xBE\xA1", "\x89\xBF"},  // 価
    {"\xE5\x8F\x97", "\x8E\xF3"},  // 受
    {"\xE6\xB3\xA8", "\x92\x8D"},  // 注
    {"\xE3\x82\xBE", "\x83\x5D"},  // ゾ
    {"\xE3\x83\xBC", "\x81\x5B"},  // ー
    {"\xE3\x83\xB3", "\x83\x93"},  // ン
    {"\xE5\x89\x8D", "\x91\x4F"},  // 前
    {"\xE5\x88\x9D", "\x8F\x89"},  // 初
    {"\xE6\x9C\x9F", "\x8A\xFA"},  // 期
    {"\xE5\x8C\x96", "\x89\xBB"},  // 化
    {"\xE8\xA8\x98", "\x8B\x4C"},  // 記
    {"\xE6\x97\xA2", "\x8A\xF9"},  // 既
    {"\xE5\xAE\x9A", "\x92\xE8"},  // 定
    {"\xE7\xA4\xBE", "\x8E\xD0"},  // 社
    {"\xE5\x93\xA1", "\x88\xF5"},  // 員
    {"\xE5\x8C\xBA", "\x8B\xE6"},  // 区
    {"\xE5\x88\x86", "\x95\xAA"},  // 分
    {"\xE3\x82\x92", "\x82\xF0"},  // を
    {"\xE7\xAE\x97", "\x8E\x5A"},  // 算
    {"\xE6\xB0\x8F", "\x8E\x81"},  // 氏
    {"\xE3\x83\x87", "\x83\x66"},  // デ
    {"\xE3\x82\xBF", "\x83\x5E"},  // タ
    {"\xE5\x80\xA4", "\x92\x6C"},  // 値
    {"\xE8\xA1\xA8", "\x95\x5C"},  // 表
    {"\xE7\xA4\xBA", "\x8E\xA6"},  // 示
    {"\xE9\x9B\x86", "\x8F\x57"},  // 集
    {"\xE5\x87\xA6", "\x8F\x88"},  // 処
    {"\xE7\x90\x86", "\x97\x9D"},  // 理
    {"\xE4\xBB\xB6", "\x8C\x8F"},  // 件
    {"\xE3\x81\x88", "\x82\xA6"},  // え
    {"\xE7\xB6\x9A", "\x91\xB1"},  // 続
    {"\xE3\x81\x8D", "\x82\xAB"},  // き
    {"\xE3\x81\xAE", "\x82\xCC"},  // の
    {"\xE8\xA1\x8C", "\x8D\x73"},  // 行
    {"\xE7\xB5\x8C", "\x8C\x6F"},  // 経
    {"\xE9\x81\x8E", "\x89\xDF"},  // 過
    {"\xE9\x96\x8B", "\x8A\x4A"},  // 開
    {"\xE5\xA7\x8B", "\x8E\x6E"},  // 始
    {"\xE3\x82\xBD", "\x83\x5C"},  // ソ
    {"\xE3\x83\x88", "\x83\x67"},  // ト
    {"\xE6\xA9\x9F", "\x8B\x40"},  // 機
    {"\xE8\x83\xBD", "\x94\x5C"},  // 能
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

}  // namespace vintrel::test
