#!/usr/bin/env bash
# Shared set-up of both commands: installs missing Debian packages, then
# configures and builds one build tree.
#   scripts/setup.sh release   -> build/release (optimised, for playing)
#   scripts/setup.sh test      -> build/test    (sanitizers, for testing)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"

mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$root/scripts/debian-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCH=OFF) ;;
  test)    dir="$root/build/test"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_TESTS=ON -DVK_BENCH=ON) ;;
  *) echo "setup: unknown build kind '$kind' (release or test)" >&2; exit 2 ;;
esac

if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
else
  cmake "$dir" >/dev/null
fi
# The first build takes a while: its progress shows, its output is kept.
source "$root/scripts/build-progress.sh"
build_with_progress "$dir/build.log" "setup: building $kind" "$dir" -j"${VK_JOBS:-$(nproc)}" || exit 1
