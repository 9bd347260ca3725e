#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-game speed of an older revision against the work tree, side by side on the same
# seeds: builds bench_game of OLD_REV in a temporary git worktree (with this tree's bench/
# sources and bench/CMakeLists.txt, so that both builds time the same games the same way), then runs the old and the new benchmark by turns, ROUNDS times each, and
# prints each run, the medians and the ratios new/old for unchecked and checked games, of
# games a second and of passes of the main loop a second (the figure that compares fairly
# when the two builds play other games on the same seeds).
#
# Usage: scripts/bench_compare.sh [options] OLD_REV
#   -g GAMES    games a run (default 1000)
#   -t THREADS  threads a run (default 2)
#   -r ROUNDS   runs of each build (default 5)
#   -c CPUS     pin every run to these processors with taskset (default 0,1; "" for none)
#   -1 SEED     the seed of the first game (default 1)
#   -j JOBS     build jobs (default 6)
set -euo pipefail

games=1000 threads=2 rounds=5 cpus="0,1" first=1 jobs=6
usage() { sed -n '2,/^[^#]/{/^#/p}' "$0" | grep -v 'SPDX-License-Identifier' >&2; exit 2; }
while getopts "g:t:r:c:1:j:h" opt; do
  case "$opt" in
    g) games="$OPTARG" ;;
    t) threads="$OPTARG" ;;
    r) rounds="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    1) first="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
for n in "$games" "$threads" "$rounds" "$first" "$jobs"; do [[ "$n" =~ ^[1-9][0-9]*$ ]] || usage; done
[[ -z "$cpus" || "$cpus" =~ ^[0-9,-]+$ ]] || usage

root="$(cd "$(dirname "$0")/.." && pwd)"
old_rev="$(git -C "$root" rev-parse --verify "$1^{commit}")"
scratch="$(mktemp -d)"
old_tree="$scratch/old"
cleanup() {
  git -C "$root" worktree remove --force "$old_tree" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "bench_compare: building $(git -C "$root" rev-parse --short "$old_rev") and the work tree" >&2
git -C "$root" worktree add --detach "$old_tree" "$old_rev" >/dev/null 2>&1
cp "$root"/bench/*.cpp "$root/bench/CMakeLists.txt" "$old_tree/bench/"
for tree in "$old_tree" "$root"; do
  cmake --preset ci -S "$tree" -B "$tree/build/ci" >/dev/null
  cmake --build "$tree/build/ci" --target bench_game -j "$jobs" >/dev/null
done

pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
args=(--games "$games" --first-seed "$first" --threads "$threads")

# One run: prints "kind seconds" for both kinds.
run() {
  "${pin[@]}" "$1" "${args[@]}" | sed -n 's/^RESULT kind=\([a-z]*\) games=[0-9]* passes=\([0-9]*\) seconds=\([0-9.]*\)$/\1 \2 \3/p'
}

results="$scratch/results"
: >"$results"
for ((i = 1; i <= rounds; ++i)); do
  for build in old new; do
    binary="$old_tree/build/ci/bench/bench_game"
    [ "$build" = new ] && binary="$root/build/ci/bench/bench_game"
    run "$binary" | while read -r kind passes seconds; do
      echo "$build $kind $passes $seconds" >>"$results"
      awk -v i="$i" -v b="$build" -v k="$kind" -v s="$seconds" -v g="$games" -v p="$passes" \
        'BEGIN { printf "round %d %-3s %-9s %8.3f s  %7.1f games/s  %8.0f passes/s\n", i, b, k, s, g / s, p / s }'
    done
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median of $rounds runs each, $games games from seed $first on $threads thread(s)${cpus:+, processors $cpus}:"
for kind in unchecked checked; do
  old_s=$(awk -v k="$kind" '$1 == "old" && $2 == k { print $4 }' "$results" | median)
  new_s=$(awk -v k="$kind" '$1 == "new" && $2 == k { print $4 }' "$results" | median)
  passes=$(awk -v k="$kind" '$1 == "new" && $2 == k { print $3; exit }' "$results")
  old_passes=$(awk -v k="$kind" '$1 == "old" && $2 == k { print $3; exit }' "$results")
  [ "$passes" = "$old_passes" ] || echo "  note: the builds played $old_passes and $passes passes of $kind games" >&2
  awk -v k="$kind" -v o="$old_s" -v n="$new_s" -v g="$games" -v op="$old_passes" -v np="$passes" 'BEGIN {
    printf "  %-9s old %8.3f s (%6.1f games/s)  new %8.3f s (%6.1f games/s)  new/old speed %.2f x\n", k, o, g / o, n, g / n, o / n
    printf "  %-9s old %8.0f passes/s  new %8.0f passes/s  new/old speed %.2f x\n", "", op / o, np / n, (np / n) / (op / o)
  }'
done
