#!/usr/bin/env bash
# The program as a screen reader and a keyboard-only user meet it: a private
# Xvfb, a private session bus with the accessibility bus of at-spi2-core, the
# program with Qt's AT-SPI bridge on, and a client (atspi_client.py, through
# the Atspi GObject bindings) that reads the tree and sends keys.
#   atspi_test.sh <folder of the built vortane and qx17ctl> <case> <language>
# Cases (language: EN or RUS):
#   tree      names, roles and states of every control of both pages
#   keyboard  keys only: change a button (one through its dialog), a DPI stage,
#             the report rate and the lighting, then Apply; config.bin must
#             hold the changes
# Exits 77 (skipped) when a tool is missing or no ordinary user can run it;
# every wait is bounded, so it never hangs.
set -euo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }
here=$(dirname "$(realpath "$0")")
# shellcheck source=../support/private_xvfb.sh
. "$here/../support/private_xvfb.sh"
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

if [ "${1:-}" = --xserver ]; then
  shift
  start_private_xvfb
  status=0
  DISPLAY=":$display" timeout -k 5 150 dbus-run-session -- "$0" --inner "$@" || status=$?
  [ "$status" -eq 124 ] && echo "FAILED: the session did not end within its time"
  exit "$status"
fi

if [ "${1:-}" != --inner ]; then
  bindir=$(realpath "${1:?folder of vortane}")
  case_name=${2:?case}
  language=${3:?language}
  [ -x "$bindir/vortane" ] || skip "vortane is not built in $bindir"
  [ -x "$bindir/qx17ctl" ] || skip "qx17ctl is not built in $bindir"
  [ -d "$bindir/Skins" ] || skip "the skins are not built in $bindir (target qx17_skins)"
  for tool in Xvfb dbus-run-session xdotool timeout; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
  [ -x "$launcher" ] || skip "at-spi2-core is not installed"
  "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null ||
    skip "python3-gi and gir1.2-atspi-2.0 are not installed"

  work=$(mktemp -d /tmp/qx17-atspi.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/bin"
  cp "$bindir/vortane" "$bindir/qx17ctl" "$work/bin/"
  cp -r "$bindir/Skins" "$work/bin/"
  cp "$here/atspi_client.py" "$work/"
  mkdir -p "$work/home" "$work/run"
  # A settings folder in the chosen language: seeded by the tool, then the
  # language key set.
  "$work/bin/qx17ctl" show --config-dir "$work/home/config" >/dev/null
  sed -i "s/^Lan=.*/Lan=$language/" "$work/home/config/str.ini"
  grep -q "^Lan=$language" "$work/home/config/str.ini" || { echo "FAILED: no language key in str.ini"; exit 1; }
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    # The program refuses root.
    user=nobody
    id "$user" >/dev/null 2>&1 || skip "no ordinary user to run the program as"
    chmod 755 "$work"
    chown -R "$user" "$work/home" "$work/run"
    as_user=(runuser -u "$user" --)
  fi
  chmod 700 "$work/run"
  "${as_user[@]}" env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    XDG_CONFIG_HOME="$work/home/.config" LANG=C.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$0" --xserver "$work" "$case_name" "$language"
  exit $?
fi

# --- inside the session ------------------------------------------------------
work=$2
case_name=$3
language=$4
log="$HOME/vortane.log"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

# The accessibility bus: its launcher owns org.a11y.Bus on the session bus and
# starts the bus and the registry on demand.
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done

QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
  "$work/bin/vortane" --simulate --debug --config-dir "$HOME/config" >"$log" 2>&1 &
pids+=($!)

status=0
timeout -k 5 120 "$python" "$work/atspi_client.py" "$case_name" "$language" "$HOME/config" \
  "$work/bin/qx17ctl" || status=$?
if [ "$status" -ne 0 ]; then
  [ "$status" -eq 124 ] && echo "FAILED: the client did not finish within its time"
  echo "--- the program's log (last lines):"
  tail -n 40 "$log"
fi
exit "$status"
