#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's system would see it:
# unpacked into a temporary root, the installed filter converts a sample and
# tells the package's version, the desktop entry, the metainfo and the man
# pages are valid, and lintian finds nothing wrong.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=$("$root/scripts/package.sh" | tail -n 1)
echo "check-package: $deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
usr="$unpacked/usr"
version=$(dpkg-deb -f "$deb" Version)
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$usr"/share/metainfo/*.metainfo.xml)
failures=0
fail() {
    echo "check-package: FAIL: $*" >&2
    failures=$((failures + 1))
}

# The installed filter: exact bytes, and the version of the package.
expected=$'Sub&nbsp;Test()<br>\r\n&nbsp;&nbsp;x&nbsp;=&nbsp;&quot;&lt;&amp;&gt;&quot;&nbsp;<font color="#006600">\'&nbsp;c</font><br>\r\n'
actual=$(printf 'Sub Test()\r\n\tx = "<&>" \047 c\r\n' | "$usr/bin/vintrel-convert"; echo .)
[ "${actual%.}" = "$expected" ] || fail "the installed vintrel-convert wrote: ${actual%.}"
[ "$("$usr/bin/vintrel-convert" --version)" = "vintrel-convert $version" ] ||
    fail "vintrel-convert --version does not say $version"

# One application id throughout, and the release the package carries.
[ -f "$usr/share/applications/$id.desktop" ] || fail "no desktop entry named $id.desktop"
[ -f "$usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon named $id.svg"
[ -f "$usr/share/icons/hicolor/32x32/apps/$id.png" ] || fail "no 32x32 icon named $id.png"
grep -qx "Icon=$id" "$usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo has no release $version"
desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The man pages, in English and in Japanese, render without a warning from the
# formatter; man -L ja finds the Japanese ones.
for page in vintrel vintrel-convert; do
    for lang in "" ja; do
        file="$usr/share/man/${lang:+$lang/}man1/$page.1.gz"
        heading=NAME
        [ -n "$lang" ] && heading=名前
        warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man -l $file"
        [ -z "$warnings" ] || fail "man -l $file: $warnings"
        MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$file" 2>/dev/null | grep -q "^$heading" || fail "man -l $file shows no $heading"
    done
    MANPATH="$usr/share/man" MANWIDTH=80 LC_ALL=C.UTF-8 man -L ja "$page" 2>/dev/null | grep -q "^名前" ||
        fail "man -L ja $page does not find the Japanese page"
done

lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian"

[ "$failures" -eq 0 ] || exit 1
echo "check-package: all checks passed"
