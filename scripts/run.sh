#!/usr/bin/env bash
# Installs what is missing, builds Vintrel and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target vintrel
exec "$root/build/release/src/vintrel" "$@"
