#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end on native Wayland, under a headless sway: the clipboard command
# on text another program copied (both flavours of the result), the help
# window staying above the main window when the main window is clicked (and,
# where the desktop keeps it up itself, where the user put it), and an owner
# of the clipboard that hangs.
#
# sway refuses to run as root: as root, it runs as the unprivileged user
# nobody, while the program, wtype and wl-clipboard connect to its socket.
#
# Usage: wayland_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT
# Exit 0 on success, 1 on failure, 77 when sway, wtype, wl-clipboard, jq,
# fc-list, Qt's Wayland platform or an unprivileged user to run sway as is
# missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: wayland_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT}
converter=${2:?usage: wayland_e2e.sh PATH-TO-VINTREL PATH-TO-VINTREL-CONVERT}

# The functions of the X sessions (poll, fail, own, cleanup, use_clean_user,
# program_ended); no X server here.
# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"
# shellcheck source=wayland_clipboard.sh
. "$(dirname "${BASH_SOURCE[0]}")/wayland_clipboard.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}

for tool in sway swaymsg wtype wl-copy wl-paste jq perl fc-list; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

as_compositor_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null 2>&1 || skip "setpriv is not installed to run sway as another user"
    nobody_uid=$(id -u nobody 2>/dev/null) || skip "there is no user nobody to run sway as"
    nobody_gid=$(id -g nobody)
    as_compositor_user=(setpriv "--reuid=$nobody_uid" "--regid=$nobody_gid" --clear-groups)
fi

work=$(mktemp -d)
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# sway's own folder, which its user must own; it holds the config and sockets.
compositor=$(mktemp -d)
cleanup_compositor() {
    cleanup
    rm -rf "$compositor"
}
trap cleanup_compositor EXIT
cat >"$compositor/config" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1280x800
for_window [app_id="^com\.oskaby\.Vintrel$"] floating enable
EOF
mkdir "$compositor/runtime"
chmod 700 "$compositor/runtime"
if [ ${#as_compositor_user[@]} -gt 0 ]; then
    chown -R "$nobody_uid:$nobody_gid" "$compositor"
    chmod 755 "$compositor"
fi

"${as_compositor_user[@]}" env -i PATH=/usr/bin:/bin HOME="$compositor" XDG_RUNTIME_DIR="$compositor/runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$compositor/config" >"$work/sway.log" 2>&1 &
own $!
sway_pid=$!

compositor_ready() {
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended: $(cat "$work/sway.log")"
    [ -S "$compositor/runtime/wayland-1" ] && ls "$compositor/runtime"/sway-ipc.*.sock >/dev/null 2>&1
}
poll 100 compositor_ready || fail "sway did not start: $(cat "$work/sway.log")"

WAYLAND_DISPLAY=$compositor/runtime/wayland-1
SWAYSOCK=$(ls "$compositor/runtime"/sway-ipc.*.sock)
export WAYLAND_DISPLAY SWAYSOCK
poll 100 swaymsg -t get_version >/dev/null 2>&1 || fail "sway does not answer on $SWAYSOCK"

# The program, wtype and wl-clipboard run as the test's user, in a clean home.
use_clean_user wayland
unset DISPLAY

# --- keys, windows and the clipboard ------------------------------------------

# wtype brings a keyboard of its own; the pause lets the program take its
# keymap before the keys.
press() {
    wtype -s 500 "$@" -s 100
}

main_title='Vintrel  ソースコード->HTML変換'

# Whether a window of that exact title is the focused one.
focused_is() {
    swaymsg "[title=\"^$1\$\" con_id=__focused__] nop" >/dev/null 2>&1
}

window_shown() {
    swaymsg "[title=\"^$1\$\"] nop" >/dev/null 2>&1
}

# The program's windows on the workspace from the bottom of the stack up:
# floating windows are listed in their stacking order, after the tiled ones.
stacking() {
    swaymsg -t get_tree | jq -r '.. | objects | select(.type == "workspace" and .name == "1")
        | (.nodes, .floating_nodes) | .. | objects | select(.pid != null) | .name'
}

help_is_on_top() {
    [ "$(stacking | tail -n 1)" = HELP ] && focused_is HELP
}

# --- the program --------------------------------------------------------------

# Qt's Wayland platform keeps its connection, the clipboard's data and its
# activation requests until the process ends, which a leak check built in
# would report at exit; the window's own leaks are checked under X11 and
# offscreen by the other tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" >"$work/app.log" 2>&1 &
app_pid=$!
own "$app_pid"
main_shown() {
    kill -0 "$app_pid" 2>/dev/null || return 0
    window_shown "$main_title"
}
poll 300 main_shown
if ! kill -0 "$app_pid" 2>/dev/null; then
    grep -q 'platform plugin' "$work/app.log" && skip "Qt's Wayland platform is not installed: $(cat "$work/app.log")"
    fail "the program ended at start"
fi
window_shown "$main_title" || fail "the main window did not appear"
poll 100 focused_is "$main_title" || fail "the main window did not take the focus"

# --- the clipboard command on another program's text --------------------------

# Default options: comments coloured, a tab is two blanks. The area and the
# clipboard hold the fragment and one more line break.
printf '%s\r\n' 'Sub&nbsp;A()<br>' \
    "&nbsp;&nbsp;x&nbsp;=&nbsp;1&nbsp;<font color=\"#006600\">'&nbsp;c</font><br>" \
    'End&nbsp;Sub<br>' '' >"$work/expected.html"

# Enter presses "Clip-->Convert-->Clip", where the focus starts.
convert() {
    offer_clipboard "$1"
    press -k Return
    expect_clipboard "$2" "$work/expected.html"
    end_owner
}

printf 'Sub A()\r\n\tx = 1 %s c\r\nEnd Sub\r\n' "'" >"$work/crlf.txt"
convert "$work/crlf.txt" "CR LF text did not convert into the fragment"
# Rich editors get the fragment as the filter's code block, led by the first
# of its faces that this machine has.
read_clipboard "$work/clipboard.html" text/html
"$converter" --html-block "$work/crlf.txt" >"$work/filter-block.html" || fail "the filter did not write the block"
window_block <"$work/filter-block.html" >"$work/expected-block.html" || fail "the filter's block names no faces"
cmp -s "$work/clipboard.html" "$work/expected-block.html" || fail "the HTML flavour is not the code block"

printf 'Sub A()\n\tx = 1 %s c\nEnd Sub\n' "'" >"$work/lf.txt"
# Text from a Linux program has LF line ends, which break its lines too.
convert "$work/lf.txt" "LF text did not convert line by line"

# --- the help window stays above the main window ------------------------------

# H opens the help window while the focus is on a button. The program's
# windows all float (as the config says): clicked (focused), the main window
# goes up over the help window, as sway keeps no child above its parent.
press h
poll 100 help_is_on_top || fail "the help window did not open on top: $(stacking | tr '\n' '|')"
swaymsg "[title=\"^$main_title\$\"] focus" >/dev/null || fail "cannot focus the main window"
poll 50 help_is_on_top || fail "the help window stayed behind the main window: $(stacking | tr '\n' '|')"
# Focus starts in the text area, which keeps Enter; after one Tab it presses OK.
press -k Tab -k Return
help_closed() {
    ! window_shown HELP && focused_is "$main_title"
}
poll 100 help_closed || fail "Tab and Enter did not close the help window"

# --- an owner that hangs -------------------------------------------------------

# The owner holds the clipboard but answers no request: after Qt's wait the
# clipboard message comes, and the clipboard keeps the owner's offer.
offer_clipboard "$work/crlf.txt"
kill -STOP "$owner_pid"
press -k Return
poll 100 focused_is Vintrel || fail "no message came for an owner that hangs"
clipboard_held_by_wl_copy || fail "the clipboard was replaced: $(wl-paste --list-types 2>&1)"
press -k Return
poll 100 focused_is "$main_title" || fail "the message box did not close"
clipboard_held_by_wl_copy || fail "the clipboard was replaced: $(wl-paste --list-types 2>&1)"
end_owner

# --- Alt+X ends the program normally ------------------------------------------

end_program() {
    press -M alt x -m alt
    poll 100 program_ended || fail "Alt+X did not end the program"
    wait "$app_pid"
    local status=$?
    disown_pid "$app_pid"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
end_program

# --- on a desktop that keeps dialogs up, help stays where the user put it -----

# GNOME's and Plasma's compositors keep the help window above the clicked main
# window themselves: there the program must not map it anew, which would put
# it back where new windows go. Named so, sway shows what the program does.
# The window's container and place, as sway tells them.
help_window() {
    swaymsg -t get_tree | jq -r '.. | objects | select(.type == "floating_con" and .name == "HELP")
        | "\(.id) \(.rect.x),\(.rect.y)"'
}
XDG_CURRENT_DESKTOP=KDE ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$program" >"$work/app-kde.log" 2>&1 &
app_pid=$!
own "$app_pid"
poll 300 focused_is "$main_title" || fail "the main window did not come up again: $(cat "$work/app-kde.log")"
press h
poll 100 help_is_on_top || fail "the help window did not open on top: $(stacking | tr '\n' '|')"
opened=$(help_window)
swaymsg '[title="^HELP$"] move position 700 445' >/dev/null || fail "cannot move the help window"
moved_away() {
    [ "$(help_window)" != "$opened" ]
}
poll 50 moved_away || fail "sway did not move the help window: $(help_window)"
moved=$(help_window)
swaymsg "[title=\"^$main_title\$\"] focus" >/dev/null || fail "cannot focus the main window"
poll 50 focused_is "$main_title" || fail "the main window did not take the focus"
# Longer than the program waits for the focus to stay on the main window.
sleep 0.5
[ "$(help_window)" = "$moved" ] || fail "the help window was mapped anew or moved: $moved, then $(help_window)"
swaymsg '[title="^HELP$"] focus' >/dev/null || fail "cannot focus the help window"
poll 50 focused_is HELP || fail "the help window did not take the focus back"
press -k Tab -k Return
poll 100 help_closed || fail "Tab and Enter did not close the help window"
end_program

echo "PASS: under Wayland the clipboard held the fragment in both flavours, the help window stayed on top (and in its place where the desktop keeps it up), a hung owner gave the message"
exit 0
