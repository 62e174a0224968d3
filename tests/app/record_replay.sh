#!/bin/sh
# A level played in a window in real time (offscreen), recorded with
# --record, then replayed headless from the recording: both reports must be
# the same, byte for byte.
#   record_replay.sh LURKWOOD SCRIPT WORKDIR
set -eu
# Mesa's software GL driver leaks a little and unloads itself before a
# sanitizer build's leak report could name it; the game's own leaks are
# looked for by the tests that run without GL.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
lurkwood=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$lurkwood" --level 1-02 --input "$script" \
    --record "$work/recorded.json" --report "$work/window.json" --data-dir "$work/window-data"
grep -q '"frameTimes"' "$work/recorded.json"
"$lurkwood" --headless --level 1-02 --input "$work/recorded.json" \
    --report "$work/replay.json" --data-dir "$work/replay-data"
grep -q '"outcome": "win"' "$work/window.json"
cmp "$work/window.json" "$work/replay.json"
echo "window play and headless replay agree"
