#!/usr/bin/env bash
# The program on a Wayland compositor: sway, headless, with a private session
# bus and no notification service.
#   wayland_desktop_test.sh <folder of the built vortane> <sni_watcher_stub>
# Checks that the start prints no warning of the toolkit's (no tray icon that
# could never be shown), that the notice window the program shows itself
# floats above the window rather than being tiled, and that a notification
# area starting later (a StatusNotifierItem host) gets the icon, with one
# registration, and the window gives way to it.
# Exits 77 (skipped) when a tool is missing or no ordinary user can run it.
set -euo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*"
  if [ -n "${log:-}" ] && [ -f "$log" ]; then
    echo "--- the program's log (last lines):"
    tail -n 40 "$log"
  fi
  exit 1
}

if [ "${1:-}" != --inner ] && [ "${1:-}" != --session ]; then
  bindir=$(realpath "${1:?folder of vortane}")
  stub=${2:?sni_watcher_stub}
  [ -x "$bindir/vortane" ] || skip "vortane is not built in $bindir"
  [ -x "$stub" ] || skip "sni_watcher_stub is not built"
  for tool in sway swaymsg dbus-run-session; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    skip "the toolkit's Wayland platform is not installed (qt6-wayland)"

  work=$(mktemp -d /tmp/qx17-wayland.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  cp -r "$bindir" "$work/bin"
  cp "$stub" "$work/sni_watcher_stub"
  mkdir -p "$work/home" "$work/run"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    user=nobody
    id "$user" >/dev/null 2>&1 || skip "no ordinary user to run the program as"
    chmod 755 "$work"
    chown -R "$user" "$work/home" "$work/run"
    as_user=(runuser -u "$user" --)
  fi
  chmod 700 "$work/run"
  "${as_user[@]}" env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    XDG_CONFIG_HOME="$work/home/.config" NO_AT_BRIDGE=1 LANG=C.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$0" --inner "$work"
  exit $?
fi

work=$2
if [ "$1" = --inner ]; then
  # The compositor, headless, drawing in memory.
  printf 'output HEADLESS-1 resolution 1280x800\n' >"$HOME/sway.conf"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$HOME/sway.conf" >"$HOME/sway.log" 2>&1 &
  sway_pid=$!
  trap 'kill "$sway_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/wayland-*" >/dev/null && break
    sleep 0.1
  done
  socket=$(compgen -G "$XDG_RUNTIME_DIR/wayland-?" | head -n 1 || true)
  [ -n "$socket" ] || { echo "FAILED: sway did not start: $(tail -n 5 "$HOME/sway.log")"; exit 1; }
  status=0
  WAYLAND_DISPLAY=$(basename "$socket") SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n 1) \
    dbus-run-session -- "$0" --session "$work" || status=$?
  exit "$status"
fi

# --- inside the session ------------------------------------------------------
log="$HOME/vortane.log"
watcher_out="$HOME/watcher.out"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

within() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
# The kind of the compositor's node ("con" tiled, "floating_con" floating)
# whose title contains $1; nothing when no window has it.
node_kind() {
  swaymsg -t get_tree 2>/dev/null | awk -v title="$1" '/"type":/ {kind = $2; gsub(/[",]/, "", kind)}
    /"name":/ && index($0, title) {print kind; exit}'
}
main_window_mapped() { [ -n "$(node_kind '"name": "VORTANE QX17",')" ]; }
main_window_gone() { ! main_window_mapped; }
notice_mapped() { [ -n "$(node_kind "The system detect the gaming mouse.")" ]; }
registered_item() { awk '/^registered / {item = $2} END {if (item == "") exit 1; print item}' "$watcher_out"; }

QT_QPA_PLATFORM=wayland "$work/bin/vortane" --simulate --debug --config-dir "$HOME/config" >"$log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

within 100 main_window_mapped || fail "without a notification area the window must show at start"
within 80 notice_mapped || fail "the start notice did not reach the screen"
[ "$(node_kind "The system detect the gaming mouse.")" = floating_con ] ||
  fail "the notice window is tiled ($(node_kind "The system detect the gaming mouse.")), not floating"

"$work/sni_watcher_stub" >"$watcher_out" 2>&1 &
pids+=($!)
within 100 registered_item >/dev/null || fail "the icon did not register when the StatusNotifierItem host started"
within 50 main_window_gone || fail "the window shown for want of a tray stays after the icon registered"
sleep 0.5
calls=$(grep -c '^call ' "$watcher_out" || true)
[ "$calls" -eq 1 ] || fail "the icon registered $calls times instead of once"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
if grep -E "QObject::connect|No such signal" "$log"; then
  fail "the start printed the toolkit's warnings above"
fi
echo "PASSED: wayland"
