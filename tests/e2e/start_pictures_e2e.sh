#!/bin/bash
# End to end on a real X display: the start reads no picture it does not
# need. The window icon comes from pictures rendered by the build and the
# menu bar's hidden overflow arrow is read when first drawn, so up to the
# first paint the program looks at neither the icon engine plugins (the SVG
# one) nor the image format plugins (which bring the SVG library, the JPEG
# one...). The window still carries its icon at the sizes the X platform asks
# a scalable icon for.
#
# Usage: start_pictures_e2e.sh PATH-TO-VINTREL
# Exit 0 on success, 1 on failure, 77 when the X tools are missing.
# shellcheck source-path=SCRIPTDIR

set -u

program=${1:?usage: start_pictures_e2e.sh PATH-TO-VINTREL}

# shellcheck source=x11_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

start_session xprop

# Qt then names each plugin folder it looks into and each library it loads.
export QT_DEBUG_PLUGINS=1
start_program "$program"
wait_for_main_window
# The first paint follows the map at once; an idle program reads nothing more.
sleep 1

looked=$(grep -E 'checking directory path ".*/(iconengines|imageformats)"' "$work/app.log")
[ -z "$looked" ] || fail "the start looked for plugins it does not need: $looked"
mapped=$(grep -E '/(iconengines|imageformats)/|libQt6Svg' "/proc/$app_pid/maps")
[ -z "$mapped" ] || fail "the start loaded: $mapped"

sizes=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (64 x 64) Icon (128 x 128) " ] ||
    fail "the window's icon has the sizes: ${sizes:-none}"

close_program

echo "PASS: the window showed its icon at 16, 32, 64 and 128 pixels without icon engine or image format plugins"
exit 0
