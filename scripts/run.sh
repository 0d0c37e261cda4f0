#!/usr/bin/env bash
# Starts the program from a build folder. Without a connected mouse it runs
# against the simulated one so everything can be tried.
set -euo pipefail
build=${1:-build}
if [ -x "$build/bin/vortane" ]; then
  exec "$build/bin/vortane" --simulate
fi
exec "$build/bin/qx17ctl" show
