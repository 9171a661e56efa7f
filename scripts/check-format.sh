#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says; with
# --fix it formats them in place instead. Exit 1 lists the files that differ.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=false
case "${1:-}" in
    "") ;;
    --fix) fix=true ;;
    *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

# One version formats alike everywhere: Debian 12's.
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
    "scripts/install-deps.sh"
    formatter=$(command -v clang-format-14 || command -v clang-format)
fi

mapfile -d '' -t files < <(git ls-files -z -- '*.cpp' '*.h')
if $fix; then
    "$formatter" -i --style=file "${files[@]}"
    exit 0
fi

unformatted=()
for file in "${files[@]}"; do
    if ! "$formatter" --style=file --dry-run --Werror "$file" 2>/dev/null; then
        unformatted+=("$file")
    fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${unformatted[@]}" >&2
    echo "scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
