#!/bin/sh
# A level played in a window in real time (offscreen), recorded with
# --record, then replayed headless from the recording: both reports must be
# the same, byte for byte.
#   record_replay.sh LURKWOOD SCRIPT WORKDIR
set -eu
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
