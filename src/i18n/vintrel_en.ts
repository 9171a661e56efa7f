<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>vintrel::TFontDialog</name>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>栗色</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>オリーブ</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>濃紺</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>青緑</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>銀色</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>ライム</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>赤紫</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>水色</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>文字セット(&amp;R):</source>
        <translation>Sc&amp;ript:</translation>
    </message>
    <message>
        <source>色(&amp;C):</source>
        <translation>&amp;Colour:</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>現在の色</source>
        <translation>Current colour</translation>
    </message>
</context>
<context>
    <name>vintrel::TPreview</name>
    <message>
        <source>（プレビューは先頭の %1 KB だけを表示しています）</source>
        <translation>(The preview shows only the first %1 KB.)</translation>
    </message>
</context>
<context>
    <name>vintrel::TfrmMain</name>
    <message>
        <source>Vintrel  ソースコード-&gt;HTML変換</source>
        <translation>Vintrel  Source code-&gt;HTML converter</translation>
    </message>
    <message>
        <source>タブ間隔</source>
        <translation>Tabs</translation>
    </message>
    <message>
        <source>コメントに色を付ける</source>
        <translation>Colour comments</translation>
    </message>
    <message>
        <source>１列目から始まる行を太字にする</source>
        <translation>Bold column-1 lines</translation>
    </message>
    <message>
        <source>１列目から始まる行に色を付ける</source>
        <translation>Colour column-1 lines</translation>
    </message>
    <message>
        <source>Exit(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>クリップボードから変換(&amp;C)</source>
        <translation>Convert from &amp;Clipboard</translation>
    </message>
    <message>
        <source>ファイルから変換(&amp;F)...</source>
        <translation>Convert from &amp;File...</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>フォント(&amp;F)...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>右端で折り返す(&amp;W)</source>
        <translation>&amp;Wrap at Right Edge</translation>
    </message>
    <message>
        <source>プレビュー(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>オプション(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>コメントに色を付ける(&amp;C)</source>
        <translation>&amp;Colour Comments</translation>
    </message>
    <message>
        <source>１列目から始まる行を太字にする(&amp;B)</source>
        <translation>&amp;Bold Column-1 Lines</translation>
    </message>
    <message>
        <source>１列目から始まる行に色を付ける(&amp;I)</source>
        <translation>Colour Column-1 L&amp;ines</translation>
    </message>
    <message>
        <source>VBA の構文で色分け(&amp;V)</source>
        <translation>Colour by &amp;VBA Syntax</translation>
    </message>
    <message>
        <source>エクスポート ヘッダを除く(&amp;H)</source>
        <translation>Strip Export &amp;Header</translation>
    </message>
    <message>
        <source>書式付きでもコピー(&amp;R)</source>
        <translation>&amp;Also Copy as HTML</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>HTMLファイル (*.htm;*.html)</source>
        <translation>HTML files (*.htm;*.html)</translation>
    </message>
    <message>
        <source>すべてのファイル (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>テキストファイル (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>VBA ファイル (*.bas;*.cls;*.frm)</source>
        <translation>VBA files (*.bas;*.cls;*.frm)</translation>
    </message>
</context>
</TS>
