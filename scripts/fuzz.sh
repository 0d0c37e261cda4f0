#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target] [target ...]
# Each target starts from its seed corpus in fuzz/corpus/<name>/ and keeps
# what it finds in build-fuzz/corpus/<name>/ (the seeds in the repository are
# not touched). Crashing inputs land in build-fuzz/crashes/; copy a fixed one
# into the seed corpus so the test run replays it from then on.
# FUZZ_RUNS, when set, stops each target after that many executions instead of the time.
set -euo pipefail

cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
shift || true
BUILD="${FUZZ_BUILD:-build-fuzz}"

# clang and its fuzzer runtime are needed here only, not by the normal build.
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  need+=(libclang-rt-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi

LAUNCHER=()
command -v ccache >/dev/null 2>&1 && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz -B "$BUILD" "${LAUNCHER[@]}"
cmake --build "$BUILD" -j"${JOBS:-2}" --target qx17_fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do
    n=$(basename "$f" _fuzz.cpp)
    targets+=("$n")
  done
fi

mkdir -p "$BUILD/crashes"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$BUILD/corpus/$t"
  limit=(-max_total_time="$SECONDS_PER_TARGET")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  echo "== $t"
  set +e
  "$BUILD/bin/${t}_fuzzer" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$BUILD/crashes/${t}-" \
    "$BUILD/corpus/$t" "fuzz/corpus/$t" >"$BUILD/${t}.log" 2>&1
  rc=$?
  set -e
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY|.*check failed)' "$BUILD/${t}.log" || true
  if [ $rc -ne 0 ]; then
    echo "$t: FAILED (see $BUILD/${t}.log and $BUILD/crashes/)"
    status=1
  fi
done
exit $status
