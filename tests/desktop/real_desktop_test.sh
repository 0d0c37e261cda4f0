#!/usr/bin/env bash
# The program in a real X session (Xvfb with a private session bus) beside
# real notification areas: an XEmbed tray (trayer) and a StatusNotifierItem
# host (xfce4-panel), with no notification service on the bus.
#   real_desktop_test.sh <folder of the built vortane> <case> [sni_watcher_stub]
# Cases:
#   late-xembed-tray           started before the tray: the window shows, the
#                              icon docks once the tray starts and the window
#                              hides; the window returns when the tray ends
#   balloon-at-icon            the start notice appears next to the docked icon
#   sni-without-notifications  with a StatusNotifierItem host and no
#                              notification service the notice's text still
#                              reaches the screen; the names read "VORTANE QX17"
#   late-sni-only-tray         started before a notification area that takes
#                              StatusNotifierItems only (sni_watcher_stub): the
#                              icon registers there, the window hides, the
#                              item's click and menu work, and the window
#                              returns when the area ends
#   sni-no-properties-restart  a StatusNotifierItem host whose watcher's
#                              introspection lists no properties, there at
#                              start and restarted: the window hides only
#                              while an icon is registered there, and each
#                              watcher gets one registration
# Exits 77 (skipped) when a tool is missing or no ordinary user can run it.
set -euo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }
# The program's log, when there is one, goes with every failure.
fail() {
  echo "FAILED: $*"
  if [ -n "${log:-}" ] && [ -f "$log" ]; then
    echo "--- the program's log (last lines):"
    tail -n 60 "$log"
  fi
  exit 1
}

# A private X server for the session.
# shellcheck source=../support/private_xvfb.sh
. "$(dirname "$(realpath "$0")")/../support/private_xvfb.sh"
if [ "${1:-}" = --xserver ]; then
  shift
  start_private_xvfb
  status=0
  DISPLAY=":$display" dbus-run-session -- "$0" --inner "$@" || status=$?
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  exit "$status"
fi

if [ "${1:-}" != --inner ]; then
  bindir=$(realpath "${1:?folder of vortane}")
  case_name=${2:?case}
  [ -x "$bindir/vortane" ] || skip "vortane is not built in $bindir"
  for tool in Xvfb dbus-run-session dbus-send xwininfo xprop; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
  case $case_name in
    late-xembed-tray | balloon-at-icon) command -v trayer >/dev/null || skip "trayer is not installed" ;;
    sni-without-notifications) command -v xfce4-panel >/dev/null || skip "xfce4-panel is not installed" ;;
    late-sni-only-tray | sni-no-properties-restart)
      [ -x "${3:-}" ] || skip "sni_watcher_stub is not built"
      command -v gdbus >/dev/null || skip "gdbus is not installed"
      ;;
    *) fail "unknown case $case_name" ;;
  esac

  work=$(mktemp -d /tmp/qx17-desktop.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  # The program refuses root: as root, run the whole session as an ordinary
  # user, with a copy of the program that user can reach.
  cp -r "$bindir" "$work/bin"
  [ -n "${3:-}" ] && cp "$3" "$work/sni_watcher_stub"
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
    "$0" --xserver "$work" "$case_name"
  exit $?
fi

# --- inside the session ------------------------------------------------------
work=$2
case_name=$3
bin="$work/bin/vortane"
log="$HOME/vortane.log"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

start_program() {
  "$bin" --simulate --debug --config-dir "$HOME/config" >"$log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}
start_trayer() {
  trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
  trayer_pid=$!
  pids+=("$trayer_pid")
}
# Repeats a test for up to $1 tenths of a second.
within() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Our windows that are direct children of the root window: "id width height"
# for each, mapped or not.
our_toplevels() {
  xwininfo -root -children 2>/dev/null | awk '/"KR64_QX17GMClass"\)/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); print $1, g[1], g[2] } }'
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
# "x y width height" of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
# The main window: ours, larger than any balloon.
main_window() { our_toplevels | awk '$2 >= 400 {print $1; exit}'; }
main_window_viewable() { local w; w=$(main_window); [ -n "$w" ] && viewable "$w"; }
main_window_hidden() { ! main_window_viewable; }
# The tray icon: our window inside the tray's window.
docked_icon() {
  xwininfo -root -tree 2>/dev/null | awk -v tray="$1" '
    index($0, "\"" tray "\"") && /\("panel"|Xfce4-panel/ {inside = 1; depth = match($0, /[^ ]/); next}
    inside && match($0, /[^ ]/) <= depth {inside = 0}
    inside && /"KR64_QX17GMClass"\)/ {print $1; exit}'
}
icon_docked_in_trayer() { [ -n "$(docked_icon trayer)" ]; }
# A balloon on screen: one of our top-level windows that is neither the main
# window nor the icon's.
balloon_window() {
  local id w h
  while read -r id w h; do
    [ "$w" -lt 400 ] && [ "$w" -gt 40 ] && viewable "$id" && { echo "$id"; return 0; }
  done < <(our_toplevels)
  return 1
}

watcher_out="$HOME/watcher.out"
start_watcher() {
  : >"$watcher_out"
  "$work/sni_watcher_stub" "$@" >>"$watcher_out" 2>&1 &
  watcher_pid=$!
  pids+=("$watcher_pid")
}
registered_item() { awk '/^registered / {item = $2} END {if (item == "") exit 1; print item}' "$watcher_out"; }
# The registration calls the current watcher has had.
registration_calls() { grep -c '^call ' "$watcher_out" || true; }

case $case_name in
late-xembed-tray)
  start_program
  within 100 main_window_viewable || fail "without a notification area the window must show at start"
  start_trayer
  within 100 icon_docked_in_trayer || fail "the icon did not dock when the tray started"
  within 50 main_window_hidden || fail "the window shown for want of a tray stays after the icon docked"
  kill "$trayer_pid"
  within 100 main_window_viewable || fail "the window did not come back when the tray went away"
  ;;
balloon-at-icon)
  start_trayer
  sleep 0.5
  start_program
  within 100 icon_docked_in_trayer || fail "the icon did not dock"
  within 60 balloon_window >/dev/null || fail "no start notice on screen"
  read -r ix iy iw ih < <(geometry "$(docked_icon trayer)")
  read -r bx by bw bh < <(geometry "$(balloon_window)")
  # The nearest point of the balloon to the icon's centre lies within a few
  # icon sizes of it.
  cx=$((ix + iw / 2)) cy=$((iy + ih / 2))
  nx=$((cx < bx ? bx : (cx > bx + bw ? bx + bw : cx)))
  ny=$((cy < by ? by : (cy > by + bh ? by + bh : cy)))
  distance=$(((nx - cx) * (nx - cx) + (ny - cy) * (ny - cy)))
  [ "$distance" -le $((64 * 64)) ] ||
    fail "the start notice ($bw x $bh at $bx,$by) is not next to the icon ($iw x $ih at $ix,$iy)"
  ;;
sni-without-notifications)
  mkdir -p "$HOME/.config/xfce4/xfconf/xfce-perchannel-xml"
  # One panel at the bottom holding only the notification area.
  cat >"$HOME/.config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
  xfce4-panel --disable-wm-check >/dev/null 2>&1 &
  pids+=($!)
  watcher_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q "boolean true"
  }
  within 200 watcher_up || skip "xfce4-panel did not start its StatusNotifierItem host"
  sleep 0.5
  start_program
  notice_on_screen() { xwininfo -root -children | grep -q "The system detect the gaming mouse."; }
  within 80 notice_on_screen || fail "the start notice's text did not reach the screen"
  grep -q "notification service" "$log" || fail "the failed notice is not in the debug log"
  item=$(dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems | awk -F'"' '/string/ {print $2; exit}')
  [ -n "$item" ] || fail "the icon did not register with the StatusNotifierItem host"
  for property in Title Id; do
    value=$(dbus-send --session --print-reply --dest="${item%%/*}" "/${item#*/}" \
      org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$property" |
      awk -F'"' '/string/ {print $2; exit}')
    [ "$value" = "VORTANE QX17" ] || fail "the tray item's $property reads \"$value\""
  done
  main=$(main_window)
  xprop -id "$main" WM_CLASS | grep -q '"KR64_QX17GMClass"' || fail "the window class changed"
  xprop -id "$main" _NET_WM_NAME | grep -q '"VORTANE QX17"' || fail "the window has no title"
  ;;
late-sni-only-tray)
  # gdbus call on the registered item: object path, then the method and its arguments.
  item_call() {
    local item path=$1
    shift
    item=$(registered_item)
    # "--" ends the options: arguments such as -1 are the method's.
    gdbus call --session --dest "${item%%/*}" --object-path "$path" --method "$1" -- "${@:2}"
  }
  start_program
  within 100 main_window_viewable || fail "without a notification area the window must show at start"
  start_watcher
  within 100 registered_item >/dev/null ||
    fail "the icon did not register when the StatusNotifierItem host started"
  within 50 main_window_hidden || fail "the window shown for want of a tray stays after the icon registered"
  sleep 0.5
  [ "$(registration_calls)" -eq 1 ] || fail "the icon registered $(registration_calls) times instead of once"
  for property in Title Id; do
    item_call /StatusNotifierItem org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$property" |
      grep -q "'VORTANE QX17'" || fail "the item's $property is not \"VORTANE QX17\""
  done
  item_call /StatusNotifierItem org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem IconPixmap |
    grep -q "(22, 22, \[byte" || fail "the item has no 22-pixel icon"
  menu=$(item_call /MenuBar com.canonical.dbusmenu.GetLayout 0 -1 "[]")
  grep -q "'label': <'Exit'>" <<<"$menu" || fail "the item's menu has no \"Exit\": $menu"
  # The area ends: the window comes back; it starts again: the icon is back.
  kill "$watcher_pid"
  within 60 main_window_viewable || fail "the window did not come back when the notification area went away"
  start_watcher
  within 100 registered_item >/dev/null || fail "the icon did not register again when the area came back"
  within 50 main_window_hidden || fail "the window stays after the icon registered again"
  item_call /StatusNotifierItem org.kde.StatusNotifierItem.Activate 10 10 >/dev/null
  within 50 main_window_viewable || fail "a click on the item did not open the window"
  item_call /MenuBar com.canonical.dbusmenu.Event 1 clicked "<0>" 0 >/dev/null
  program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
  within 50 program_ended || fail "\"Exit\" in the item's menu did not end the program"
  ;;
sni-no-properties-restart)
  # The window may hide only while the current watcher holds our icon.
  hidden_without_icon() { main_window_hidden && ! registered_item >/dev/null; }
  start_watcher --no-properties
  within 50 grep -q '^watching' "$watcher_out" || fail "the watcher did not start"
  start_program
  within 100 main_window_viewable || fail "the window must show while the toolkit sees no notification area"
  for round in 1 2; do
    for _ in $(seq 40); do
      hidden_without_icon && fail "round $round: the window hid with no icon registered anywhere"
      registered_item >/dev/null && break
      sleep 0.1
    done
    registered_item >/dev/null || fail "round $round: no icon registered with the notification area"
    within 50 main_window_hidden || fail "round $round: the window stays although the icon registered"
    sleep 0.5
    [ "$(registration_calls)" -eq 1 ] ||
      fail "round $round: the icon registered $(registration_calls) times instead of once"
    [ "$round" = 2 ] && break
    # The notification area restarts: the window comes back while it is
    # away, and never hides before the new one holds the icon.
    kill "$watcher_pid"
    within 60 main_window_viewable || fail "the window did not come back when the notification area went away"
    start_watcher --no-properties
  done
  ;;
esac
echo "PASSED: $case_name"
