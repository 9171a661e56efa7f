#!/usr/bin/env bash
# Start-up of the window program against a bare Qt main window: the time from
# starting the process to its window being mapped on a private X server with
# no window manager, the two started alternately, the median of 7 runs each
# (more with --runs N), with a clean user's settings. The locale is the
# caller's (LANG=C or LANG=ja_JP.UTF-8, for example).
#
#   bench/startup.sh [--runs N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target vintrel bare_window startup_timer >/dev/null
build="$root/build/release"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid"
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and names it once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((tries = 200; tries > 0; tries--)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
done
[[ -s $work/display ]] || { echo "the X server named no display"; exit 1; }

DISPLAY=:$(tr -d ' \n' <"$work/display")
export DISPLAY HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_IM_MODULE XMODIFIERS SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

echo "LANG=${LANG:-} vintrel against a bare QMainWindow"
"$build/bench/startup_timer" "$@" "$build/src/vintrel" "$build/bench/bare_window"
