#!/usr/bin/env bash
# Plays one bot run of each empire in real time (60 Hz ticks) and prints the
# frame times runbot --paced reports, with the peak memory of each run.
#   scripts/paced-run.sh [BUILD_DIR] [DEVICE] [CHALLENGE] [STAR]
# Defaults: build/release, ipad-retina, kill, 1. Build the runbot first
# (./scripts/setup.sh release). Saves go to a scratch folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
device="${2:-ipad-retina}"
challenge="${3:-kill}"
star="${4:-1}"
if [ ! -x "$build/runbot" ]; then
  echo "paced-run: no runbot in $build" >&2
  exit 2
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for empire in china egypt india maya rome; do
  out="$(/usr/bin/time -f 'peak_rss_mb=%M' "$build/runbot" "$empire" "$challenge" "$star" --device "$device" --paced \
    --data-dir "$data" 2>&1)"
  paced="$(grep '^paced ' <<<"$out" || echo 'paced: none')"
  rss="$(grep -o 'peak_rss_mb=[0-9]*' <<<"$out" | tail -n 1)"
  echo "$empire $device: $paced ${rss%=*}=$(( ${rss#*=} / 1024 ))"
done
