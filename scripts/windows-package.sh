#!/usr/bin/env bash
# Cross-builds the Windows programs with the project's mingw toolchain file and
# makes the portable zip and the per-user installer, both named by the one
# version in the top CMakeLists.txt:
#   build/windows-package/Vintrel-VERSION-portable.zip
#   build/windows-package/Vintrel-VERSION-setup.exe
#
#   windows-package.sh [BUILD]   # BUILD: a cross build already made (its
#                                # programs, into BUILD/windows-package)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -n "${1:-}" ]; then
    build=$(cd "$1" && pwd)
    out="$build/windows-package"
else
    build="$root/build/mingw-release"
    out="$root/build/windows-package"
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DVINTREL_BUILD_GUI=OFF -DVINTREL_BUILD_TESTS=OFF -DVINTREL_BUILD_BENCH=OFF -DVINTREL_BUILD_FUZZ=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target vintrel_win32_program vintrel-convert
version=$(sed -n 's/^#define VINTREL_VERSION "\(.*\)"$/\1/p' "$build/src/generated/shared/Version.h")
[ -n "$version" ] || { echo "windows-package: no version in the build" >&2; exit 1; }
icon="$build/src/win32/Vintrel.ico"
[ -f "$icon" ] || { echo "windows-package: the icon was not made (rsvg-convert, icotool)" >&2; exit 1; }

stage="$out/Vintrel-$version"
rm -rf "$out"
mkdir -p "$stage"
cp "$build/src/win32/Vintrel.exe" "$build/src/cli/vintrel-convert.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/Vintrel.exe" "$stage/vintrel-convert.exe"
cp "$root/README.md" "$stage/README.md"
cp "$root/data/package/copyright" "$stage/COPYRIGHT.txt"
(cd "$out" && zip -q -r "Vintrel-$version-portable.zip" "Vintrel-$version")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" -DOUTFILE="$out/Vintrel-$version-setup.exe" \
    "$root/data/windows/installer.nsi"
echo "windows-package: $out/Vintrel-$version-portable.zip"
echo "windows-package: $out/Vintrel-$version-setup.exe"
