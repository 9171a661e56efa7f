#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end into the rich editors blogs and CMSs run: VBA code (Japanese,
# a tab, "< & \"", lined-up comments, a long line of words, empty lines
# single and double) is converted on a real X display under openbox with the
# syntax mode and column-1 bold on, and pasted with Ctrl+V through the real
# clipboard into the standalone block editor, Quill, TinyMCE, Tiptap with its
# Color extension and CKEditor 5 (classic, with Font, with General HTML
# Support), in Chromium and in Firefox ESR (EDITORS, a list of the page's
# names, tries fewer). The editors come from npm at the versions
# editors/package-lock.json pins, installed once into the build folder
# (Tiptap bundled there by esbuild) and served from there on loopback; the
# pages fetch nothing from anywhere else. check.js says what each editor must
# keep.
#
# Usage: editors_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT CACHE-FOLDER
# Exit 0 on success, 1 on failure, 77 when the X tools, node and npm, both
# browsers or the npm registry are missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: editors_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT CACHE-FOLDER}
filter=${2:?usage: editors_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT CACHE-FOLDER}
cache=${3:?usage: editors_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT CACHE-FOLDER}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC2206  # EDITORS, to try a few, is a list of words
editors=(${EDITORS:-block-editor quill tinymce tiptap ckeditor5-classic ckeditor5-font ckeditor5-ghs})

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"

find_browsers
for tool in node npm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

# The editors, installed again only when the lock file changed. A failed
# install leaves no stamp, so the next run tries again.
mkdir -p "$cache" && cache=$(cd "$cache" && pwd)
if ! cmp -s "$here/editors/package-lock.json" "$cache/installed.lock"; then
    rm -f "$cache/installed.lock"
    cp "$here/editors/package.json" "$here/editors/package-lock.json" "$here/editors/.npmrc" "$cache/"
    if ! (cd "$cache" && timeout 600 npm ci --no-audit --no-fund --ignore-scripts >"$cache/npm.log" 2>&1); then
        echo "SKIP: the editors cannot be installed from the npm registry: $(tail -n 3 "$cache/npm.log")"
        exit 77
    fi
    cp "$here/editors/package-lock.json" "$cache/installed.lock"
fi
# Tiptap comes as modules only: one script of it, made again when its entry
# or the packages changed.
if [ ! "$cache/bundles/tiptap.js" -nt "$here/editors/tiptap.js" ] ||
    [ ! "$cache/bundles/tiptap.js" -nt "$cache/installed.lock" ]; then
    mkdir -p "$cache/bundles"
    cp "$here/editors/tiptap.js" "$cache/tiptap-entry.js"
    "$cache/node_modules/.bin/esbuild" "$cache/tiptap-entry.js" --bundle --format=iife --log-level=warning \
        --outfile="$cache/bundles/tiptap.js" || { echo "FAIL: Tiptap cannot be bundled"; exit 1; }
fi

start_managed_session xclip

long=$(long_line_of_words)
printf '%s\r\n' \
    "' 合計を求める" \
    'Function Total(a, b)' \
    "    Dim 合計 As Long        ' 揃え 合計" \
    "    Dim name As String      ' 揃え 名前" \
    '' \
    $'\ts = "小 & 大 < 中"        \' 揃え 文字列' \
    '' \
    '' \
    '    Const W = "0123456789iiiiiWWWWW一二三四五六七八九十"' \
    "$long" \
    "    Total = a + b ' 結果" \
    'End Function' >"$work/source.txt"
offer_clipboard "$work/source.txt" "the source code"
# The lines every editor must show: the tab as two blanks (the default width).
sed $'s/\r$//; s/\t/  /' "$work/source.txt" >"$work/lines.txt"

mkdir -p "$XDG_CONFIG_HOME/Oskaby" "$work/out"
printf '[Setting]\nColBold=1\nSyntaxColor=1\n' >"$XDG_CONFIG_HOME/Oskaby/Vintrel.conf"

start_program "$program"
wait_for_main_window
convert_clipboard_with_enter "$work/source.txt"
{ "$filter" --vba --col-bold <"$work/source.txt" && printf '\r\n'; } >"$work/fragment" || fail "the filter failed"
cmp -s "$work/clipboard" "$work/fragment" ||
    fail "the text flavour is not the fragment: $(cmp "$work/clipboard" "$work/fragment")"
read_clipboard "$work/out/clip.html" text/html || fail "text/html cannot be read"

node "$here/editors/server.js" "$here/editors" "$cache/node_modules" "$cache/bundles" "$work/out" >"$work/server.log" 2>&1 &
own $!
poll 100 test -s "$work/out/port" || fail "the page server did not start: $(cat "$work/server.log")"
origin=http://127.0.0.1:$(cat "$work/out/port")

page_window=
title=

find_ready() {
    kill -0 "$browser_pid" 2>/dev/null || fail "$name ended: $(tail -n 20 "$work/browser.log")"
    page_window=$(xdotool search --onlyvisible --name "^$1( |\$)" 2>/dev/null | head -n 1)
    [ -n "$page_window" ] && title=$(xdotool getwindowname "$page_window" 2>/dev/null)
}

ready_or_failed() {
    [ -s "$work/out/$1.json" ] || find_ready "(ready|focused) $1"
}

list=$(IFS=,; echo "${editors[*]}")
for name in "${browsers[@]}"; do
    mkdir -p "$work/out/$name"
    rm -f "$work/out/"*.json
    start_browser "$name" "$origin/editor.html?editor=reference&next=$list"
    for editor in "${editors[@]}"; do
        poll 600 ready_or_failed "$editor" || fail "$name did not set up $editor: $(tail -n 20 "$work/browser.log")"
        # A page that failed to set its editor up reports why and goes on.
        [ -s "$work/out/$editor.json" ] && continue
        read -r _ _ x y _ <<<"$title"
        xdotool windowactivate --sync "$page_window" >/dev/null 2>&1
        xdotool mousemove "$x" "$y" click 1
        poll 100 find_ready "focused $editor" || fail "$name: $editor did not take the focus"
        xdotool key --clearmodifiers ctrl+v
        poll 300 test -s "$work/out/$editor.json" || fail "$name: $editor reports no paste"
    done
    poll 100 find_ready "done" || fail "$name did not finish"
    stop_browser
    mv "$work/out/"*.json "$work/out/$name/"
done

close_program

node "$here/editors/check.js" "$work/lines.txt" "$work/out" "${browsers[@]}" || fail "the editors did not keep the code"
exit 0
