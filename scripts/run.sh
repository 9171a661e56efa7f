#!/usr/bin/env bash
# Installs what is missing, builds Vintrel and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# Presets are read from the current folder; the program keeps the caller's.
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target vintrel)
exec "$root/build/release/src/vintrel" "$@"
