#!/usr/bin/env bash
# Every empire x challenge x star (45 runs) played by the run bot on a built
# game, several at once, each in a fresh data folder; prints one table row per
# run and a last line with the counts.
#   scripts/runbot-all.sh [--seed N] [--no-input] [--build DIR] [--jobs N]
# --build defaults to build/test (made by ./scripts/test.sh); --no-input
# plays every run without touching the screen. Exit 1 when a run did not end
# as it should (the bot wins every run; without input every champion and kill
# run is lost), 2 when a run did not start or the command line is wrong.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seed=1
noinput=""
build="$root/build/test"
jobs=6
usage() { echo "usage: runbot-all.sh [--seed N] [--no-input] [--build DIR] [--jobs N]" >&2; exit 2; }
while (($#)); do
  case "$1" in
    --seed) [[ ${2:-} =~ ^-?[0-9]+$ ]] || usage; seed="$2"; shift 2 ;;
    --no-input) noinput="--no-input"; shift ;;
    --build) [[ -n ${2:-} ]] || usage; build="$2"; shift 2 ;;
    --jobs) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; jobs="$2"; shift 2 ;;
    *) usage ;;
  esac
done
bot="$build/runbot"
[[ -x $bot ]] || { echo "runbot-all: no $bot (build the runbot target first)" >&2; exit 2; }

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

runs=()
for empire in egypt rome maya china india; do
  for challenge in champion kill survive; do
    for star in 1 2 3; do runs+=("$empire $challenge $star"); done
  done
done

# One run: its result line (or why it has none) into work/<n>.out.
one() {
  local n="$1" empire="$2" challenge="$3" star="$4"
  mkdir -p "$work/data-$n"
  if ! "$bot" "$empire" "$challenge" "$star" --seed "$seed" $noinput --data-dir "$work/data-$n" \
      >"$work/$n.out" 2>"$work/$n.err"; then
    echo "failed $empire $challenge $star: $(tail -n 1 "$work/$n.err")" >"$work/$n.out"
  fi
}
export -f one
export bot work seed noinput
for i in "${!runs[@]}"; do echo "$i ${runs[$i]}"; done |
  xargs -P "$jobs" -L 1 bash -c 'one "$@"' _

printf '%-7s %-9s %-4s %-6s %-8s %-7s %-6s %s\n' empire challenge star result 'time(s)' seed kills message
wanted=0 unwanted=0 broken=0
for i in "${!runs[@]}"; do
  read -r empire challenge star <<<"${runs[$i]}"
  line="$(grep -m1 '^result ' "$work/$i.out" || true)"
  if [[ -z $line ]]; then
    printf '%-7s %-9s %-4s %-6s %-8s %-7s %-6s %s\n' "$empire" "$challenge" "$star" "-" "-" "$seed" "-" \
      "$(head -c 200 "$work/$i.out")"
    broken=$((broken + 1))
    continue
  fi
  result="$(awk '{print $5}' <<<"$line")"
  frames="$(sed -E 's/.* frames=([0-9]+).*/\1/' <<<"$line")"
  kills="$(sed -E 's/.* kills=([0-9]+).*/\1/' <<<"$line")"
  message="$(sed -E 's/.* message="(.*)"$/\1/' <<<"$line")"
  # With the bot every run is won; without input the champion and kill runs
  # are lost (a survive run may still reach its finish).
  expected=won
  if [[ -n $noinput ]]; then
    case "$challenge" in champion | kill) expected=lost ;; *) expected="$result" ;; esac
  fi
  mark=""
  if [[ $result == "$expected" ]]; then wanted=$((wanted + 1)); else unwanted=$((unwanted + 1)); mark=" <-- expected $expected"; fi
  printf '%-7s %-9s %-4s %-6s %-8s %-7s %-6s %s%s\n' "$empire" "$challenge" "$star" "$result" \
    "$(awk -v f="$frames" 'BEGIN{printf "%.1f", f/60}')" "$seed" "$kills" "$message" "$mark"
done
echo "runs=${#runs[@]} as-expected=$wanted unexpected=$unwanted not-run=$broken"
((broken == 0)) || exit 2
((unwanted == 0)) || exit 1
