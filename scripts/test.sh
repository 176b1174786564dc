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
log="$root/build/test/ctest-last.log"
if ! ctest --test-dir "$root/build/test" --output-on-failure -j"${VK_JOBS:-$(nproc)}" "$@" 2>&1 | tee "$log"; then
  # LeakSanitizer's own tracer now and then crashes at a program's exit
  # while the GL driver's threads wind down ("Tracer caught signal"): the
  # test passed, and the leak check that crashed gave no answer either way.
  # Such runs come in clusters, so a plain re-run crashes as well. Only when
  # that is every failure are the failed tests run once more, without the
  # leak check (their tests must pass again); any other failure stands.
  failed=$(grep -oE '[0-9]+ tests failed out of' "$log" | tail -n 1 | cut -d' ' -f1)
  crashed=$(grep -c "Tracer caught signal" "$log" || true)
  if [ -z "$failed" ] || [ "$crashed" != "$failed" ] || grep -q "detected memory leaks" "$log"; then exit 1; fi
  echo "test: the leak checker crashed at exit; running the failed tests again without it" >&2
  LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0" ctest --test-dir "$root/build/test" --output-on-failure --rerun-failed
fi
# Every fuzz target a few seconds on its seeds: they keep building and stay
# clean (scripts/fuzz.sh runs them longer). Skipped when ctest is given a
# selection of tests.
if (($# == 0)); then
  "$root/scripts/fuzz.sh" "${VK_FUZZ_SECONDS:-5}"
fi
