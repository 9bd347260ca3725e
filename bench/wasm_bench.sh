#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole headless games in WebAssembly under Node against the native build, on the same
# seeds: builds wholegame_fingerprints with the ci preset (native, g++) and the wasm-tests
# preset (em++), then plays the same soak and fuzzed games with each by turns, one
# process pinned to one processor, and prints each run, the medians and the ratio
# wasm/native. Node's start-up (a run of no games) is measured apart and taken off, so
# that the ratio is the games' alone. Both builds must give the same fingerprints.
#
# Usage: bench/wasm_bench.sh [options]
#   -s GAMES   soak games a run (default 100)
#   -f GAMES   fuzzed games a run (default 500)
#   -r ROUNDS  runs of each build (default 3)
#   -c CPU     pin every run to this processor with taskset (default 2; "" for none)
#   -j JOBS    build jobs (default 6)
set -euo pipefail

soak=100 fuzz=500 rounds=3 cpu=2 jobs=6
usage() { sed -n '2,/^[^#]/{/^#/p}' "$0" | grep -v 'SPDX-License-Identifier' >&2; exit 2; }
while getopts "s:f:r:c:j:h" opt; do
  case "$opt" in
    s) soak="$OPTARG" ;;
    f) fuzz="$OPTARG" ;;
    r) rounds="$OPTARG" ;;
    c) cpu="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) usage ;;
  esac
done
for n in "$soak" "$fuzz" "$rounds" "$jobs"; do [[ "$n" =~ ^[0-9]+$ ]] || usage; done
[[ -z "$cpu" || "$cpu" =~ ^[0-9]+$ ]] || usage
[ "$rounds" -ge 1 ] || usage

cd "$(dirname "$0")/.."
echo "wasm_bench: building the native and the wasm harness" >&2
cmake --preset ci >/dev/null
cmake --build --preset ci --target wholegame_fingerprints -j "$jobs" >/dev/null
cmake --preset wasm-tests >/dev/null
cmake --build --preset wasm-tests --target wholegame_fingerprints -j "$jobs" >/dev/null
native=(build/ci/tests/portable/wholegame_fingerprints)
wasm=(node --no-experimental-fetch build/wasm-tests/tests/portable/wholegame_fingerprints.js)
pin=()
[ -z "$cpu" ] || ! command -v taskset >/dev/null || pin=(taskset -c "$cpu")
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Seconds taken by one run: BUILD KIND GAMES, its output kept in $scratch/BUILD.KIND.
seconds() {
  local build="$1" kind="$2" games="$3" start end
  local -n program="$build"
  start="$(date +%s.%N)"
  "${pin[@]}" "${program[@]}" "$kind" 1 "$games" >"$scratch/$build.$kind"
  end="$(date +%s.%N)"
  echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

startup_native=() startup_wasm=()
for (( r = 0; r < rounds; ++r )); do
  startup_native+=("$(seconds native soak 0)")
  startup_wasm+=("$(seconds wasm soak 0)")
done
start_n="$(printf '%s\n' "${startup_native[@]}" | median)"
start_w="$(printf '%s\n' "${startup_wasm[@]}" | median)"
echo "start-up (no games): native ${start_n} s, wasm under Node ${start_w} s (medians of $rounds)"

for kind in soak fuzz; do
  games=$([ "$kind" = soak ] && echo "$soak" || echo "$fuzz")
  [ "$games" -gt 0 ] || continue
  times_n=() times_w=()
  for (( r = 0; r < rounds; ++r )); do
    times_n+=("$(seconds native "$kind" "$games")")
    times_w+=("$(seconds wasm "$kind" "$games")")
    echo "  $kind round $((r + 1)): native ${times_n[-1]} s, wasm ${times_w[-1]} s"
  done
  if ! cmp -s "$scratch/native.$kind" "$scratch/wasm.$kind"; then
    echo "wasm_bench: the $kind games differ between the builds; the ratio means nothing" >&2
    exit 1
  fi
  med_n="$(printf '%s\n' "${times_n[@]}" | median)"
  med_w="$(printf '%s\n' "${times_w[@]}" | median)"
  awk -v k="$kind" -v g="$games" -v n="$med_n" -v w="$med_w" -v sn="$start_n" -v sw="$start_w" 'BEGIN {
    gn = n - sn; gw = w - sw
    printf "%s: %d games (seeds 1 to %d), medians: native %.3f s, wasm %.3f s; less start-up: %.2f and %.2f ms a game; wasm/native %.2f\n",
           k, g, g, n, w, 1000 * gn / g, 1000 * gw / g, gw / gn
  }'
done
