#!/usr/bin/env bash
# Runs every benchmark program of a build folder.
set -euo pipefail
build=${1:-build-release}
for b in "$build"/bin/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
# The whole apply process against the sum of its pauses.
if [ -x "$build/bin/qx17ctl" ]; then
  echo "== bench-apply"
  "$(dirname "$0")/bench-apply.sh" "$build"
fi
