#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end on native Wayland under GNOME's compositor, mutter, headless with
# a session bus of its own; keys come through its remote desktop interface.
# There a clipboard write counts only when it comes from the program with the
# keyboard, and only the first of two made for one key press: the clipboard
# command and the file command must each leave the fragment on the clipboard.
#
# Usage: gnome_wayland_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when mutter, dbus-run-session, Python's
# D-Bus module, wl-clipboard or Qt's Wayland platform is missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: gnome_wayland_e2e.sh PATH-TO-VINTREL}

skip() {
    echo "SKIP: $*"
    exit 77
}

for tool in mutter dbus-run-session wl-copy wl-paste; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
# Debian's Python, whose D-Bus module Debian installs; another Python first on
# the path has none.
python=/usr/bin/python3
"$python" -c 'import dbus' 2>/dev/null || skip "Python's D-Bus module (python3-dbus) is not installed"

# mutter serves its remote desktop on the session bus: a bus of the test's own.
if [ -z "${VINTREL_E2E_OWN_BUS:-}" ]; then
    VINTREL_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

# The functions of the X sessions (poll, fail, own, cleanup, use_clean_user,
# program_ended); no X server here.
# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"
# shellcheck source=wayland_clipboard.sh
. "$(dirname "${BASH_SOURCE[0]}")/wayland_clipboard.sh"

work=$(mktemp -d)
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

compositor=$work/compositor
mkdir -m 700 "$compositor"
XDG_RUNTIME_DIR=$compositor mutter --headless --wayland --no-x11 --virtual-monitor 1280x800 \
    --wayland-display=wayland-gnome >"$work/mutter.log" 2>&1 &
own $!
mutter_pid=$!
compositor_ready() {
    kill -0 "$mutter_pid" 2>/dev/null || fail "mutter ended: $(cat "$work/mutter.log")"
    [ -S "$compositor/wayland-gnome" ]
}
poll 100 compositor_ready || fail "mutter did not start: $(cat "$work/mutter.log")"
export WAYLAND_DISPLAY=$compositor/wayland-gnome

# One remote desktop session for the whole test: mutter ends it with the
# connection that opened it. Each line names keys by their keysyms: a key
# pressed and released, or +sym and -sym to hold one down and let it go.
coproc keys {
    "$python" -c '
import sys, dbus
bus = dbus.SessionBus()
name = "org.gnome.Mutter.RemoteDesktop"
path = bus.get_object(name, "/org/gnome/Mutter/RemoteDesktop").CreateSession(dbus_interface=name)
session = dbus.Interface(bus.get_object(name, path), name + ".Session")
session.Start()
print("ready", flush=True)
for line in sys.stdin:
    for key in line.split():
        if key[0] in "+-":
            session.NotifyKeyboardKeysym(dbus.UInt32(int(key[1:], 16)), key[0] == "+")
        else:
            session.NotifyKeyboardKeysym(dbus.UInt32(int(key, 16)), True)
            session.NotifyKeyboardKeysym(dbus.UInt32(int(key, 16)), False)
    print("done", flush=True)
' 2>"$work/keys.log"
}
# shellcheck disable=SC2154  # bash names the coprocess's PID keys_PID
own "$keys_PID"
answer=
read -r -t 10 answer <&"${keys[0]}"
[ "$answer" = ready ] || fail "mutter's remote desktop did not start: $(cat "$work/keys.log")"

press() {
    local answer=
    echo "$*" >&"${keys[1]}"
    read -r -t 10 answer <&"${keys[0]}"
    [ "$answer" = "done" ] || fail "keys not sent: $(cat "$work/keys.log")"
    sleep 0.1
}

# The seat has a keyboard only once the remote session has pressed a key.
press ffe1

# The program and wl-clipboard run in a clean home, without the session bus.
bus=$DBUS_SESSION_BUS_ADDRESS
use_clean_user wayland
export XDG_CURRENT_DESKTOP=GNOME
export DBUS_SESSION_BUS_ADDRESS=$bus

# --- the program ------------------------------------------------------------------

ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" >"$work/app.log" 2>&1 &
app_pid=$!
own "$app_pid"
sleep 1
if ! kill -0 "$app_pid" 2>/dev/null; then
    grep -q 'platform plugin' "$work/app.log" && skip "Qt's Wayland platform is not installed: $(cat "$work/app.log")"
    fail "the program ended at start: $(cat "$work/app.log")"
fi

printf 'Sub A()\r\n\tx = 1\r\nEnd Sub\r\n' >"$work/clip.txt"
printf '%s\r\n' 'Sub&nbsp;A()<br>' '&nbsp;&nbsp;x&nbsp;=&nbsp;1<br>' 'End&nbsp;Sub<br>' '' >"$work/clip.html"

# Enter presses "Clip-->Convert-->Clip", where the focus starts. mutter tells
# nobody when the window has come up and taken the keyboard: Enter goes again
# each second while wl-copy still holds the clipboard.
offer_clipboard "$work/clip.txt"
converted() {
    ! clipboard_held_by_wl_copy && clipboard_is "$work/clip.html"
}
for ((tries = 0; tries < 20; tries++)); do
    clipboard_held_by_wl_copy || break
    press ff0d
    poll 10 converted && break
done
expect_clipboard "the clipboard command did not leave the fragment on the clipboard" "$work/clip.html"
end_owner

# --- the file command -------------------------------------------------------------

# File, "ファイルから変換": the open dialog takes the file's full path and Enter.
printf 'Sub FromFile()\nEnd Sub\n' >"$work/in.txt"
printf '%s\r\n' 'Sub&nbsp;FromFile()<br>' 'End&nbsp;Sub<br>' '' >"$work/in.html"
press +ffe9 66 -ffe9
press 66
# The dialog comes up unseen: nothing tells when it has the keyboard.
sleep 3
path_keys=()
for ((i = 0; i < ${#work}; i++)); do
    path_keys+=("$(printf '%x' "'${work:i:1}")")
done
press "${path_keys[@]}" 2f 69 6e 2e 74 78 74
press ff0d
expect_clipboard "the file command did not leave the file's fragment on the clipboard" "$work/in.html"

# --- Alt+X ends the program normally ---------------------------------------------

press +ffe9 78 -ffe9
poll 100 program_ended || fail "Alt+X did not end the program"
wait "$app_pid"
status=$?
disown_pid "$app_pid"
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/app.log")"

echo "PASS: under GNOME's compositor the clipboard command and the file command left the fragment on the clipboard"
exit 0
