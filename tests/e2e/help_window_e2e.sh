#!/bin/bash
# End to end under a real window manager: the help window's frame offers the
# close box only, stays above other windows and sits centred on the screen.
# The frame arrives only from a window manager, which the offscreen platform
# of the unit tests never has.
#
# Usage: help_window_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools or openbox are missing.
# With VINTREL_E2E_SCREENSHOT=FILE set (and ImageMagick's import installed) it
# also saves a picture of the screen while the help window is open.
# shellcheck source-path=SCRIPTDIR
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: help_window_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_managed_session

start_program "$program"
wait_for_main_window
give_window_focus

# Focus starts on a button, where H alone opens the help window.
xdotool key --clearmodifiers h

# xdotool matches names without regard to case; the caption is compared itself.
help=
find_help() {
    local id
    help=
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name '^HELP$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = HELP ] && help=$id
    done
    [ -n "$help" ]
}
poll 300 find_help || fail "the help window did not appear"

# The frame's centre on the screen's, to the pixel that halving may lose.
frame_centred() {
    read_frame_of "$help" || return 1
    read -r fx fy fw fh <<<"$frame"
    dx=$((2 * fx + fw - screen_width))
    dy=$((2 * fy + fh - screen_height))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
poll 100 frame_centred ||
    fail "the help window's frame $frame (left top width height) is not centred on the ${screen_width}x$screen_height screen"

# What the window asks of any window manager: a title bar, a close box, no
# minimise or maximise box (the Motif hints' functions and decorations).
read -r _ functions decorations _ < <(xprop -id "$help" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
[ -n "${decorations:-}" ] || fail "the help window gives no Motif hints"
(((functions & 0x20) != 0 && (functions & 0x18) == 0 && (decorations & 0x08) != 0 && (decorations & 0x60) == 0)) ||
    fail "the help window asks for more than a title bar and a close box: functions $functions, decorations $decorations"

# What openbox lets the user do with it. It keeps a minimise box on every
# dialog whatever the hints say, so minimising must leave the window where it is.
actions=$(xprop -id "$help" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "the help window cannot be closed from its frame: $actions"
for unwanted in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
    ! grep -q "$unwanted" <<<"$actions" || fail "the help window's frame offers $unwanted: $actions"
done
xprop -id "$help" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_ABOVE' ||
    fail "the help window does not stay above other windows: $(xprop -id "$help" _NET_WM_STATE 2>&1)"

help_minimised() {
    xprop -id "$help" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}
help_shown() {
    xwininfo -id "$help" 2>/dev/null | grep -q 'Map State: IsViewable' && ! help_minimised
}
xdotool windowminimize "$help"
poll 10 help_minimised
poll 100 help_shown || fail "the modal help window stayed minimised, the main window disabled behind it"
poll 100 frame_centred || fail "the help window moved from the centre to $frame when brought back"

if [ -n "${VINTREL_E2E_SCREENSHOT:-}" ] && command -v import >/dev/null 2>&1; then
    import -window root "$VINTREL_E2E_SCREENSHOT" || echo "note: no screenshot taken"
fi

# Focus starts in the text area, which keeps Enter; after one Tab it presses OK.
help_closed() {
    ! find_help
}
xdotool key --clearmodifiers Tab Return
poll 100 help_closed || fail "Tab and Enter did not close the help window"

close_program

echo "PASS: the help window asked for a close box only, came back when minimised, stayed above the others, its frame centred at $frame"
exit 0
