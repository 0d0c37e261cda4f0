#!/usr/bin/env bash
# The whole `qx17ctl apply --simulate` process against its floor: the sum of
# the pauses the protocol requires (taken from the command's own --trace, so
# the floor follows the download). Everything else (process start, probe,
# framing, the simulated mouse, sleep overshoot, loading and saving the
# files) is what the ratio shows. Prints median, quartiles and extremes of
# the wall time, the median CPU time and the machine's load.
#   scripts/bench-apply.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build-release}
runs=${2:-21}
ctl=$(realpath "$build/bin/qx17ctl")
[ -x "$ctl" ] || { echo "no $ctl; build the target qx17ctl first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
config="$work/config"
mkdir -p "$config"
"$ctl" show --config-dir "$config" >/dev/null   # sets the folder up with factory files

floor=$("$ctl" apply --simulate --config-dir "$config" --trace | awk '$1 == "~" {sum += $2; n++} END {print sum, n}')
read -r floor_ms pauses <<<"$floor"
[ "${pauses:-0}" -gt 0 ] || { echo "the trace shows no pauses" >&2; exit 1; }

wall=() stamps=()
"$ctl" apply --simulate --config-dir "$config" >/dev/null   # warms the file cache
# CPU time of the children so far (user + system, seconds), from the shell's own count.
# `times` runs in this shell (a subshell would count only its own children).
children_cpu() { tail -1 "$1" | sed 's/m/ /g; s/s//g' | awk '{print $1 * 60 + $2 + $3 * 60 + $4}'; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
times >"$work/times0"
for _ in $(seq "$runs"); do
  t0=$EPOCHREALTIME
  "$ctl" apply --simulate --config-dir "$config" >/dev/null
  t1=$EPOCHREALTIME
  stamps+=("$t0 $t1")
done
times >"$work/times1"
for pair in "${stamps[@]}"; do wall+=("$(awk '{printf "%.3f", ($2 - $1) * 1000}' <<<"$pair")"); done
cpu0=$(children_cpu "$work/times0"); cpu1=$(children_cpu "$work/times1")
echo "load before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"

sorted=($(printf '%s\n' "${wall[@]}" | sort -n))
n=${#sorted[@]}
median=${sorted[$(( (n - 1) / 2 ))]}
printf 'qx17ctl apply --simulate, %d runs: median %.1f ms, quartiles %.1f .. %.1f ms, min %.1f, max %.1f ms\n' \
  "$n" "$median" "${sorted[$(( (n - 1) / 4 ))]}" "${sorted[$(( 3 * (n - 1) / 4 ))]}" "${sorted[0]}" "${sorted[-1]}"
printf 'CPU time (user + system): %.1f ms a run on average\n' "$(bc -l <<<"($cpu1 - $cpu0) * 1000 / $n")"
printf 'floor: %d pauses adding up to %d ms\n' "$pauses" "$floor_ms"
printf 'ratio of the median to the floor: %.3f (goal: at most 1.05); of the fastest run: %.3f\n' \
  "$(bc -l <<<"$median / $floor_ms")" "$(bc -l <<<"${sorted[0]} / $floor_ms")"
