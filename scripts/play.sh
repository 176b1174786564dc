#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Options go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" release
exec "$root/build/release/vostrelka" "$@"
