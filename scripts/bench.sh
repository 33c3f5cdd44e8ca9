#!/usr/bin/env bash
# Runs every benchmark executable of a build folder.
set -euo pipefail
build=${1:-build/release}
status=0
while IFS= read -r exe; do
  echo "== $(basename "$exe")"
  "$exe" --benchmark_counters_tabular=true || status=1
done < <(find "$build" -type f -perm -u+x -name '*_bench' | sort)
exit $status
