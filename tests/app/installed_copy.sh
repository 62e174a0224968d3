#!/bin/sh
# The game installed under a prefix, the prefix moved elsewhere and the
# source tree hidden (an empty file system mounted over it where user
# namespaces allow): the installed program finds its own assets, plays a
# level to its outcome and draws one in a window (offscreen).
#   installed_copy.sh BUILD_DIR SOURCE_DIR SCRIPT
set -eu
# Mesa's software GL driver leaks a little and unloads itself before a
# sanitizer build's leak report could name it; the game's own leaks are
# looked for by the tests that run without GL.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
build=$1 source=$2 script=$3
# Outside the source tree, which is about to disappear.
work=$(mktemp -d "${TMPDIR:-/tmp}/lurkwood-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
mv "$work/prefix" "$work/moved"
# The sound device's module goes beside the program, where it is loaded from.
[ -f "$work/moved/bin/liblurkwood_audio_sdl.so" ] || { echo "no sound module installed"; exit 1; }
cp "$script" "$work/script.json"
play="'$work/moved/bin/lurkwood' --headless --level 1-02 --input '$work/script.json' \
  --report '$work/report.json' --data-dir '$work/data' && \
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '$work/moved/bin/lurkwood' --level 1-02 \
  --frames 2 --screenshot '$work/shot.png' --data-dir '$work/window-data'"
unset LURKWOOD_ASSETS
if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c "mount -t tmpfs none '$source' && cd / && $play"
    echo "played with the source tree hidden"
else
    (cd / && sh -c "$play")
    echo "played from the moved prefix (no user namespaces to hide the source tree)"
fi
grep -q '"outcome": "win"' "$work/report.json"
[ -s "$work/shot.png" ] || { echo "the installed copy drew no picture"; exit 1; }
