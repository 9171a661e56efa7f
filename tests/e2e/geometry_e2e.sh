#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end under a real window manager: the stored rectangle is the frame's,
# so the frame must land on it at start and the same numbers must be written
# at exit, run after run; one the window cannot take as it is (an unreadable
# edge, the ends of the integer range, no size) opens with its title bar on the
# screen, while a narrow one the user made stays narrow. A frame arrives only once the window is mapped, which the offscreen
# platform of the unit tests never shows.
#
# Usage: geometry_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools or openbox are missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: geometry_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_managed_session

# --- what is on the screen and in the store -------------------------------------

config=$XDG_CONFIG_HOME/Oskaby/Vintrel.conf
mkdir -p "$(dirname "$config")"

# The client's own rectangle and the frame the window manager announces, to
# show beside a frame that is wrong.
describe_window() {
    local info
    info=$(xwininfo -id "$window" 2>/dev/null)
    echo "frame $frame (left top width height); inside at $(info_field "$info" 'Absolute upper-left X')" \
        "$(info_field "$info" 'Absolute upper-left Y'), $(info_field "$info" Width)x$(info_field "$info" Height);" \
        "$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null)"
}

frame_is() {
    read_frame && [ "$frame" = "$1" ]
}

# A frame of its own around the window, or the test proves nothing.
check_framed() {
    local info
    info=$(xwininfo -id "$window" 2>/dev/null)
    read -r _ _ fw fh <<<"$frame"
    [ "$fw" -gt "$(info_field "$info" Width)" ] || [ "$fh" -gt "$(info_field "$info" Height)" ] ||
        fail "openbox drew no frame around the window: $(describe_window)"
}

# "LEFT TOP WIDTH HEIGHT" as stored in the Startup section.
stored_rect() {
    awk -F= '
        /^\[/ { section = $0; next }
        section == "[Startup]" { value[$1] = $2 }
        END { print value["Left"], value["Top"], value["Width"], value["Height"] }
    ' "$config"
}

store_rect() {
    local left=$1 top=$2 width=$3 height=$4
    printf '[Startup]\nLeft=%d\nTop=%d\nHeight=%d\nWidth=%d\n' "$left" "$top" "$height" "$width" >"$config"
}

# --- a stored rectangle on the screen: the frame lands on it, run after run -----

want="100 120 700 400"
# shellcheck disable=SC2086  # the four numbers
store_rect $want

for run in 1 2; do
    start_program "$program"
    wait_for_main_window
    poll 300 frame_is "$want" ||
        fail "run $run: the frame is not at $want: $(describe_window)"
    check_framed

    give_window_focus
    # The focus brings the activation, one of the events a late frame is
    # corrected on: it must not move a frame that is already right.
    frame_is "$want" || fail "run $run: the frame moved once focused: $(describe_window)"

    close_program
    stored=$(stored_rect)
    [ "$stored" = "$want" ] ||
        fail "run $run: stored '$stored' (left top width height) at exit, not '$want'"
done

# --- a stored rectangle on no screen: opened on the screen, size kept -----------

store_rect 5000 5000 700 400

frame_on_screen() {
    read_frame || return 1
    read -r fx fy fw fh <<<"$frame"
    [ "$fw" -eq 700 ] && [ "$fh" -eq 400 ] &&
        [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] &&
        [ $((fx + fw)) -le "$screen_width" ] && [ $((fy + fh)) -le "$screen_height" ]
}

start_program "$program"
wait_for_main_window
poll 300 frame_on_screen ||
    fail "off-screen store: the frame of 700x400 is not inside the ${screen_width}x$screen_height screen: $(describe_window)"
check_framed
on_screen=$frame

close_program
stored=$(stored_rect)
[ "$stored" = "$on_screen" ] ||
    fail "off-screen store: stored '$stored' at exit, while the frame was at '$on_screen'"

# --- stored values a window cannot open with as they are ------------------------

# The failure path's message box: the one window named just "Vintrel".
find_box() {
    box=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Vintrel$' 2>/dev/null | head -n 1)
    [ -n "$box" ]
}

box_has_focus() {
    xdotool windowfocus --sync "$box" >/dev/null 2>&1 &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ]
}

no_box() {
    ! find_box
}

# Enter presses the box's OK.
answer_box() {
    poll 300 find_box || fail "$1: no message box came"
    poll 100 box_has_focus || fail "$1: the message box did not take the focus"
    xdotool key --clearmodifiers Return
    poll 300 no_box || fail "$1: Enter did not close the message box"
}

# The client window's own size, "WIDTH HEIGHT".
inside_size() {
    local info
    info=$(xwininfo -id "$window" 2>/dev/null) || return 1
    echo "$(info_field "$info" Width) $(info_field "$info" Height)"
}

# A frame at the left and top given round a client the panel's buttons fit
# in: 601 pixels wide (the Exit button's right edge) and higher than the
# panel's 67 by a menu bar at least, whatever the frame's theme adds.
frame_usable_at() {
    local width height
    read_frame || return 1
    read -r fx fy _ _ <<<"$frame"
    read -r width height < <(inside_size) || return 1
    [ "$fx $fy" = "$1" ] && [ "$width" -ge 601 ] && [ "$height" -gt 80 ]
}

max=2147483647
min=-2147483648

# Name | the Startup section's lines | a message box first? | the frame's check
cases=(
    "top unreadable|Left=300 Top=@Invalid() Height=200|box|frame_is|300 100 610 450"
    "corner at the ends of the range|Left=$max Top=$min||frame_is|0 0 610 450"
    "everything at the ends of the range|Left=$min Top=$min Width=$max Height=$max||frame_is|0 0 $screen_width $screen_height"
    "title bar above the screen|Left=300 Top=-300 Width=700 Height=400||frame_is|300 0 700 400"
    "narrower than the panel|Left=100 Top=120 Width=502 Height=400||frame_is|100 120 502 400"
    "no size|Left=200 Top=150 Width=0 Height=$min||frame_usable_at|200 150"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name lines message check want <<<"$entry"
    printf '[Startup]\n%s\n' "${lines// /$'\n'}" >"$config"

    start_program "$program"
    [ -z "$message" ] || answer_box "$name"
    wait_for_main_window
    poll 300 "$check" "$want" || fail "$name: the frame is not at $want: $(describe_window)"
    check_framed
    opened=$frame

    close_program
    stored=$(stored_rect)
    [ "$stored" = "$opened" ] || fail "$name: stored '$stored' at exit, while the frame was at '$opened'"
done

echo "PASS: the frame landed on the stored rectangle twice with no drift; a lost one opened on the screen" \
    "at $on_screen; ${#cases[@]} stored rectangles it cannot take as they are opened reachable"
exit 0
