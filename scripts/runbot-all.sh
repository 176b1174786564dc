#!/usr/bin/env bash
# Every empire x challenge x star (45 runs) played by the run bot on a built
# game for each seed of a list, several runs at once, each in a fresh data
# folder; prints a line per seed with its wins, one table row per run that
# did not end as it should, and a last line with the counts.
#   scripts/runbot-all.sh [--seeds LIST] [--seed N] [--no-input] [--build DIR] [--jobs N] [--all]
# LIST: seeds and ranges, comma-separated ("1-10", "1,4,7-9"; default 1).
# --build defaults to build/test (made by ./scripts/test.sh); --no-input
# plays every run without touching the screen; --all prints every run's row.
# The bot should win every run; without input every run should be lost
# (champion and kill at the finish, survive before it). Exit 1 when a run
# did not end as it should, 2 when a run did not start or the command line
# is wrong.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seedlist="1"
noinput=""
build="$root/build/test"
jobs=6
all=""
usage() {
  echo "usage: runbot-all.sh [--seeds LIST] [--seed N] [--no-input] [--build DIR] [--jobs N] [--all]" >&2
  exit 2
}
while (($#)); do
  case "$1" in
    --seeds) [[ ${2:-} =~ ^-?[0-9]+(--?[0-9]+)?(,-?[0-9]+(--?[0-9]+)?)*$ ]] || usage; seedlist="$2"; shift 2 ;;
    --seed) [[ ${2:-} =~ ^-?[0-9]+$ ]] || usage; seedlist="$2"; shift 2 ;;
    --no-input) noinput="--no-input"; shift ;;
    --build) [[ -n ${2:-} ]] || usage; build="$2"; shift 2 ;;
    --jobs) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; jobs="$2"; shift 2 ;;
    --all) all=1; shift ;;
    *) usage ;;
  esac
done
bot="$build/runbot"
[[ -x $bot ]] || { echo "runbot-all: no $bot (build the runbot target first)" >&2; exit 2; }

# The list, in order, each seed once.
seeds=()
IFS=',' read -ra parts <<<"$seedlist"
for p in "${parts[@]}"; do
  if [[ $p =~ ^(-?[0-9]+)-(-?[0-9]+)$ ]]; then
    a=${BASH_REMATCH[1]} b=${BASH_REMATCH[2]}
    ((a <= b)) || usage
    for ((s = a; s <= b; s++)); do seeds+=("$s"); done
  else
    seeds+=("$p")
  fi
done
mapfile -t seeds < <(printf '%s\n' "${seeds[@]}" | awk '!seen[$0]++')

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

runs=()
for seed in "${seeds[@]}"; do
  for empire in egypt rome maya china india; do
    for challenge in champion kill survive; do
      for star in 1 2 3; do runs+=("$seed $empire $challenge $star"); done
    done
  done
done

# One run: its result line (or why it has none) into work/<n>.out.
one() {
  local n="$1" seed="$2" empire="$3" challenge="$4" star="$5"
  mkdir -p "$work/data-$n"
  if ! "$bot" "$empire" "$challenge" "$star" --seed "$seed" $noinput --data-dir "$work/data-$n" \
      >"$work/$n.out" 2>"$work/$n.err"; then
    echo "failed $empire $challenge $star: $(tail -n 1 "$work/$n.err")" >"$work/$n.out"
  fi
  rm -rf "$work/data-$n"
}
export -f one
export bot work noinput
for i in "${!runs[@]}"; do echo "$i ${runs[$i]}"; done |
  xargs -P "$jobs" -L 1 bash -c 'one "$@"' _

expected=won
[[ -z $noinput ]] || expected=lost
row() { printf '%-5s %-7s %-9s %-4s %-6s %-8s %-6s %s\n' "$@"; }
rows=()
declare -A good total
wanted=0 unwanted=0 broken=0
for i in "${!runs[@]}"; do
  read -r seed empire challenge star <<<"${runs[$i]}"
  total[$seed]=$((${total[$seed]:-0} + 1))
  line="$(grep -m1 '^result ' "$work/$i.out" || true)"
  if [[ -z $line ]]; then
    rows+=("$(row "$seed" "$empire" "$challenge" "$star" "-" "-" "-" "$(head -c 200 "$work/$i.out")")")
    broken=$((broken + 1))
    continue
  fi
  result="$(awk '{print $5}' <<<"$line")"
  frames="$(sed -E 's/.* frames=([0-9]+).*/\1/' <<<"$line")"
  kills="$(sed -E 's/.* kills=([0-9]+).*/\1/' <<<"$line")"
  message="$(sed -E 's/.* message="(.*)"$/\1/' <<<"$line")"
  mark=""
  if [[ $result == "$expected" ]]; then
    wanted=$((wanted + 1))
    good[$seed]=$((${good[$seed]:-0} + 1))
  else
    unwanted=$((unwanted + 1))
    mark=" <-- expected $expected"
  fi
  if [[ -n $mark || -n $all ]]; then
    rows+=("$(row "$seed" "$empire" "$challenge" "$star" "$result" \
      "$(awk -v f="$frames" 'BEGIN{printf "%.1f", f/60}')" "$kills" "$message$mark")")
  fi
done

for seed in "${seeds[@]}"; do
  echo "seed $seed: $expected ${good[$seed]:-0} of ${total[$seed]}"
done
if ((${#rows[@]})); then
  row seed empire challenge star result 'time(s)' kills message
  printf '%s\n' "${rows[@]}"
fi
echo "seeds=${#seeds[@]} runs=${#runs[@]} as-expected=$wanted unexpected=$unwanted not-run=$broken"
((broken == 0)) || exit 2
((unwanted == 0)) || exit 1
