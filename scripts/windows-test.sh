#!/usr/bin/env bash
# Cross-compiles the toolkit-free core, vintrel-convert and the core's unit
# tests for 64-bit Windows with mingw-w64, and runs the tests under wine64.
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

# wine keeps its own Windows installation per prefix; a private one in the
# build folder leaves the user's alone and is made once.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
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
exit "$failed"
