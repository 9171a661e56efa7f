#!/usr/bin/env bash
# Cross-builds the Windows window's benchmark and runs it under wine's null
# graphics driver, in the prefix scripts/windows-test.sh makes: the clipboard
# command on 1 and 10 MiB of VBA, how soon the result is on the clipboard and
# how soon the area shows it. Run scripts/windows-test.sh once first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/mingw-bench"
cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVINTREL_BUILD_GUI=OFF -DVINTREL_BUILD_TESTS=OFF -DVINTREL_BUILD_BENCH=ON -DVINTREL_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target bench_win32_clipboard
export WINEPREFIX="$root/build/mingw/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || { echo "bench/windows.sh: run scripts/windows-test.sh first" >&2; exit 1; }
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
"$wine" "$build/bench/bench_win32_clipboard.exe"
