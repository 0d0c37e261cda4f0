#!/usr/bin/env bash
# Start-up of the program under a bare X server (Xvfb, no notification area,
# so the window shows at start) against the simulated mouse: the time from
# process start until the window is on screen with the mouse probed, and the
# peak resident memory of that run.
#   scripts/bench-startup.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build-release}
runs=${2:-21}
bin=$(realpath "$build/bin/vortane")
[ -x "$bin" ] || { echo "no $bin; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"

# The program refuses to run as root; measure it as an ordinary user then.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work"
  chmod 755 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

cat > "$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
bin=$1; runs=$2; work=$3; shift 3
as_user=("$@")
export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
unset DBUS_SESSION_BUS_ADDRESS
run() {
  "${as_user[@]}" env HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY" \
    "$@" "$bin" --simulate --config-dir "$work/config" --exit-when-shown
}
run >/dev/null 2>&1 || true   # the first run warms the file cache
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  run
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
rss=$(run /usr/bin/time -f %M 2>&1 >/dev/null | tail -1)
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( ${#sorted[@]} / 2 ))]}
printf 'start-up to window shown (%d runs): median %d.%03d ms, min %d.%03d ms, max %d.%03d ms\n' \
  "$runs" $((median / 1000)) $((median % 1000)) $((sorted[0] / 1000)) $((sorted[0] % 1000)) \
  $((sorted[-1] / 1000)) $((sorted[-1] % 1000))
printf 'peak resident memory: %d kB (%d MB)\n' "$rss" $((rss / 1024))

# Idle: once started, the program must sleep until something happens (no
# periodic timers or polling). Count its system calls over five quiet seconds.
if command -v strace >/dev/null; then
  "${as_user[@]}" env HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY" \
    "$bin" --simulate --config-dir "$work/config" &
  pid=$!
  sleep 2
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

xvfb-run -a -s "-ac -screen 0 1280x1024x24" "$work/measure.sh" "$bin" "$runs" "$work" "${as_user[@]}"
