#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, sanitizers and coverage on every
# project library; build/fuzz) and runs each for SECONDS (default 60) on its
# seeds: the built bundle's files of its kind and fuzz/corpus/<kind>.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 font_fuzz
# New inputs go to build/fuzz/corpus/<target>; a finding leaves its input in
# build/fuzz/findings/ and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
dir="$root/build/fuzz"
all=(amf3_fuzz store_fuzz atlas_fuzz font_fuzz skeleton_fuzz mp3_fuzz lipsync_fuzz challenges_fuzz factoids_fuzz
  sections_fuzz particles_fuzz)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/setup.sh installs clang)" >&2
  exit 1
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_FUZZ=ON \
    -DVK_TESTS=OFF -DVK_BENCH=OFF "${launcher[@]}" >/dev/null
else
  # Make names a target only once the build tree knows it: regenerate first.
  cmake "$dir" >/dev/null
fi
source "$root/scripts/build-progress.sh"
build_with_progress "$dir/fuzz-build.log" "fuzz: building" "$dir" -j"${VK_JOBS:-$(nproc)}" --target bundle "${targets[@]}" ||
  exit 1

# Seed folders of each target: the bundle's files of its kind, then the
# hand-made ones.
bundle="$dir/bundle"
seeds() {
  case "$1" in
    amf3_fuzz) echo "$bundle/levels $root/fuzz/corpus/amf3" ;;
    store_fuzz) echo "$root/fuzz/corpus/store" ;;
    atlas_fuzz) echo "$bundle/graphics" ;;
    font_fuzz) echo "$bundle/fonts" ;;
    skeleton_fuzz) echo "$bundle/skeletons $root/fuzz/corpus/skeleton" ;;
    mp3_fuzz) echo "$bundle/vo" ;;
    lipsync_fuzz) echo "$bundle/vo" ;;
    challenges_fuzz) echo "$bundle/binaries/challenges-config.xml" ;;
    factoids_fuzz) echo "$bundle/binaries/factoids.xml" ;;
    sections_fuzz) echo "$bundle/levels $root/fuzz/corpus/amf3" ;;
    particles_fuzz) echo "$bundle/binaries/starParticlePEX.pex $root/fuzz/corpus/particles" ;;
  esac
}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
mkdir -p "$dir/findings"
# One target: its seeds gathered, then libFuzzer for $seconds.
run() {
  local t="$1" corpus="$dir/corpus/$1" inputs=() s
  mkdir -p "$corpus"
  for s in $(seeds "$t"); do
    if [ -d "$s" ]; then inputs+=("$s")
    elif [ -f "$s" ]; then cp -f "$s" "$corpus/"; fi  # libFuzzer takes folders
  done
  # Files of the kind only: the vo folder holds clips and tracks.
  case "$t" in
    mp3_fuzz|lipsync_fuzz)
      local ext kind="$dir/seeds/$t"
      ext=$([ "$t" = mp3_fuzz ] && echo mp3 || echo xml)
      rm -rf "$kind"; mkdir -p "$kind"
      for s in "${inputs[@]}"; do find "$s" -maxdepth 1 -name "*.$ext" -size -64k -exec cp -f {} "$kind/" \; ; done
      inputs=("$kind") ;;
  esac
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -max_len=65536 \
    -print_final_stats=0 -artifact_prefix="$dir/findings/$t-" "$corpus" "${inputs[@]}" >"$dir/$t.log" 2>&1
}

# All targets at once (each is one process).
echo "fuzz: ${targets[*]} for ${seconds}s each"
pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then
    t="${targets[$i]}"
    echo "--- $t ($dir/$t.log):" >&2
    tail -n 40 "$dir/$t.log" >&2
    failed+=("$t")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]} (inputs in $dir/findings)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets clean"
