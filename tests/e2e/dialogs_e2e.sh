#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# End to end under a real window manager: a full path typed into a file
# dialog's name box and confirmed with Enter. The name box's completion list is
# a popup window of its own that grabs the keyboard; after either dialog closes
# nothing of it may remain on screen and the main window must take keys again.
# Only a real display with a window manager shows this.
#
# Usage: dialogs_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools or openbox are missing.
# shellcheck disable=SC2317  # the waits below run their checks through poll

set -u

program=${1:?usage: dialogs_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session openbox xclip xprop xwininfo

start_window_manager

# --- what is on the screen --------------------------------------------------------

# Sets dialog to a window of the program, other than the main window, that
# the window manager manages.
find_dialog() {
    local id
    dialog=
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        [ $((id)) -eq $((window)) ] && continue
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $app_pid\$"; then
            dialog=$id
            return 0
        fi
    done
    return 1
}

no_dialog() {
    ! find_dialog
}

dialog_has_focus() {
    find_dialog && [ $(($(xdotool getwindowfocus 2>/dev/null || echo 0))) -eq $((dialog)) ]
}

main_window_has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}

# The program's windows on screen that no window manager frames: popups such
# as the completion list.
popups() {
    local id info
    for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $app_pid\$" && echo "$id"
    done
}

popup_shown() {
    [ -n "$(popups)" ]
}

no_popup() {
    [ -z "$(popups)" ]
}

clipboard_is() {
    read_clipboard "$work/clipboard" && cmp -s "$work/clipboard" "$1"
}

clipboard_is_not() {
    read_clipboard "$work/clipboard" && ! cmp -s "$work/clipboard" "$1"
}

# Opens a dialog through the File menu's access letter, types the full path
# into its name box (or pastes it, with paste) while its completion list
# shows, and presses Enter.
type_path_into_dialog() {
    local letter=$1 path=$2 what=$3 how=${4:-type}
    give_window_focus
    xdotool key --clearmodifiers alt+f
    poll 50 popup_shown || fail "the File menu did not open for the $what dialog"
    xdotool key --clearmodifiers "$letter"
    poll 100 dialog_has_focus || fail "the $what dialog did not open with the focus"
    if [ "$how" = paste ]; then
        xdotool key --clearmodifiers ctrl+v
    else
        xdotool type --delay 20 "$path"
    fi
    poll 50 popup_shown || fail "no completion list showed for '$path' in the $what dialog"
    xdotool key Return
}

# The dialog is gone with everything it showed, and Enter in the main window
# runs the clipboard conversion again: the clipboard changes.
check_dialog_left_nothing() {
    local what=$1
    poll 100 no_dialog || fail "the $what dialog did not close"
    poll 20 no_popup || fail "the $what dialog's completion list stayed on screen: $(popups)"
    poll 50 main_window_has_focus || fail "the main window did not get the focus back after the $what dialog"

    read_clipboard "$work/clipboard" || fail "cannot read the clipboard"
    cp "$work/clipboard" "$work/before"
    xdotool key Return
    poll 100 clipboard_is_not "$work/before" ||
        fail "after the $what dialog, Enter in the main window converted nothing"
    no_popup || fail "a completion list came back after the $what dialog: $(popups)"
}

# --- the open dialog: the typed file is converted, and nothing of it stays -------

mkdir -p "$work/files"
printf 'Dim a\r\n' >"$work/files/in.txt"
printf 'Dim&nbsp;a<br>\r\n\r\n' >"$work/expected"
# Another name that the typed one begins with, so that the save dialog's
# completion list shows as its name is confirmed.
printf 'old\r\n' >"$work/files/page.html"

start_program "$program"
wait_for_main_window

type_path_into_dialog f "$work/files/in.txt" open
poll 100 clipboard_is "$work/expected" || fail "the typed file was not converted onto the clipboard"
check_dialog_left_nothing open

# --- the save dialog: the typed name is saved, and nothing of it stays -----------

read_clipboard "$work/clipboard" || fail "cannot read the clipboard"
cp "$work/clipboard" "$work/area"
type_path_into_dialog a "$work/files/page.htm" save
poll 100 cmp -s "$work/files/page.htm" "$work/area" || fail "the output area was not saved to the typed name"
check_dialog_left_nothing save

# --- the open dialog once more, the path pasted ----------------------------------

printf '%s' "$work/files/in.txt" >"$work/path"
offer_clipboard "$work/path" "the path"

type_path_into_dialog f "$work/files/in.txt" open paste
poll 100 clipboard_is "$work/expected" || fail "the pasted file was not converted onto the clipboard"
check_dialog_left_nothing "open (pasted)"

close_program

echo "PASS: the open and the save dialog closed on Enter with nothing left, and the main window took keys"
exit 0
