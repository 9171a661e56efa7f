# shellcheck shell=bash
# The Wayland clipboard as the Wayland end-to-end tests drive it, through
# wl-clipboard; sourced after x11_session.sh, whose X11 versions these replace.
# The caller sets work.
# shellcheck disable=SC2154  # work is the caller's

# FILE's bytes offered as the clipboard's text until the test ends (or the
# owner is ended by hand): wl-copy stays in the foreground, so that its PID is
# the owner itself.
owner_pid=
# A compositor that takes the clipboard only from the client with the keyboard
# (GNOME's) refuses wl-copy when a window mapping meanwhile takes it first, and
# says nothing: the offer is made anew a few times before the test gives up.
offer_clipboard() {
    local tries
    for ((tries = 0; tries < 5; tries++)); do
        wl-copy --foreground --type 'text/plain;charset=utf-8' <"$1" &
        owner_pid=$!
        own "$owner_pid"
        poll 30 clipboard_held_by_wl_copy && return 0
        end_owner
    done
    fail "wl-copy did not take the clipboard"
}

end_owner() {
    kill -CONT "$owner_pid" 2>/dev/null
    kill "$owner_pid" 2>/dev/null
    wait "$owner_pid" 2>/dev/null
    disown_pid "$owner_pid"
}

# Whether the flavours on the clipboard, asked of the compositor only, are
# wl-copy's: it names X11's UTF8_STRING beside the type given, where the
# program offers none of X11's names.
clipboard_held_by_wl_copy() {
    timeout 5 wl-paste --list-types 2>/dev/null | grep -qx UTF8_STRING
}

read_clipboard() {
    timeout 5 wl-paste --no-newline --type "${2:-text/plain}" >"$1" 2>/dev/null
}

clipboard_is() {
    read_clipboard "$work/clipboard" && cmp -s "$work/clipboard" "$1"
}

expect_clipboard() {
    local what=$1 expected=$2
    if ! poll 100 clipboard_is "$expected"; then
        echo "--- expected"
        od -c "$expected"
        echo "--- clipboard"
        od -c "$work/clipboard"
        fail "$what"
    fi
}
