#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 and makes the two things a
# Windows user downloads: a portable zip (the programs, the README and the
# licence) and a per-user installer made with NSIS. Both land in
# build/mingw-package/dist/. With --check, the installer is then tried under
# wine in a fresh prefix: a silent install, the installed filter run, a silent
# uninstall that removes the programs and the entry in the list of programs
# and leaves the user's settings.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=0
case "${1:-}" in
"") ;;
--check) check=1 ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

"$root/scripts/install-deps.sh"
build="$root/build/mingw-package"
cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVINTREL_BUILD_GUI=OFF -DVINTREL_BUILD_TESTS=OFF -DVINTREL_BUILD_BENCH=OFF -DVINTREL_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

version=$(sed -n 's/^#define VINTREL_VERSION "\(.*\)"$/\1/p' "$build/src/generated/shared/Version.h")
[ -n "$version" ] || { echo "windows-package: no version in Version.h" >&2; exit 1; }
name="Vintrel-$version"
dist="$build/dist"
stage="$dist/$name"
rm -rf "$dist"
mkdir -p "$stage"

# The window program is there once the build has it; the filter always.
programs=("$build/src/cli/vintrel-convert.exe")
[ -f "$build/src/win32/vintrel.exe" ] && programs+=("$build/src/win32/vintrel.exe")
for exe in "${programs[@]}"; do
    x86_64-w64-mingw32-strip -o "$stage/$(basename "$exe")" "$exe"
done
cp "$root/README.md" "$stage/README.md"
cp "$root/data/package/copyright" "$stage/LICENSE.txt"

# The same bytes for the same sources: file times from the last commit, names
# in a fixed order, no extra attributes.
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
find "$stage" -exec touch -d "@$stamp" {} +
(cd "$dist" && find "$name" -print | LC_ALL=C sort | zip -X -q "$name-windows-x64.zip" -@)
makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage" -DOUT="$dist/$name-setup.exe" "$build/windows/installer.nsi"
echo "windows-package: $dist/$name-windows-x64.zip"
echo "windows-package: $dist/$name-setup.exe"
[ "$check" -eq 1 ] || exit 0

# --- the installer under wine, in a prefix of its own -------------------------
prefix="$build/wineprefix-install"
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
fail() {
    echo "windows-package: $*" >&2
    exit 1
}
# Windows paths under the prefix, as the installer sees them.
appdata=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
install_dir=$("$wine" winepath -u "$appdata\\Programs\\Vintrel" 2>/dev/null | tr -d '\r')
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vintrel'
settings_key='HKCU\Software\Oskaby\Vintrel\Setting'

installed=(vintrel-convert.exe README.md LICENSE.txt)
[ -f "$stage/vintrel.exe" ] && installed+=(vintrel.exe)
"$wine" "$dist/$name-setup.exe" /S || fail "the silent install failed"
for file in "${installed[@]}" uninstall.exe; do
    [ -f "$install_dir/$file" ] || fail "the install left no $file in $install_dir"
done
# The window program is started from the Start menu.
programs_menu=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
shortcut=$("$wine" winepath -u "$programs_menu\\Microsoft\\Windows\\Start Menu\\Programs\\Vintrel.lnk" 2>/dev/null | tr -d '\r')
if [ -f "$stage/vintrel.exe" ]; then
    [ -f "$shortcut" ] || fail "the install made no Start-menu entry"
fi
"$wine" reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "$version" ||
    fail "the install wrote no entry with its version in the list of programs"
out=$(printf 'a\r\n' | "$wine" "$install_dir/vintrel-convert.exe" | od -An -c | tr -s ' \n' ' ')
[ "$out" = " a < b r > \r \n " ] || fail "the installed filter wrote:$out"

# A setting the user made must outlive the uninstall.
"$wine" reg add "$settings_key" /v TabSpace /d 4 /f >/dev/null 2>&1 || fail "cannot write a setting"
# _?= keeps the uninstaller in place, so that it has ended when wine returns.
"$wine" "$install_dir/uninstall.exe" /S "_?=$appdata\\Programs\\Vintrel" ||
    fail "the silent uninstall failed"
for file in "${installed[@]}"; do
    [ ! -e "$install_dir/$file" ] || fail "the uninstall left $file"
done
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu entry"
! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall left its entry in the list of programs"
"$wine" reg query "$settings_key" /v TabSpace 2>/dev/null | grep -q TabSpace ||
    fail "the uninstall took the user's settings"
echo "windows-package: silent install, the installed filter and the uninstall under wine: passed"
