#!/usr/bin/env bash
# Sets up, builds and runs every test, then a short run of every fuzz target.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" test
# Leak checking stays on (lsan.supp lists the system libraries' own memory);
# undefined behaviour is fatal.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir "$root/build/test" --output-on-failure -j"${VK_JOBS:-$(nproc)}" "$@"
# Every fuzz target a few seconds on its seeds: they keep building and stay
# clean (scripts/fuzz.sh runs them longer). Skipped when ctest is given a
# selection of tests.
if (($# == 0)); then
  "$root/scripts/fuzz.sh" "${VK_FUZZ_SECONDS:-5}"
fi
