#!/usr/bin/env bash
# Runs a command on a display of its own, an X server in memory (Xvfb), for what only a display
# shows: the web engine makes its graphics contexts there, where the offscreen platform has none.
# The command's exit code is the script's.
#
# Usage: on_display.sh COMMAND [ARG...]
set -euo pipefail

scratch=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT

# Xvfb writes the number of the display it took once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$scratch/display" 2>"$scratch/server.log" &
server=$!
for _ in $(seq 200); do
    grep -q . "$scratch/display" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || { cat "$scratch/server.log" >&2; exit 1; }
    sleep 0.05
done
display=$(head -n 1 "$scratch/display")
[ -n "$display" ] || { echo "on_display.sh: Xvfb gave no display" >&2; exit 1; }

status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
