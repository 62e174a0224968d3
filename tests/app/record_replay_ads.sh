#!/bin/sh
# Window plays with the local advertising network filling every load,
# recorded with --record and replayed headless from the recording: the
# reports must be the same, byte for byte.
#  1. A scripted play: 1-02 lost, its hint watched as a rewarded ad (closed
#     after the countdown), the level again, won, next level behind an
#     interstitial (closed by its button), and the tutorial after it.
#  2. A play with nobody at the keys, ended by SIGTERM as a closed window
#     ends it: the replay ends with the same quit.
#   record_replay_ads.sh LURKWOOD SCRIPT WORKDIR
set -eu
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
lurkwood=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work/setup"
# Every load fills; interstitials from the first level on, with no wait.
echo '{"ads": {"fill_probability": 1.0}}' > "$work/setup/sdk_settings.json"
echo '{"fs_level": 1, "fs_interval": 0}' > "$work/setup/remote_config.json"
for dir in play-data replay-data quit-data quit-replay-data; do cp -r "$work/setup" "$work/$dir"; done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

"$lurkwood" --level 1-02 --input "$script" --max-seconds 90 --quiet \
    --record "$work/play.json" --report "$work/play-report.json" --data-dir "$work/play-data"
for moment in '"RewardedUserEarnedReward"' '"InterstitialClosed"' '"BannerLoaded"'; do
    grep -q "$moment" "$work/play.json" || { echo "the play saw no $moment"; exit 1; }
done
# The popups' buttons are written down; the advertisements' own close
# buttons are not: their closes are the network's, in its timeline.
for button in HintBtn GotItBtn NextBtn; do
    grep -q "\"click\":\"$button\"" "$work/play.json" || { echo "no click on $button"; exit 1; }
done
if grep -q '"click":"CloseBtn"' "$work/play.json"; then echo "an ad's close written down"; exit 1; fi
"$lurkwood" --headless --level 1-02 --input "$work/play.json" --quiet \
    --report "$work/replay-report.json" --data-dir "$work/replay-data"
cmp "$work/play-report.json" "$work/replay-report.json"

"$lurkwood" --level 1-02 --quiet --record "$work/quit.json" --report "$work/quit-report.json" \
    --data-dir "$work/quit-data" &
pid=$!
sleep 6
kill -TERM $pid
wait $pid || true
grep -q '"endsWithQuit":true' "$work/quit.json"
"$lurkwood" --headless --level 1-02 --input "$work/quit.json" --quiet \
    --report "$work/quit-replay-report.json" --data-dir "$work/quit-replay-data" || true
grep -q '"endedBy": "quit"' "$work/quit-replay-report.json"
cmp "$work/quit-report.json" "$work/quit-replay-report.json"
echo "window plays with advertising and their headless replays agree"
