#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the repository's
# .clang-format, and names each such file.
#
# Usage: scripts/check-format.sh [FILE...]    (default: every tracked .h/.hpp/.cpp/.cc file)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

if [ "$#" -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc')
fi
if [ "${#files[@]}" -eq 0 ]; then
    echo "check-format: no C++ files"
    exit 0
fi

for file in "${files[@]}"; do
    if [ ! -f "$file" ]; then
        echo "check-format: no such file: $file" >&2
        exit 2
    fi
done

# One clang-format per file, in parallel; each prints the name of a file it would change.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} \
    sh -c 'clang-format --style=file --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ "${#bad[@]}" -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "check-format: ${#bad[@]} file(s) differ from clang-format (clang-format -i FILE mends one)"
    exit 1
fi
echo "check-format: ${#files[@]} file(s), all formatted"
