#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole-game runs at full size: soak games (watched games of computers, now and then a
# person among them; the money ledger and the board's rules checked at every step) and
# keystroke-fuzzed games (people pressing any key at any question, pasting bursts of up
# to 10,000 keys), every board written read back by the reader, spread over the
# processors, one range of seeds a process.
#
# Usage: scripts/soak.sh [SOAK_GAMES [FUZZ_GAMES [FIRST_SEED [JOBS]]]]
#   SOAK_GAMES  soak games to play (default 10000; 0 for none)
#   FUZZ_GAMES  fuzzed games to play (default 100000; 0 for none)
#   FIRST_SEED  the seed of the first game of each kind (default 1); game n has seed
#               FIRST_SEED + n - 1, so a failed game is played again with
#               wholegame_runs soak|fuzz SEED and followed with ESTATIUM_TRACE=first-last
#   JOBS        processes at once (default: the number of processors)
# Builds wholegame_runs (tests/tools/) with the ci preset (optimised, warnings as errors) in
# ${ESTATIUM_BUILD:-build/ci}. Prints one TALLY line a kind with the totals (games, turns,
# keys, players who left, passes of GO, boards saved and read back, failed games, and how
# the games ended); for failed games, how many broke which rule first, and the first few
# in full. Exits non-zero when a game failed. The logs of the processes are kept in
# ESTATIUM_SOAK_LOGS when it names a directory.
set -euo pipefail

soak_games="${1:-10000}"
fuzz_games="${2:-100000}"
first_seed="${3:-1}"
jobs="${4:-$(nproc 2>/dev/null || echo 2)}"
for n in "$soak_games" "$fuzz_games" "$first_seed" "$jobs"; do
  if ! [[ "$n" =~ ^[0-9]+$ ]]; then
    sed -n '2,/^[^#]/{/^#/p}' "$0" | grep -v 'SPDX-License-Identifier' >&2
    exit 2
  fi
done
[ "$jobs" -ge 1 ] || jobs=1

cd "$(dirname "$0")/.."
build="${ESTATIUM_BUILD:-build/ci}"
cmake --preset ci -B "$build" >/dev/null
cmake --build "$build" --target wholegame_runs >/dev/null
binary="$build/tests/tools/wholegame_runs"

if [ -n "${ESTATIUM_SOAK_LOGS:-}" ]; then
  logs="$ESTATIUM_SOAK_LOGS"
  mkdir -p "$logs"
else
  logs="$(mktemp -d)"
  trap 'rm -rf "$logs"' EXIT
fi

# Runs GAMES games of one kind in JOBS processes and prints the summed TALLY line.
run_kind() {
  local kind="$1" games="$2"
  [ "$games" -gt 0 ] || return 0
  local per=$(( (games + jobs - 1) / jobs )) seed="$first_seed" left="$games" i=0
  local started pids=()
  started="$(date +%s)"
  while [ "$left" -gt 0 ]; do
    local n=$(( left < per ? left : per ))
    "$binary" "$kind" "$seed" "$n" >"$logs/$kind.$i.log" 2>&1 &
    pids+=("$!")
    seed=$(( seed + n ))
    left=$(( left - n ))
    i=$(( i + 1 ))
  done
  local status=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  local seconds=$(( $(date +%s) - started ))
  # Sums every "key=value" of the TALLY lines, keeping the order of the first.
  cat "$logs/$kind".*.log | awk -v kind="$kind" -v seconds="$seconds" -v jobs="$jobs" '
    $1 == "TALLY" && $2 == kind {
      for (f = 3; f <= NF; ++f) {
        split($f, kv, "=")
        if (!(kv[1] in sum)) order[++n] = kv[1]
        sum[kv[1]] += kv[2]
      }
    }
    END {
      line = "TALLY " kind
      for (k = 1; k <= n; ++k) line = line " " order[k] "=" sprintf("%.0f", sum[order[k]])
      print line " seconds=" seconds " jobs=" jobs
    }'
  if [ "$status" -ne 0 ]; then
    echo "$kind: FAILED; what broke first, with the numbers left out:" >&2
    grep -h '^FAILED seed' "$logs/$kind".*.log | sed -E 's/^FAILED seed [0-9]+: //; s/-?[0-9][0-9.]*(e[-+]?[0-9]+)?/#/g' |
      sort | uniq -c | sort -rn | head -n 20 >&2 || true
    echo "$kind: the first failed games:" >&2
    grep -h -A12 '^seed [0-9]*:' "$logs/$kind".*.log | head -n 80 >&2 || true
    grep -h -B2 -A8 'Failure' "$logs/$kind".*.log | head -n 40 >&2 || true
    return 1
  fi
}

failed=0
run_kind soak "$soak_games" || failed=1
run_kind fuzz "$fuzz_games" || failed=1
exit "$failed"
