# Sourced by the test scripts that need an X server of their own.
#
# start_private_xvfb: starts Xvfb on a display it picks itself (-displayfd),
# so tests running side by side cannot race for one as they can with
# xvfb-run -a (the loser connects to the winner's server and is refused).
# Sets `display` (the number) and `xpid`; the server is stopped when the
# script exits. Ends the script with status 1 when the server does not start.
start_private_xvfb() {
  local xdir
  xdir=$(mktemp -d "$HOME/x.XXXXXX")
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x900x24 3>"$xdir/display" 2>"$xdir/log" &
  xpid=$!
  trap 'kill "$xpid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$xdir/display" ] && break
    sleep 0.1
  done
  display=$(head -n 1 "$xdir/display")
  if [ -z "$display" ]; then
    kill "$xpid" 2>/dev/null
    echo "FAILED: Xvfb did not start: $(cat "$xdir/log")"
    exit 1
  fi
}
