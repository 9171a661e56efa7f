#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# debug suite, then the same suite under AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
for preset in debug asan; do
    echo "== $preset suite"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
