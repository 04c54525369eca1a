#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every tracked .cpp file, in parallel, with
# the compile commands of a configured build folder. Fails (and lists each finding once) when any
# check fires.
#
# Usage: scripts/run-clang-tidy.sh [BUILD_DIR]    (default: build; make test configures it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if ! command -v clang-tidy >/dev/null; then
    echo "run-clang-tidy: clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "run-clang-tidy: no $build/compile_commands.json: configure the build first (make build)" >&2
    exit 2
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# A file whose findings fail the run makes xargs answer non-zero; the findings themselves are read
# from the output, each once (a header's finding comes from every file that includes it).
git ls-files -- '*.cpp' | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$out" 2>&1 || true
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):|^Error while processing' "$out" | sort -u || true)
if [ -n "$findings" ]; then
    echo "$findings"
    echo "run-clang-tidy: $(echo "$findings" | wc -l) finding(s)"
    exit 1
fi
echo "run-clang-tidy: $(git ls-files -- '*.cpp' | wc -l) file(s), no findings"
