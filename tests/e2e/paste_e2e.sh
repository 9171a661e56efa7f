#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end with real rich editors: VBA code with Japanese in its code and
# comments, three comments lined up after code of different widths, a tab,
# "< & \"" and a 300-character line of words is converted on a real X display
# under openbox, then pasted with Ctrl+V into a dark-themed contenteditable
# page in Chromium and in Firefox ESR. Each must take the code block: the
# lined-up comments start at the same x, ASCII and Japanese take one and two
# columns, the long line wraps inside the editor, the comments stay green on
# the block's white, and the visible text is the source. The text flavour is
# the filter's fragment and the HTML flavour the filter's --html-block, with
# the first of its faces that this machine has at the front of its list.
#
# Usage: paste_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT
# Exit 0 on success, 1 on failure, 77 when the X tools, fc-list or both browsers are missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: paste_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT}
filter=${2:?usage: paste_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"

find_browsers

start_managed_session xclip perl fc-list

# The comments marked "揃" start in column 28 of the code window, where a
# Japanese character takes two columns and the tab (two blanks wide in the
# fragment) two as well.
long=$(long_line_of_words)
printf '%s\r\n' \
    "' 合計を求める" \
    'Function Total(a, b)' \
    "    Dim 合計 As Long        ' 揃え 合計" \
    "    Dim name As String      ' 揃え 名前" \
    $'\ts = "小 & 大 < 中"        \' 揃え 文字列' \
    '    Const W = "0123456789iiiiiWWWWW一二三四五六七八九十"' \
    "$long" \
    "    Total = a + b ' 結果" \
    'End Function' >"$work/source.txt"
offer_clipboard "$work/source.txt" "the source code"

# What the pages must show: the same lines, the tab as two blanks (the default
# tab width), line ends as the browser reports them. The page reads it from a
# script beside it.
mkdir "$work/page"
cp "$here/paste_page.html" "$work/page/"
sed $'s/\r$//; s/\t/  /' "$work/source.txt" >"$work/visible.txt"
printf "const expected = '%s';\n" "$(od -An -tx1 -v "$work/visible.txt" | tr -d ' \n' | sed 's/../%&/g')" \
    >"$work/page/expected.js"
comment_chars=$(grep -o "'.*" "$work/visible.txt" | tr -d '\n' | wc -m)

# --- convert ------------------------------------------------------------------

start_program "$program"
wait_for_main_window
convert_clipboard_with_enter "$work/source.txt"

{ "$filter" <"$work/source.txt" && printf '\r\n'; } >"$work/fragment" || fail "the filter failed"
cmp -s "$work/clipboard" "$work/fragment" ||
    fail "the text flavour is not the fragment: $(cmp "$work/clipboard" "$work/fragment")"
read_clipboard "$work/targets" TARGETS || fail "the clipboard names no targets"
grep -qx 'text/html' "$work/targets" || fail "no text/html on the clipboard: $(tr '\n' ' ' <"$work/targets")"
read_clipboard "$work/html" text/html || fail "text/html cannot be read"
"$filter" --html-block <"$work/source.txt" >"$work/filter-block" || fail "the filter's --html-block failed"
window_block <"$work/filter-block" >"$work/block" || fail "the filter's block names no faces"
cmp -s "$work/html" "$work/block" ||
    fail "text/html is not the filter's --html-block led by the first face installed: $(cmp "$work/html" "$work/block")"

# --- paste into each browser ---------------------------------------------------

page_window=

find_page() {
    kill -0 "$browser_pid" 2>/dev/null || fail "$name ended: $(tail -n 20 "$work/browser.log")"
    page_window=$(xdotool search --onlyvisible --name '^ready' 2>/dev/null | head -n 1)
    [ -n "$page_window" ]
}

page_has_focus() {
    xdotool windowactivate --sync "$page_window" >/dev/null 2>&1
    xdotool windowfocus --sync "$page_window" >/dev/null 2>&1 &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$page_window" ]
}

title=
pasted() {
    title=$(xdotool getwindowname "$page_window" 2>/dev/null)
    case $title in pasted\ *) return 0 ;; esac
    return 1
}

# Whether two decimals differ by at most the third.
within() {
    awk -v a="$1" -v b="$2" -v most="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= most) }'
}

for name in "${browsers[@]}"; do
    start_browser "$name" "file://$work/page/paste_page.html"
    poll 600 find_page || fail "$name did not open the page: $(tail -n 20 "$work/browser.log")"
    poll 100 page_has_focus || fail "$name did not take the focus"
    xdotool mousemove --window "$page_window" 300 250 click 1
    xdotool key --clearmodifiers ctrl+v
    poll 300 pasted || fail "$name's page reports no paste (title '$title')"

    # "pasted FONTS GREEN SPREAD ASCII CJK RIGHT WIDTH GROUND WRAPPED TEXT" (and
    # the browser's name after it in Firefox's title)
    read -r _ fonts green spread ascii cjk right width ground wrapped text rest <<<"$title"
    echo "$name: spread ${spread} px, ASCII ${ascii} and Japanese ${cjk} columns for 10 characters," \
        "widest line's right edge ${right} px in ${width} px, longest text on ${wrapped} lines"
    if [ "$text" != same ]; then
        rest=${rest%% *}
        fail "the text pasted into $name is not the source; from the first difference: '$(printf '%b' "${rest//%/\\x}")'"
    fi
    [ "$spread" != -1.00 ] || fail "$name: the three lined-up comments are not found"
    within "$spread" 0 0.5 || fail "$name: the lined-up comments start ${spread} px apart"
    within "$ascii" 10 0.05 || fail "$name: ten ASCII characters take ${ascii} columns, not 10"
    within "$cjk" 20 0.05 || fail "$name: ten Japanese characters take ${cjk} columns, not 20"
    awk -v r="$right" -v w="$width" 'BEGIN { exit !(r <= w + 0.5) }' ||
        fail "$name: a line reaches ${right} px in an editor ${width} px wide"
    [ "$wrapped" -ge 2 ] || fail "$name: the long line did not wrap"
    [ "$fonts" -eq 5 ] || fail "$name: $fonts green font elements, not 5"
    [ "$green" -eq "$comment_chars" ] || fail "$name: $green characters in green, not the comments' $comment_chars"
    [ "$ground" = 255,255,255 ] || fail "$name: the green comments stand on $ground, not on the block's white"

    stop_browser
done

close_program

echo "PASS: ${browsers[*]} pasted the code block: comments lined up and green on white, Japanese two columns, long lines wrapped, text as the source"
exit 0
