#!/usr/bin/env bash
# Starts the program from a build folder: with the real mouse when one
# answers, otherwise against the built-in simulated mouse so everything can
# be tried without the hardware.
set -euo pipefail
build=${1:-build}
bin="$build/bin"

# The program never runs as root. After `sudo make run` start it as the user
# who called sudo, in that user's desktop session.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  user_home=$(getent passwd "$SUDO_USER" | cut -d: -f6)
  exec sudo -u "$SUDO_USER" -H env DISPLAY="${DISPLAY:-}" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" \
    XAUTHORITY="${XAUTHORITY:-$user_home/.Xauthority}" \
    XDG_RUNTIME_DIR="/run/user/$(id -u "$SUDO_USER")" \
    "$0" "$build"
fi

args=()
if "$bin/qx17ctl" detect >/dev/null 2>&1; then
  echo "VORTANE QX17 found: starting with the mouse."
else
  echo "No VORTANE QX17 answered: starting with the simulated mouse."
  args+=(--simulate)
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop session (a bare console or SSH): run on a virtual X display so
  # the program still starts; stop it with Ctrl+C.
  echo "No desktop session found (DISPLAY and WAYLAND_DISPLAY are unset): starting on a virtual X display." >&2
  exec xvfb-run -a "$bin/vortane" "${args[@]}"
fi
exec "$bin/vortane" "${args[@]}"
