#!/usr/bin/env bash
# Runs a command in an X server of its own: Xvfb picks a free display number itself (-displayfd),
# so tests started at the same moment never race for one, takes no TCP connections, admits only
# holders of a cookie made for this run, and keeps its files in a temporary folder instead of the
# user's home. The command's exit status is this script's.
set -euo pipefail
folder=$(mktemp -d "${TMPDIR:-/tmp}/tanvex-xvfb.XXXXXX")
xvfb=""
finish() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap finish EXIT

# The server takes every cookie of its file, whatever display it names; the command's file names
# the display the server chose.
cookie=$(mcookie)
xauth -q -f "$folder/server-auth" add :0 . "$cookie" 2>/dev/null

mkfifo "$folder/display"
HOME="$folder" XDG_CACHE_HOME="$folder/cache" \
  Xvfb -displayfd 3 -nolisten tcp -auth "$folder/server-auth" -screen 0 1280x1024x24 3>"$folder/display" \
  >"$folder/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r -t 20 display <"$folder/display" || true
if [ -z "$display" ]; then
  echo "with-own-xvfb: Xvfb did not start:" >&2
  cat "$folder/xvfb.log" >&2
  exit 1
fi
export XAUTHORITY="$folder/Xauthority"
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie" 2>/dev/null
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
