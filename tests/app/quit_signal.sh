#!/bin/sh
# Ctrl+C (SIGINT) or SIGTERM during a window play: the game is told of an
# application pause and saves before it shuts down in order; the run ends
# as a quit, with its report.
#   quit_signal.sh LURKWOOD WORKDIR SIGNAL
set -eu
# Mesa's software GL driver leaks a little and unloads itself before a
# sanitizer build's leak report could name it; the game's own leaks are
# looked for by the tests that run without GL.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
lurkwood=$1 work=$2 signal=$3
rm -rf "$work" && mkdir -p "$work"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$lurkwood" --level 1-02 \
    --data-dir "$work/data" --report "$work/report.json" > "$work/out" 2> "$work/err" &
pid=$!
# Into the level, past the launch and the loading screen.
tries=0
until grep -q "Level 1-02 opened" "$work/err" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || { echo "the level never started"; kill "$pid"; cat "$work/err"; exit 1; }
    sleep 0.05
done
sleep 0.3
kill "-$signal" "$pid"
status=0
wait "$pid" || status=$?
cat "$work/out"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1 (no outcome)"; exit 1; }
grep -q '"endedBy": "quit"' "$work/report.json"
# One save as the game launches, one at the application pause.
saves=$(grep -c "Saving .*data.dat successfully" "$work/err")
[ "$saves" -eq 2 ] || { echo "$saves saves, not 2"; cat "$work/err"; exit 1; }
echo "quit on $signal saved at the pause"
