#!/usr/bin/env bash
# Start-up of the program as a user sees it: the time from process start
# until its window is mapped and every pixel of it drawn, watched from the X
# server (bench/first_frame_watch, through the Damage extension), against
# the simulated mouse. Every run gets a fresh X server (Xvfb, no notification
# area, so the window shows at start) and a fresh session bus, and runs
# alternate with an empty Qt window (bench/empty_qt_window), so both see the
# same machine. Prints medians and spreads of both, the ratio of the medians
# and the median of the pairwise ratios, the peak resident memory at the
# first frame, the machine's load, and the system calls of the idle program.
#   scripts/bench-startup.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build-release}
runs=${2:-9}
bin=$(realpath "$build/bin/vortane")
empty=$(realpath "$build/bin/empty_qt_window" 2>/dev/null || true)
watch=$(realpath "$build/bin/first_frame_watch" 2>/dev/null || true)
[ -x "$bin" ] || { echo "no $bin; build first" >&2; exit 1; }
[ -x "$empty" ] || { echo "no $build/bin/empty_qt_window; build the target empty_qt_window first" >&2; exit 1; }
[ -x "$watch" ] || { echo "no $build/bin/first_frame_watch; build it (needs libxdamage-dev)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"

# The program refuses to run as root; the whole session runs as an ordinary
# user then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work"
  chmod 755 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
bin=$1; empty=$2; watch=$3; runs=$4; work=$5
session_bus=()
command -v dbus-run-session >/dev/null && session_bus=(dbus-run-session --)

# A fresh X server on a free display of its own choosing; sets xpid and DISPLAY.
start_x() {
  local fdfile="$work/display.$$.$RANDOM"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
  xpid=$!
  for _ in $(seq 500); do
    [ -s "$fdfile" ] && break
    sleep 0.01
  done
  [ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$fdfile")"
  rm -f "$fdfile"
}
stop_x() { kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; }

# One start in a fresh X server, session bus and runtime folder: prints the
# watcher's line "mapped US drawn US rss_kb KB", or nothing when it failed.
one_run() {
  local runtime
  runtime=$(mktemp -d "$work/run.XXXXXX")
  chmod 700 "$runtime"
  start_x
  XDG_RUNTIME_DIR=$runtime "${session_bus[@]}" "$watch" --timeout 30 -- "$@" 2>>"$work/errors" || true
  stop_x
  rm -rf "$runtime"
}
run_program() { one_run "$bin" --simulate --config-dir "$work/config"; }
run_empty() { one_run "$empty"; }

field() { awk -v f="$1" '{for (i = 1; i < NF; i++) if ($i == f) print $(i + 1)}'; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
report() {  # name, then the times in microseconds
  local name=$1; shift
  local sorted=($(printf '%s\n' "$@" | sort -n)) n=$# m
  m=$(median "$@")
  # The spread: the middle half of the runs, and the extremes.
  printf '%-16s median %7.2f ms  quartiles %7.2f .. %7.2f ms  min %7.2f  max %7.2f ms  (%d runs)\n' "$name:" \
    "$(bc -l <<<"$m / 1000")" "$(bc -l <<<"${sorted[$(( (n - 1) / 4 ))]} / 1000")" \
    "$(bc -l <<<"${sorted[$(( 3 * (n - 1) / 4 ))]} / 1000")" \
    "$(bc -l <<<"${sorted[0]} / 1000")" "$(bc -l <<<"${sorted[-1]} / 1000")" "$n"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run_program >/dev/null   # the first runs set up the settings folder and warm the file cache
run_empty >/dev/null
program_times=() empty_times=() program_rss=() empty_rss=() ratios=() failed=0
for _ in $(seq "$runs"); do
  e=$(run_empty); p=$(run_program)
  if [ -z "$e" ] || [ -z "$p" ]; then failed=$((failed + 1)); continue; fi
  et=$(field drawn <<<"$e"); pt=$(field drawn <<<"$p")
  empty_times+=("$et"); program_times+=("$pt")
  empty_rss+=("$(field rss_kb <<<"$e")"); program_rss+=("$(field rss_kb <<<"$p")")
  ratios+=("$(bc -l <<<"$pt / $et")")
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
if [ ${#program_times[@]} -eq 0 ]; then
  echo "FAILED: no run drew its window"; sort "$work/errors" | uniq -c; exit 1
fi
echo "start-up to the first window mapped and drawn (fresh X server and session bus per run, alternating):"
report "empty Qt window" "${empty_times[@]}"
report "vortane" "${program_times[@]}"
printf 'ratio of the medians:       %.2f (goal: at most 1.25)\n' \
  "$(bc -l <<<"$(median "${program_times[@]}") / $(median "${empty_times[@]}")")"
printf 'median of pairwise ratios:  %.2f\n' "$(median "${ratios[@]}")"
printf 'peak resident memory at the first frame: vortane %d kB, empty Qt window %d kB (medians)\n' \
  "$(median "${program_rss[@]}")" "$(median "${empty_rss[@]}")"
if [ "$failed" -gt 0 ]; then
  echo "FAILED: $failed runs did not draw a window: $(sort "$work/errors" | uniq -c | tr '\n' ' ')"
  exit 1
fi

# Memory with every page opened once: the window shown, the Advanced page,
# back to the Basic page (clicks on the page arrows, as a user would), then
# the peak resident memory. Median of three runs.
if command -v xdotool >/dev/null; then
  pages_rss=()
  for _ in 1 2 3; do
    runtime=$(mktemp -d "$work/run.XXXXXX"); chmod 700 "$runtime"
    start_x
    XDG_RUNTIME_DIR=$runtime "${session_bus[@]}" "$bin" --simulate --config-dir "$work/config" >/dev/null 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name 'VORTANE QX17' 2>/dev/null | head -1 || true)
    target=$(pgrep -n -x vortane -P "$pid" 2>/dev/null || echo "$pid")
    if [ -n "$window" ]; then
      sleep 1
      xdotool mousemove --window "$window" 80 74 click 1; sleep 1   # next page: Advanced
      xdotool mousemove --window "$window" 34 74 click 1; sleep 1   # previous page: Basic
      pages_rss+=("$(awk '/^VmHWM:/ {print $2}' "/proc/$target/status" 2>/dev/null || echo 0)")
    fi
    kill "$target" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    stop_x
  done
  if [ ${#pages_rss[@]} -gt 0 ]; then
    printf 'peak resident memory with every page opened once: %d kB (median of %d; goal: at most 35 MB)\n' \
      "$(median "${pages_rss[@]}")" "${#pages_rss[@]}"
  fi
fi

# Idle: once started, the program must sleep until something happens (no
# periodic timers or polling). Count its system calls over five quiet seconds.
if command -v strace >/dev/null; then
  runtime=$(mktemp -d "$work/run.XXXXXX"); chmod 700 "$runtime"
  start_x
  XDG_RUNTIME_DIR=$runtime "${session_bus[@]}" "$bin" --simulate --config-dir "$work/config" >/dev/null 2>&1 &
  pid=$!
  sleep 6  # past the start notice (balloons stay at least 4 s)
  target=$(pgrep -n -x vortane -P "$pid" 2>/dev/null || echo "$pid")
  trace=$(timeout -s INT 5 strace -f -c -p "$target" 2>&1 || true)
  calls=$(awk '$NF == "total" {print $4}' <<<"$trace")
  # strace prints no table at all when nothing was called.
  if [ -z "$calls" ] && grep -q attached <<<"$trace"; then calls=0; fi
  kill "$target" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stop_x
  printf 'system calls while idle for 5 s: %s\n' "${calls:-unknown (strace could not attach)}"
fi
INNER
chmod 755 "$work/measure.sh"

"${as_user[@]}" env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 NO_AT_BRIDGE=1 \
  "$work/measure.sh" "$bin" "$empty" "$watch" "$runs" "$work"
