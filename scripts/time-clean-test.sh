#!/usr/bin/env bash
# Times `make test` as a newcomer meets it: a fresh clone, an empty compiler
# cache, the build with the sanitizers, then every test.
#   scripts/time-clean-test.sh [make target ...]     (default: test)
# Prints the CPU time (user + system) and the wall time of each target. On a
# shared machine the wall time says little; the CPU time divided by the cores
# of a quiet machine is its floor there (2 cores: CPU minutes / 2, plus the
# parts that run on one core only: configuring, linking the last programs,
# the longest tests).
set -euo pipefail

cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(test)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Tests that run the program as an unprivileged user (when run as root) must
# be able to reach the clone: mktemp makes the folder private.
chmod 755 "$work"
git clone -q . "$work/clone"
export CCACHE_DIR="$work/ccache"   # an empty cache of its own; the user's is left alone

for target in "${targets[@]}"; do
  /usr/bin/time -o "$work/time" -f "%U %S %e" make -C "$work/clone" "$target" >"$work/$target.log" 2>&1 || {
    tail -50 "$work/$target.log"
    echo "make $target failed" >&2
    exit 1
  }
  read -r user sys wall <"$work/time"
  awk -v t="$target" -v u="$user" -v s="$sys" -v w="$wall" \
    'BEGIN { printf "make %s: %.1f CPU minutes (user %.1f, system %.1f), %.1f minutes wall\n", t, (u + s) / 60, u / 60, s / 60, w / 60 }'
done
