#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, sanitizers and coverage on every
# project library; build/fuzz) and runs each for SECONDS (default 60) on its
# seeds: the built bundle's files of its kind and fuzz/corpus/<kind>; at most
# VK_JOBS targets run at a time (default: every core).
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 font_fuzz
# New inputs go to build/fuzz/corpus/<target>; a finding leaves its input in
# build/fuzz/findings/ and makes the script fail.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
dir="$root/build/fuzz"
all=(amf3_fuzz store_fuzz atlas_fuzz font_fuzz skeleton_fuzz mp3_fuzz lipsync_fuzz challenges_fuzz factoids_fuzz
  sections_fuzz particles_fuzz web_fuzz film_fuzz png_fuzz sound_fuzz apps_fuzz settings_fuzz)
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
    web_fuzz) echo "$bundle/html" ;;
    film_fuzz) echo "$bundle/videos" ;;
    png_fuzz) echo "$bundle/graphics/atf $root/tests/platform/display/data $root/fuzz/corpus/png" ;;
    sound_fuzz) echo "$bundle/sounds $bundle/vo" ;;
    apps_fuzz) echo "$bundle/binaries/apps.xml" ;;
    settings_fuzz) echo "$root/fuzz/corpus/settings" ;;
  esac
}
# Targets whose seed folders hold other files too, or files too large to
# fuzz quickly: only the files with this name ending, of at most this size.
pick() {
  case "$1" in
    mp3_fuzz|sound_fuzz) echo "*.mp3 64k" ;;
    lipsync_fuzz) echo "*.xml 64k" ;;
    png_fuzz) echo "* 256k" ;;
  esac
}
# The longest input of each target: the film and the pictures are large.
maxlen() {
  case "$1" in
    film_fuzz) echo 1048576 ;;
    png_fuzz) echo 262144 ;;
    *) echo 65536 ;;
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
  local picked
  picked=$(pick "$t")
  if [ -n "$picked" ]; then
    local name="${picked% *}" size="${picked#* }" kind="$dir/seeds/$t"
    rm -rf "$kind"; mkdir -p "$kind"
    for s in "${inputs[@]}"; do find "$s" -maxdepth 1 -type f -name "$name" -size "-$size" -exec cp -f {} "$kind/" \; ; done
    inputs=("$kind")
  fi
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -max_len="$(maxlen "$t")" \
    -print_final_stats=0 -artifact_prefix="$dir/findings/$t-" "$corpus" "${inputs[@]}" >"$dir/$t.log" 2>&1
}

# The targets side by side, one process (one core) each, at most VK_JOBS at
# a time (default: every core); a target's failure is noted in a file, as
# the order in which they end is not known.
max="${VK_JOBS:-$(nproc)}"
status="$dir/failed"
rm -rf "$status"; mkdir -p "$status"
echo "fuzz: ${targets[*]} for ${seconds}s each, ${max} at a time"
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= max)); do wait -n || true; done
  { run "$t" || touch "$status/$t"; } &
done
wait
failed=()
for t in "${targets[@]}"; do
  if [ -e "$status/$t" ]; then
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
