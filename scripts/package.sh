#!/usr/bin/env bash
# Builds the release programs and the Debian package; the package's path is the
# last line printed. The build has no tests or benchmarks, in its own folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/package"
"$root/scripts/install-deps.sh"
# Debian's hardening flags, as its own packages get them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DVINTREL_BUILD_TESTS=OFF -DVINTREL_BUILD_BENCH=OFF -DVINTREL_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >&2)
deb=$(find "$build" -maxdepth 1 -name '*.deb' -print -quit)
[ -n "$deb" ] || { echo "package.sh: no package was made" >&2; exit 1; }
echo "$deb"
