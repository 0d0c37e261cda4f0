#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the project's own sources in
# a build's compile_commands.json: that of the `tidy` preset (build-tidy/,
# clang without precompiled headers) by default. Nothing is compiled: only the
# moc outputs that a few files include are generated first.
#   scripts/tidy.sh [BUILD_DIR] [all|core]
# `core` checks the sources without Qt (common, settings, device, buttons,
# macros, edit, ui, cli and their tests), the quicker set CI runs; `all`
# adds the windows, the program, the desktop backends, the tools and the
# remaining tests. Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tidy}
scope=${2:-all}
jobs=${JOBS:-2}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing (configure first: cmake --preset tidy)" >&2
  exit 2
fi
runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -z "$runner" ]; then
  echo "tidy: run-clang-tidy not found (apt-get install clang-tidy)" >&2
  exit 2
fi

# The moc outputs (`#include "X.moc"`), without building what the targets
# depend on.
for info in "$build"/*/CMakeFiles/*_autogen.dir/AutogenInfo.json; do
  [ -f "$info" ] && cmake -E cmake_autogen "$(realpath "$info")" Debug
done

root=$(pwd)
case "$scope" in
  all)  files="^$root/(src|tools|tests|bench|fuzz)/.*\.cpp$" ;;
  # Everything but the Qt windows (*/qt/), the program (src/app), the desktop
  # room (src/desktop), the tools and the GUI, desktop, device-emulation
  # and packaging tests.
  core) files="^$root/(src/(common|settings|device|buttons|macros|edit|skins|cli)/(?!qt/)|src/ui/(?!qt/|linux/)|tests/(core|cli)/).*\.cpp$" ;;
  *) echo "tidy: unknown scope '$scope' (all or core)" >&2; exit 2 ;;
esac

exec "$runner" -p "$build" -j "$jobs" -quiet "$files"
