#!/usr/bin/env bash
# A 30-minute soak of the real game on the sanitizer build: the monkey taps,
# holds and swipes at random through every screen it can reach for 30
# simulated minutes (about as long in real time on that build).
#   scripts/monkey-soak.sh [SEED] [MINUTES]
# Without a seed one is drawn and printed; rerun with it to repeat a run.
# Fails on a sanitizer finding or a crash; the trace lines that say
# something was missing or refused are printed and counted in the last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seed="${1:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
minutes="${2:-30}"
"$root/scripts/setup.sh" test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
exec "$root/build/test/monkey" --minutes "$minutes" --seed "$seed"
