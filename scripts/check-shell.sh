#!/usr/bin/env bash
# Runs shellcheck over every shell script the repository tracks: files named
# *.sh and files whose first line starts a shell. Run from anywhere; it checks
# from the repository's root, where the scripts' source directives resolve.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v shellcheck >/dev/null || "scripts/install-deps.sh"

scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba|da|)sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z)

shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"
