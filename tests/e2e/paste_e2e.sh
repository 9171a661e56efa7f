#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end with a real rich editor: VBA code with Japanese comments, a tab and
# "< & \"" is converted on a real X display, then pasted into a contenteditable
# element in Chromium, which must take the HTML flavour: the comments come out
# green and the visible text is the source with its indentation.
#
# Usage: paste_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools or Chromium are missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: paste_e2e.sh PATH-TO-VINTREL}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session xclip chromium

# Two comments (one a whole line, one after code), a tab, "<", "&" and a double
# quotation mark.
offer_sample_source

# What the page must show: the same lines, each tab as two blanks (the default
# tab width), line ends as the browser reports them.
printf '%s\n' \
    "' 合計を求める" \
    'Function Total(a, b)' \
    '  If a < b And b <> 0 Then s = "小 & 大"' \
    "  Total = a + b ' 結果" \
    'End Function' >"$work/visible.txt"
# The characters of the two comments, from the apostrophe to the line's end.
comment_chars=$(( $(printf '%s' "' 合計を求める' 結果" | wc -m) ))

# --- convert ------------------------------------------------------------------

start_program "$program"
wait_for_main_window
convert_clipboard_with_enter "$work/source.txt"

read_clipboard "$work/targets" TARGETS || fail "the clipboard names no targets"
grep -qx 'text/html' "$work/targets" || fail "no text/html on the clipboard: $(tr '\n' ' ' <"$work/targets")"
read_clipboard "$work/html" text/html || fail "text/html cannot be read"
cmp -s "$work/html" "$work/clipboard" || fail "text/html differs from the text: $(od -c "$work/html" | head -n 5)"

# --- paste into the browser ----------------------------------------------------

# As root Chromium runs only without its sandbox; the rest keeps it from
# reaching out or asking anything on a first start.
chromium --no-sandbox --no-first-run --no-default-browser-check \
    --disable-background-networking --disable-component-update --disable-sync \
    --disable-default-apps --disable-extensions --password-store=basic \
    --disable-gpu --disable-dev-shm-usage \
    --user-data-dir="$work/chromium" --window-position=0,0 --window-size=900,600 \
    --app="file://$here/paste_page.html" >"$work/chromium.log" 2>&1 &
browser_pid=$!
own "$browser_pid"

browser=
find_browser() {
    kill -0 "$browser_pid" 2>/dev/null || fail "Chromium ended: $(tail -n 20 "$work/chromium.log")"
    browser=$(xdotool search --onlyvisible --name '^ready' 2>/dev/null | head -n 1)
    [ -n "$browser" ]
}
poll 600 find_browser || fail "the page did not open: $(tail -n 20 "$work/chromium.log")"

browser_has_focus() {
    xdotool windowfocus --sync "$browser" >/dev/null 2>&1 &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$browser" ]
}
poll 100 browser_has_focus || fail "Chromium did not take the focus"
xdotool mousemove --window "$browser" 200 100 click 1
xdotool key --clearmodifiers ctrl+v

title=
pasted() {
    title=$(xdotool getwindowname "$browser" 2>/dev/null)
    case $title in pasted\ *) return 0 ;; esac
    return 1
}
poll 300 pasted || fail "the page reports no paste (title '$title')"

# "pasted FONTS GREEN TEXT"
read -r _ fonts green encoded <<<"$title"
encoded=${encoded//%/\\x}
printf '%b' "$encoded" | sed 's/\xc2\xa0/ /g' >"$work/pasted.txt"
# A trailing line end is the browser's own.
[ "$(tail -c 1 "$work/pasted.txt" | od -An -c | tr -d ' ')" = '\n' ] || echo >>"$work/pasted.txt"

if ! cmp -s "$work/pasted.txt" "$work/visible.txt"; then
    echo "--- expected"
    cat "$work/visible.txt"
    echo "--- pasted"
    cat "$work/pasted.txt"
    fail "the pasted text is not the source"
fi
[ "$fonts" -eq 2 ] || fail "$fonts green font elements, not 2"
[ "$green" -eq "$comment_chars" ] || fail "$green characters in green, not the comments' $comment_chars"

kill "$browser_pid" 2>/dev/null
wait "$browser_pid" 2>/dev/null
disown_pid "$browser_pid"

close_program

echo "PASS: Chromium pasted the HTML: comments green, text as the source"
exit 0
