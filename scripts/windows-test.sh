#!/usr/bin/env bash
# Cross-compiles the toolkit-free core, vintrel-convert and the core's unit
# tests for 64-bit Windows with mingw-w64, and runs the tests under wine64;
# the Qt window program's sources are compiled for Windows without being
# built. The native window program (src/win32) is built and tested for real.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/mingw"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVINTREL_BUILD_GUI=OFF -DVINTREL_BUILD_BENCH=OFF -DVINTREL_BUILD_FUZZ=OFF \
    -DVINTREL_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# Qt for Windows cannot be had here, so the window program is not built for
# Windows; its sources are still compiled there (syntax only) against the Qt
# headers at hand, with the Windows compiler deciding Q_OS_WIN. A POSIX call
# outside the POSIX platform file stops the run here.
# As system headers: they were not written for this compiler, and say so. The
# charset detector's folder holds its one header alone.
mapfile -t qt_includes < <(pkg-config --cflags-only-I Qt6Widgets uchardet | tr ' ' '\n' | sed -n 's/^-I/-isystem/p')
# Qt's platform layer, which the help window and the clipboard reach into, is
# in the private headers of Qt's version.
qt_root=$(pkg-config --variable=includedir Qt6Gui)
qt_version=$(pkg-config --modversion Qt6Gui)
for module in QtCore QtGui; do
    qt_includes+=(-isystem "$qt_root/$module/$qt_version" -isystem "$qt_root/$module/$qt_version/$module")
done
mapfile -t window_sources < <(cd "$root" && find src -name '*.cpp' ! -path 'src/convert/*' ! -path 'src/cli/*' ! -path 'src/win32/*' \
    ! -name '*Posix.cpp' | sort)
echo "windows-test: the window program's sources, compiled for Windows"
(cd "$root" && printf '%s\0' "${window_sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only \
        -Wall -Wextra -Wpedantic -Wconversion -Wshadow \
        -Isrc -I"$build/src/generated" "${qt_includes[@]}")

# wine keeps its own Windows installation per prefix; a private one in the
# build folder leaves the user's alone and is made once.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

# --- The Windows window ---------------------------------------------------
# Its tests make real windows in-process; wine's null graphics driver gives
# them a desktop without an X server. The window program itself is built with
# the rest above.
# The driver is chosen when the prefix's server starts its desktop: after a
# change the server is left to end by itself before the tests start it anew.
if ! "$wine" reg query 'HKCU\Software\Wine\Drivers' /v Graphics 2>/dev/null | grep -q null; then
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w
fi
# --------------------------------------------------------------------------

failed=0
mapfile -t tests < <(find "$build/tests" -name '*_test.exe' | sort)
[ ${#tests[@]} -gt 0 ] || { echo "windows-test: no tests were built" >&2; exit 1; }
for exe in "${tests[@]}"; do
    echo "windows-test: $(basename "$exe")"
    "$wine" "$exe" --gtest_brief=1 || failed=1
done
# The filter keeps every byte, CR LF included, through Windows' text streams.
out=$(printf 'a\r\n\tb' | "$wine" "$build/src/cli/vintrel-convert.exe" | od -An -c | tr -s ' \n' ' ')
[ "$out" = " a < b r > \r \n & n b s p ; & n b s p ; b " ] || {
    echo "windows-test: vintrel-convert.exe wrote:$out" >&2
    failed=1
}

# --- The Windows window, end to end ---------------------------------------
# On a real X display against the Linux filter of the debug build; it skips,
# saying why, where a tool or that filter is missing.
echo "windows-test: the window program under wine on Xvfb"
status=0
bash "$root/tests/win32/window_e2e.sh" "$build" "$root/build/debug/src/cli/vintrel-convert" || status=$?
case "$status" in
0 | 77) ;;
*) failed=1 ;;
esac
# --------------------------------------------------------------------------
exit "$failed"
