# Sourced by the scripts that build: `build_with_progress LOG LABEL ARGS...`
# runs `cmake --build ARGS...` with its whole output in LOG and its progress
# (cmake's "[ NN%]") on standard error: one line rewritten in place on a
# terminal, else a line every tenth. On failure the log's end is shown and
# the status is cmake's.
build_with_progress() {
  local log="$1" label="$2"
  shift 2
  local tty=0 shown=-1 pct line
  [ -t 2 ] && tty=1
  : >"$log"
  set +e
  cmake --build "$@" 2>&1 | while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    pct=$((10#${BASH_REMATCH[1]}))
    if ((tty)); then
      ((pct != shown)) && printf '\r%s: %3d%%' "$label" "$pct" >&2
      shown=$pct
    elif ((pct / 10 > shown / 10 || shown < 0)); then
      printf '%s: %d%%\n' "$label" "$pct" >&2
      shown=$pct
    fi
  done
  local status=${PIPESTATUS[0]}
  set -e
  ((tty)) && printf '\n' >&2
  if ((status != 0)); then
    tail -n 80 "$log" >&2
    echo "$label: failed (the whole output is in $log)" >&2
  fi
  return "$status"
}
