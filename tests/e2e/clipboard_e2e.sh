#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end on a real X display: VBA code goes onto the clipboard, Enter is
# pressed in the window, and the HTML is read back from the clipboard. The
# code comes with CR LF line ends as a Windows editor copies it, then with the
# LF of programs here, with CR alone and with a mix: each converts alike.
#
# Usage: clipboard_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools are missing.
# With VINTREL_E2E_SCREENSHOT=FILE set (and ImageMagick's import installed) it
# also saves a picture of the screen after the conversion.

set -u

program=${1:?usage: clipboard_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session xclip

# --- the code on the clipboard, and the fragment it must become ---------------

offer_sample_source

# Default options: comments coloured, column-1 lines plain, a tab is two blanks.
# The output area holds the fragment and one more line break.
printf '%s\r\n' \
    "<font color=\"#006600\">'&nbsp;合計を求める</font><br>" \
    'Function&nbsp;Total(a,&nbsp;b)<br>' \
    '&nbsp;&nbsp;If&nbsp;a&nbsp;&lt;&nbsp;b&nbsp;And&nbsp;b&nbsp;&lt;&gt;&nbsp;0&nbsp;Then&nbsp;s&nbsp;=&nbsp;&quot;小&nbsp;&amp;&nbsp;大&quot;<br>' \
    "&nbsp;&nbsp;Total&nbsp;=&nbsp;a&nbsp;+&nbsp;b&nbsp;<font color=\"#006600\">'&nbsp;結果</font><br>" \
    'End&nbsp;Function<br>' \
    '' >"$work/expected.html"

# --- the program --------------------------------------------------------------

start_program "$program"
wait_for_main_window

# check_conversion FILE WHAT: Enter converts the source in FILE, which the
# clipboard holds, and the result must be the fragment; WHAT names the source
# in the message of a failure.
check_conversion() {
    convert_clipboard_with_enter "$1"
    if ! cmp -s "$work/clipboard" "$work/expected.html"; then
        echo "--- expected"
        od -c "$work/expected.html"
        echo "--- clipboard"
        od -c "$work/clipboard"
        fail "the clipboard does not hold the expected HTML fragment for $2"
    fi
}

check_conversion "$work/source.txt" "CR LF line ends"

# The same code with other line ends, each served by a new owner once the
# program holds the clipboard: the line ends one after another, and for the mix
# each line's own.
for ends in lf cr mixed; do
    case $ends in
    lf) breaks=($'\n') ;;
    cr) breaks=($'\r') ;;
    mixed) breaks=($'\n' $'\r\n' $'\r' $'\n' $'\r') ;;
    esac
    : >"$work/$ends.txt"
    k=0
    while IFS= read -r -d $'\n' line; do
        printf '%s%s' "$line" "${breaks[k % ${#breaks[@]}]}" >>"$work/$ends.txt"
        k=$((k + 1))
    done < <(tr -d '\r' <"$work/source.txt")
    offer_clipboard "$work/$ends.txt" "the source code with $ends line ends"
    check_conversion "$work/$ends.txt" "$ends line ends"
done

if [ -n "${VINTREL_E2E_SCREENSHOT:-}" ] && command -v import >/dev/null 2>&1; then
    import -window root "$VINTREL_E2E_SCREENSHOT" || echo "note: no screenshot taken"
fi

# --- Alt+X ends the program normally ------------------------------------------

close_program

echo "PASS: the clipboard held the HTML fragment; the program ended with status 0"
exit 0
