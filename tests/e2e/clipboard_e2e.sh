#!/bin/bash
# End to end on a real X display: VBA code goes onto the clipboard, Enter is
# pressed in the window, and the HTML is read back from the clipboard.
#
# Usage: clipboard_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools are missing.
# With VINTREL_E2E_SCREENSHOT=FILE set (and ImageMagick's import installed) it
# also saves a picture of the screen after the conversion.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: clipboard_e2e.sh PATH-TO-VINTREL}

for tool in Xvfb xclip xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
xclip_pid=

cleanup() {
    local pid
    for pid in "$app_pid" "$xclip_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -s "$work/app.log" ]; then
        echo "--- program output"
        cat "$work/app.log"
    fi
    exit 1
}

# Runs the command after the count until it succeeds: at most COUNT tries, a
# tenth of a second apart.
poll() {
    local tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# --- our own X server on the first free display from :90 up -----------------

# Ready when the display's socket is there and its lock file names our server;
# fails when the server ended (the display was taken meanwhile) or never came up.
wait_for_server() {
    local n=$1 tries=200
    while [ "$tries" -gt 0 ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        if [ -S "/tmp/.X11-unix/X$n" ] &&
            [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

display=
for n in $(seq 90 139); do
    [ -e "/tmp/.X$n-lock" ] && continue
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if wait_for_server "$n"; then
        display=:$n
        break
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
[ -n "$display" ] || fail "no X server could be started on :90 to :139"

export DISPLAY=$display
poll 100 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "cannot talk to the X server on $DISPLAY"

# --- a clean user: settings and runtime files go to the temporary folder ------

export HOME=$work/home
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_IM_MODULE XMODIFIERS SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# --- the code on the clipboard, and the fragment it must become ---------------

# A comment line, a tab, "<", "&", a double quotation mark and Japanese, with
# CR LF line ends as a Windows editor copies them.
printf '%s\r\n' \
    "' 合計を求める" \
    'Function Total(a, b)' \
    $'\tIf a < b And b <> 0 Then s = "小 & 大"' \
    $'\tTotal = a + b \' 結果' \
    'End Function' >"$work/source.txt"

# Default options: comments coloured, column-1 lines plain, a tab is two blanks.
# The output area holds the fragment and one more line break.
printf '%s\r\n' \
    "<font color=\"#006600\">'&nbsp;合計を求める</font><br>" \
    'Function&nbsp;Total(a,&nbsp;b)<br>' \
    '&nbsp;&nbsp;If&nbsp;a&nbsp;&lt;&nbsp;b&nbsp;And&nbsp;b&nbsp;&lt;&gt;&nbsp;0&nbsp;Then&nbsp;s&nbsp;=&nbsp;&quot;小&nbsp;&amp;&nbsp;大&quot;<br>' \
    "&nbsp;&nbsp;Total&nbsp;=&nbsp;a&nbsp;+&nbsp;b&nbsp;<font color=\"#006600\">'&nbsp;結果</font><br>" \
    'End&nbsp;Function<br>' \
    '' >"$work/expected.html"

# In the foreground of its own (-quiet), so that its PID is the one to end.
xclip -quiet -selection clipboard -target UTF8_STRING -in "$work/source.txt" >/dev/null 2>&1 &
xclip_pid=$!

read_clipboard() {
    timeout 10 xclip -selection clipboard -target UTF8_STRING -out >"$work/clipboard" 2>/dev/null
}

clipboard_is() {
    read_clipboard && cmp -s "$work/clipboard" "$1"
}

poll 100 clipboard_is "$work/source.txt" || fail "the clipboard does not hold the source code"

# --- the program --------------------------------------------------------------

"$program" >"$work/app.log" 2>&1 &
app_pid=$!

program_ended() {
    ! kill -0 "$app_pid" 2>/dev/null
}

find_window() {
    program_ended && return 0
    window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Vintrel' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
window=
poll 300 find_window
[ -n "$window" ] || fail "the main window did not appear"

title=$(xdotool getwindowname "$window")
[ "$title" = "Vintrel  ソースコード->HTML変換" ] || fail "window title is '$title'"

# There is no window manager: give the window the input focus directly.
window_has_focus() {
    xdotool windowfocus --sync "$window" >/dev/null 2>&1 &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}
poll 100 window_has_focus || fail "the main window did not take the focus"

# Focus starts on "Clip-->Convert-->Clip", so Enter converts the clipboard.
# Pressed once only: a second press would convert the fragment again.
xdotool key --clearmodifiers Return

clipboard_changed() {
    read_clipboard && ! cmp -s "$work/clipboard" "$work/source.txt"
}
poll 300 clipboard_changed || fail "Enter did not change the clipboard"

if ! cmp -s "$work/clipboard" "$work/expected.html"; then
    echo "--- expected"
    od -c "$work/expected.html"
    echo "--- clipboard"
    od -c "$work/clipboard"
    fail "the clipboard does not hold the expected HTML fragment"
fi

if [ -n "${VINTREL_E2E_SCREENSHOT:-}" ] && command -v import >/dev/null 2>&1; then
    import -window root "$VINTREL_E2E_SCREENSHOT" || echo "note: no screenshot taken"
fi

# --- Alt+X ends the program normally ------------------------------------------

poll 100 window_has_focus || fail "the main window lost the focus"
xdotool key --clearmodifiers alt+x

poll 300 program_ended || fail "Alt+X did not end the program"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "PASS: the clipboard held the HTML fragment; the program ended with status 0"
exit 0
