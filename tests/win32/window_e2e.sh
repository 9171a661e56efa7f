#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows window program under wine on a real X display (Xvfb, openbox),
# driven with xdotool and read with xclip: the clipboard command on LF and
# CR LF text against the Linux filter in both flavours (wine bridges the
# UTF-16 text to UTF8_STRING, CR LF becoming LF, and "HTML Format" to
# text/html, which carries the fragment); an Options item's effect; a bad tab
# width's stop box; the help window; a Shift-JIS file through the open dialog;
# Save As; a size from the font dialog into the store; the settings across a
# restart; English under en_US.
#
#   window_e2e.sh WINDOWS_BUILD LINUX_FILTER
#
# Each run in a fresh wine prefix in the build folder, given the font
# replacements a Japanese Windows has, so that the menus draw. Screenshots stay
# in the prefix's folder. Skips (77) when a tool is missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd)
filter=$2
program="$build/src/win32/vintrel.exe"
# shellcheck source=../e2e/x11_session.sh
. "$here/../e2e/x11_session.sh"

[ -x "$filter" ] || {
    echo "SKIP: the Linux filter $filter is not built"
    exit 77
}
start_session xclip openbox xprop
start_window_manager

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX="$build/wine-e2e" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
shots="$build/wine-e2e-shots"
rm -rf "$WINEPREFIX" "$shots"
mkdir -p "$shots"
# Pictures for a person to look at; where ImageMagick's import is missing the
# test goes on without them.
shot() {
    import -window root "$shots/$1.png" 2>/dev/null || echo "note: no screenshot $1"
}
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot could not make the prefix"
# The faces the window is designed with, as a Japanese Windows has them.
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"ＭＳ ゴシック"="IPAGothic"\r\n'
    printf '"MS PGothic"="IPAPGothic"\r\n"MS Gothic"="IPAGothic"\r\n"MS UI Gothic"="IPAPGothic"\r\n'
    printf '"Arial"="Liberation Sans"\r\n'
} | iconv -f UTF-8 -t UTF-16 >"$work/fonts.reg"
"$wine" regedit /S "$work/fonts.reg"

# The tests' own copy of the program: its prefix is the only one it writes to.
start_vintrel() {
    start_program env "LANG=${1:-ja_JP.UTF-8}" "$wine" "$program"
    wait_for_main_window
    poll 100 window_has_focus || fail "the main window did not take the focus"
}

# Alt+F4 goes again while the program runs: just after a dialog closes the
# keyboard may not be back with the main window yet.
close_vintrel() {
    local tries
    for ((tries = 0; tries < 5; tries++)); do
        xdotool key --clearmodifiers alt+F4
        poll 40 program_ended && break
    done
    program_ended || fail "the program did not end"
    wait "$app_pid" 2>/dev/null || true
    disown_pid "$app_pid"
}

# Enter presses the default button, the clipboard command; done once the
# clipboard no longer holds what was offered.
convert_clipboard() {
    xdotool key --clearmodifiers Return
    poll 100 clipboard_changed || fail "the clipboard command left the clipboard as it was ($1)"
}

clipboard_changed() {
    read_clipboard "$work/now" && ! cmp -s "$work/now" "$work/offered"
}

# Both flavours against the filter's: the text with CR LF as LF, the block
# without the faces it names (the window leads with one it finds installed).
expect_flavours() {
    local what=$1
    shift
    "$filter" "$@" <"$work/source" | sed 's/\r$//' >"$work/expected.txt"
    printf '\n' >>"$work/expected.txt"
    read_clipboard "$work/text.txt"
    cmp -s "$work/text.txt" "$work/expected.txt" ||
        fail "$what: the text flavour differs: $(diff "$work/expected.txt" "$work/text.txt" | head -12)"
    "$filter" --html-block "$@" <"$work/source" | sed 's/font-family: [^;]*;//' >"$work/expected.html"
    read_clipboard "$work/html" text/html
    sed 's/font-family: [^;]*;//' "$work/html" >"$work/got.html"
    cmp -s "$work/got.html" "$work/expected.html" ||
        fail "$what: the HTML flavour differs: $(diff "$work/expected.html" "$work/got.html" | head -5)"
}

start_vintrel
shot started
source_lines=("' 合計を求める" 'Function Total(a, b)' $'\tIf a < b Then s = "小 & 大"' 'End Function')
for ending in lf crlf; do
    if [ "$ending" = lf ]; then
        printf '%s\n' "${source_lines[@]}" >"$work/source"
    else
        printf '%s\r\n' "${source_lines[@]}" >"$work/source"
    fi
    offer_clipboard "$work/source" "the $ending source"
    convert_clipboard "$ending"
    expect_flavours "$ending text"
done
shot converted

# Options, then "１列目から始まる行を太字にする(&B)": the option the box mirrors.
xdotool key --clearmodifiers alt+o b
offer_clipboard "$work/source" "the source again"
convert_clipboard "column 1 bold"
expect_flavours "column 1 bold" --col-bold

# A tab width that is no number, for a source with a tab: Tab six times
# reaches the box from the default button.
stop_box_shown() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Vintrel$' 2>/dev/null); do
        [ "$id" != "$window" ] && return 0
    done
    return 1
}
offer_clipboard "$work/source" "the source with a tab"
xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab ctrl+a a b c Return
poll 100 stop_box_shown || fail "no stop box for the tab width"
shot stop-box
xdotool key --clearmodifiers Return
stop_box_gone() {
    ! stop_box_shown
}
poll 100 stop_box_gone || fail "the stop box did not close"
sleep 0.5
xdotool key --clearmodifiers ctrl+a 4 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab

# A window of the program other than the main window, by its title.
find_other_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null); do
        [ "$id" != "$window" ] && return 0
    done
    return 1
}

other_window_gone() {
    ! find_other_window "$1"
}

# The help window: modal, Esc in its text area does nothing, Tab and Enter close it.
xdotool key --clearmodifiers alt+h
poll 100 find_other_window '^HELP$' || fail "Alt+H opened no help window"
shot help
xdotool key --clearmodifiers Escape
sleep 0.3
find_other_window '^HELP$' || fail "Esc in the help text closed the help window"
xdotool key --clearmodifiers Tab Return
poll 100 other_window_gone '^HELP$' || fail "Tab and Enter did not close the help window"

# A Shift-JIS file through the open dialog ("ファイルから変換(&F)..."); wine's
# Z: drive is the root of the file system.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}
printf 'Sub A()\n\tx = 1 \047 \225\134\216\246\nEnd Sub\n' >"$work/module.bas"
iconv -f SHIFT_JIS -t UTF-8 "$work/module.bas" >"$work/source"
read_clipboard "$work/offered"
xdotool key --clearmodifiers alt+f f
poll 100 find_other_window '.' || fail "no open dialog"
sleep 0.5
xdotool type --delay 20 "$(windows_path "$work/module.bas")"
xdotool key --clearmodifiers Return
poll 100 clipboard_changed || fail "the file command left the clipboard as it was"
expect_flavours "the Shift-JIS file" --col-bold --tab-space 4

# Save As ("名前を付けて保存(&A)..."): the area's text, UTF-8, byte for byte.
xdotool key --clearmodifiers alt+f a
poll 100 find_other_window '.' || fail "no save dialog"
sleep 0.5
xdotool type --delay 20 "$(windows_path "$work/saved.htm")"
xdotool key --clearmodifiers Return
poll 100 test -s "$work/saved.htm" || fail "Save As wrote no file"
"$filter" --col-bold --tab-space 4 <"$work/source" >"$work/expected.htm"
printf '\r\n' >>"$work/expected.htm"
cmp -s "$work/saved.htm" "$work/expected.htm" || fail "Save As wrote other bytes than the area holds"

# The font dialog ("フォント(&F)..."): a size typed into it reaches the store at exit.
xdotool key --clearmodifiers alt+v f
poll 100 find_other_window '.' || fail "no font dialog"
sleep 0.5
shot font-dialog
xdotool key --clearmodifiers Tab Tab ctrl+a
xdotool type --delay 20 16
xdotool key --clearmodifiers Return
poll 100 other_window_gone '.' || fail "the font dialog did not close"
shot font-chosen
close_vintrel

# The exit saved every value; the restart shows them.
stored=$("$wine" reg query 'HKCU\Software\Oskaby\Vintrel\Setting' 2>/dev/null | tr -d '\r')
grep -q 'TabSpace *REG_SZ *4$' <<<"$stored" || fail "TabSpace was not stored as 4: $stored"
grep -q 'FontSize *REG_SZ *16$' <<<"$stored" || fail "the font dialog's size was not stored: $stored"
start_vintrel
offer_clipboard "$work/source" "the source after the restart"
convert_clipboard "restart"
expect_flavours "after the restart" --col-bold --tab-space 4
close_vintrel

# shellcheck disable=SC2034  # read by wait_for_main_window
main_window_title="Vintrel  Source code->HTML converter"
start_vintrel en_US.UTF-8
shot english
close_vintrel

echo "window_e2e: passed; screenshots in $shots"
