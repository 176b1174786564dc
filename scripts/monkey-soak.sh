#!/usr/bin/env bash
# A soak of the real game: the monkey plays it at random (seeded) through
# every screen and dialog it can reach for MINUTES simulated minutes
# (default 30), on the sanitizer build, or with MONKEY_BUILD=release on the
# release build, where the game's own peak memory is checked too.
#   scripts/monkey-soak.sh [MINUTES] [SEED]
#   MONKEY_BUILD=release scripts/monkey-soak.sh [MINUTES] [SEED]
# Without a seed one is drawn and printed; rerun with it to repeat a run (a
# seed plays the same on both builds).
# Fails on a crash or a sanitizer finding, when the last line counts
# problems, when one of the states story, home, empireSummary, game and
# end was not reached, or (release build) when the peak resident memory
# reached MONKEY_PEAK_MB (default 150). The sanitizers' own memory (shadow,
# quarantine) is several times the game's, so the sanitizer build only
# reports its peak.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
seed="${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
build="${MONKEY_BUILD:-test}"
limit_mb="${MONKEY_PEAK_MB:-150}"
case "$build" in
  test|release) ;;
  *) echo "monkey-soak: MONKEY_BUILD is test or release, not '$build'" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh" "$build"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
"$root/build/$build/monkey" --minutes "$minutes" --seed "$seed" | tee "$out" || status=$?
last="$(tail -n 1 "$out")"
if [ "$status" -ne 0 ]; then
  echo "monkey-soak: the monkey ended with status $status (seed $seed)" >&2
  exit 1
fi
if ! [[ "$last" =~ ^monkey:\ frames=[0-9]+\ states=([A-Za-z,]*)\ dialogs=([A-Za-z,]*)\ problems=([0-9]+)$ ]]; then
  echo "monkey-soak: no last line (seed $seed)" >&2
  exit 1
fi
states="${BASH_REMATCH[1]}"
problems="${BASH_REMATCH[3]}"
missing=()
for s in story home empireSummary game end; do
  [[ ",$states," == *",$s,"* ]] || missing+=("$s")
done
peak_kb="$(sed -n 's/^monkey: peak rss=\([0-9]*\) kB$/\1/p' "$out" | tail -n 1)"
over=""
if [ "$build" = release ]; then
  if [ -z "$peak_kb" ]; then
    over="no peak memory line"
  elif [ "$peak_kb" -ge $((limit_mb * 1024)) ]; then
    over="peak memory $((peak_kb / 1024)) MB, the limit is $limit_mb MB"
  fi
fi
if [ "$problems" -ne 0 ] || ((${#missing[@]})) || [ -n "$over" ]; then
  echo "monkey-soak: problems=$problems, states not reached: ${missing[*]:-none}${over:+, $over} (seed $seed)" >&2
  exit 1
fi
