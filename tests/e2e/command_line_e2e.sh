#!/bin/bash
# End to end on a real X display: the program reads its command line for
# nothing, so Qt's own options on it change nothing either. Were -platform
# read, the window would never reach the display; were -geometry, it would
# open elsewhere than at its first-start place.
#
# Usage: command_line_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools are missing.
# shellcheck source-path=SCRIPTDIR

set -u

program=${1:?usage: command_line_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session xwininfo

start_program "$program" -platform offscreen -reverse -style nosuch -geometry 200x100+600+500 -qwindowtitle other
wait_for_main_window

# No window manager: the window sits where the first start puts it.
info=$(xwininfo -id "$window")
place="$(info_field "$info" 'Absolute upper-left X') $(info_field "$info" 'Absolute upper-left Y') $(info_field "$info" Width) $(info_field "$info" Height)"
[ "$place" = "20 100 610 450" ] || fail "the window opened at $place (left top width height), not at 20 100 610 450"

close_program

echo "PASS: with Qt's options on its command line the window opened on the display at its first-start place"
exit 0
