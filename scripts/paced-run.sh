#!/usr/bin/env bash
# Plays one bot run of each empire in real time (60 Hz ticks), launched from
# the empire's summary as a player does, through its result and twenty
# seconds of the summary the result's Next leads to, and prints the frame
# times runbot --paced reports (all frames the game shows, then each phase,
# then the runs of frames over budget), with the peak memory of each run.
#   scripts/paced-run.sh [BUILD_DIR] [DEVICE] [CHALLENGE]
# Defaults: build/release, ipad-retina, kill. Each run has a fresh save
# folder, so it plays the challenge's first star. Build the runbot first
# (./scripts/setup.sh release).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
device="${2:-ipad-retina}"
challenge="${3:-kill}"
if [ ! -x "$build/runbot" ]; then
  echo "paced-run: no runbot in $build" >&2
  exit 2
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for empire in china egypt india maya rome; do
  rm -rf "${data:?}"/*
  out="$(/usr/bin/time -f 'peak_rss_mb=%M' "$build/runbot" "$empire" "$challenge" 1 --from-summary --device "$device" \
    --paced --data-dir "$data" 2>&1)"
  rss="$(grep -o 'peak_rss_mb=[0-9]*' <<<"$out" | tail -n 1)"
  echo "$empire $device $challenge: $(grep '^result ' <<<"$out" | cut -d' ' -f5) ${rss%=*}=$(( ${rss#*=} / 1024 ))"
  grep '^paced ' <<<"$out" | sed 's/^/  /' || echo '  paced: none'
done
