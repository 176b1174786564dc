#!/usr/bin/env bash
# A soak of the real game on the sanitizer build: the monkey plays it at
# random (seeded) through every screen and dialog it can reach for MINUTES
# simulated minutes (default 30; about as long in real time on that build).
#   scripts/monkey-soak.sh [MINUTES] [SEED]
# Without a seed one is drawn and printed; rerun with it to repeat a run.
# Fails on a crash or a sanitizer finding, when the last line counts
# problems, or when one of the states story, home, empireSummary, game and
# end was not reached.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
seed="${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
"$root/scripts/setup.sh" test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
"$root/build/test/monkey" --minutes "$minutes" --seed "$seed" | tee "$out" || status=$?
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
if [ "$problems" -ne 0 ] || ((${#missing[@]})); then
  echo "monkey-soak: problems=$problems, states not reached: ${missing[*]:-none} (seed $seed)" >&2
  exit 1
fi
