#!/usr/bin/env bash
# Start-up of the program under a bare X server (Xvfb with a private session
# bus, no notification area, so the window shows at start) against the
# simulated mouse: the time from process start until the window is on screen
# with the mouse probed, side by side with an empty Qt window in the same run
# (runs alternate, so both see the same machine), their ratio, and the peak
# resident memory of the program.
#   scripts/bench-startup.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build-release}
runs=${2:-21}
bin=$(realpath "$build/bin/vortane")
empty=$(realpath "$build/bin/empty_qt_window" 2>/dev/null || true)
[ -x "$bin" ] || { echo "no $bin; build first" >&2; exit 1; }
[ -x "$empty" ] || { echo "no $build/bin/empty_qt_window; build the target empty_qt_window first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"

# The program refuses to run as root; the whole session runs as an ordinary
# user then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work"
  chmod 755 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
session_bus=()
command -v dbus-run-session >/dev/null && session_bus=(dbus-run-session --)

cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
bin=$1; empty=$2; runs=$3; work=$4
# A run that fails (a crash, say) would pass for a fast start: each is noted
# and the measurement ends in failure.
run_program() {
  "$@" "$bin" --simulate --config-dir "$work/config" --exit-when-shown || { echo "exit status $?" >>"$work/failed"; return 1; }
}
run_empty() { "$empty"; }
# Microseconds one command takes.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
report() {  # name, then the times
  local name=$1; shift
  local sorted=($(printf '%s\n' "$@" | sort -n)) m
  m=$(median "$@")
  printf '%-22s median %d.%03d ms, min %d.%03d ms, max %d.%03d ms\n' "$name:" $((m / 1000)) $((m % 1000)) \
    $((sorted[0] / 1000)) $((sorted[0] % 1000)) $((sorted[-1] / 1000)) $((sorted[-1] % 1000))
}

run_program >/dev/null 2>&1 || true   # the first runs warm the file cache
run_empty >/dev/null 2>&1 || true
program_times=() empty_times=()
for _ in $(seq "$runs"); do
  empty_times+=($(timed run_empty))
  program_times+=($(timed run_program))
done
echo "start-up to window shown ($runs runs each, alternating, session bus: ${DBUS_SESSION_BUS_ADDRESS:+yes}):"
report "empty Qt window" "${empty_times[@]}"
report "vortane" "${program_times[@]}"
awk -v p="$(median "${program_times[@]}")" -v e="$(median "${empty_times[@]}")" \
  'BEGIN {printf "ratio of the medians:  %.2f (goal: at most 1.50)\n", p / e}'
# On a busy machine the fastest runs show the programs' own cost best.
awk -v p="$(printf '%s\n' "${program_times[@]}" | sort -n | head -1)" \
  -v e="$(printf '%s\n' "${empty_times[@]}" | sort -n | head -1)" \
  'BEGIN {printf "ratio of the fastest:  %.2f\n", p / e}'
if [ -s "$work/failed" ]; then
  echo "FAILED: $(wc -l <"$work/failed") runs of the program did not end well: $(sort "$work/failed" | uniq -c | tr '\n' ' ')"
  exit 1
fi
rss=$(run_program /usr/bin/time -f %M 2>&1 >/dev/null | tail -1)
printf 'peak resident memory: %d kB (%d MB)\n' "$rss" $((rss / 1024))

# Idle: once started, the program must sleep until something happens (no
# periodic timers or polling). Count its system calls over five quiet seconds.
if command -v strace >/dev/null; then
  "$bin" --simulate --config-dir "$work/config" &
  pid=$!
  sleep 6  # past the start notice (balloons stay at least 4 s)
  trace=$(timeout -s INT 5 strace -f -c -p "$pid" 2>&1 || true)
  calls=$(awk '$NF == "total" {print $4}' <<<"$trace")
  # strace prints no table at all when nothing was called.
  if [ -z "$calls" ] && grep -q attached <<<"$trace"; then calls=0; fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printf 'system calls while idle for 5 s: %s\n' "${calls:-unknown (strace could not attach)}"
fi
INNER
chmod 755 "$work/measure.sh"

"${as_user[@]}" env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
  LANG=C.UTF-8 NO_AT_BRIDGE=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "${session_bus[@]}" "$work/measure.sh" "$bin" "$empty" "$runs" "$work"
