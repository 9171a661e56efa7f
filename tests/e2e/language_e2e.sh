#!/bin/bash
# End to end on a real display in three locales: C and ja_JP.UTF-8 show the
# Japanese window, en_US.UTF-8 the English one. For each, the main window, the
# help window and the message box of a tab width that is no number are found
# by their titles and photographed.
#
# Usage: language_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools or openbox are missing.
# With VINTREL_E2E_SCREENSHOT_DIR=DIR set (and ImageMagick's import installed)
# it leaves the nine pictures there, named LOCALE-main.png, LOCALE-help.png
# and LOCALE-box.png.
# shellcheck source-path=SCRIPTDIR
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: language_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session openbox xprop xwininfo xclip
start_window_manager

shots=${VINTREL_E2E_SCREENSHOT_DIR:-}
[ -n "$shots" ] && mkdir -p "$shots"

# The picture of a window with its frame, when pictures are asked for.
photograph() {
    local id=$1 name=$2 x y w h
    [ -n "$shots" ] && command -v import >/dev/null 2>&1 || return 0
    read_frame_of "$id" || frame=$(xdotool getwindowgeometry --shell "$id" | awk -F= '
        /^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} /^HEIGHT=/ {h=$2} END {print x, y, w, h}')
    read -r x y w h <<<"$frame"
    import -window root -crop "${w}x$h+$x+$y" +repage "$shots/$name.png" || echo "note: no picture of $name"
}

# The visible window of the program whose title is exactly TITLE, into found.
found=
find_titled() {
    local id
    found=
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && found=$id
    done
    [ -n "$found" ]
}
gone_titled() {
    ! find_titled "$1"
}

printf '\tx\r\n' >"$work/tab.txt"
offer_clipboard "$work/tab.txt" "a tab"

for locale in C ja_JP.UTF-8 en_US.UTF-8; do
    case $locale in
    en_*) main_window_title="Vintrel  Source code->HTML converter" ;;
    *) main_window_title="Vintrel  ソースコード->HTML変換" ;;
    esac
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME"
    start_program env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" "$program"
    wait_for_main_window
    give_window_focus
    sleep 0.5
    photograph "$window" "$locale-main"

    # Focus starts on a button, where H alone opens the help window.
    xdotool key --clearmodifiers h
    poll 300 find_titled HELP || fail "$locale: the help window did not appear"
    sleep 0.5
    photograph "$found" "$locale-help"
    xdotool key --clearmodifiers Tab Return
    poll 100 gone_titled HELP || fail "$locale: Tab and Enter did not close the help window"

    # Six steps of the tab cycle reach the tab-width box; a text there that is
    # no number fails the conversion of the tab on the clipboard.
    give_window_focus
    xdotool key --clearmodifiers Tab Tab Tab Tab Tab Tab ctrl+a
    xdotool type --delay 20 abc
    xdotool key --clearmodifiers Return
    poll 300 find_titled Vintrel || fail "$locale: no message box for the tab width"
    sleep 0.5
    photograph "$found" "$locale-box"
    xdotool key --clearmodifiers Return
    poll 100 gone_titled Vintrel || fail "$locale: Enter did not close the message box"

    # The tab width back to a number, which the save at exit needs.
    give_window_focus
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 2
    close_program
done

echo "PASS: the window, the help and the message box in C, ja_JP.UTF-8 and en_US.UTF-8${shots:+; pictures in $shots}"
exit 0
