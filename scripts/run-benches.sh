#!/usr/bin/env bash
# Runs every benchmark program that the build produced; further arguments go to each program
# (e.g. --benchmark_min_time=0.01 for a quick pass).
set -euo pipefail
build=${1:-build}
shift || true
status=0
found=0
for b in "$build"/bench/*_bench; do
  [[ -x "$b" ]] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true "$@" || status=1
done
if ((found == 0)); then
  echo "run-benches: no benchmark programs in $build/bench" >&2
  exit 1
fi
exit $status
