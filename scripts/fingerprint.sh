#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves that a change kept what the players see: plays the same seeds of whole games with
# two builds and compares, game by game, the fingerprint of every screen presented, every
# tone and every file written.
#
# Usage: scripts/fingerprint.sh [options] BASE [OTHER]
#   BASE, OTHER  git revisions to compare; without OTHER, the work tree as it is now (it
#                is built as it stands, so leave it alone until the build is done)
#   -s GAMES     soak games (every seat the computer's; default 2000)
#   -f GAMES     keystroke-fuzzed games (default 2000)
#   -1 SEED      the seed of the first game of each kind (default 1)
#   -j JOBS      processes at once (default: the number of processors)
#   -k DIR       keep the two lists of fingerprints in DIR (base.txt, other.txt)
# A revision is built in a temporary git worktree (ci preset, only the program that plays
# the games: tests/portable/wholegame_fingerprints, or in older revisions that lack it the
# whole-game tests, whose FingerprintRun test plays them). Prints one line with the games
# compared and exits 0 when every fingerprint is the same, 1 with the first differing
# games otherwise.
set -euo pipefail

soak=2000 fuzz=2000 first=1 jobs="$(nproc 2>/dev/null || echo 2)" keep=""
usage() { sed -n '2,/^[^#]/{/^#/p}' "$0" | grep -v 'SPDX-License-Identifier' >&2; exit 2; }
while getopts "s:f:1:j:k:h" opt; do
  case "$opt" in
    s) soak="$OPTARG" ;;
    f) fuzz="$OPTARG" ;;
    1) first="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    k) keep="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] && [ $# -le 2 ] || usage
for n in "$soak" "$fuzz" "$first" "$jobs"; do [[ "$n" =~ ^[0-9]+$ ]] || usage; done
[ "$jobs" -ge 1 ] || jobs=1

root="$(cd "$(dirname "$0")/.." && pwd)"
scratch="$(mktemp -d)"
worktrees=()
cleanup() {
  for w in "${worktrees[@]}"; do git -C "$root" worktree remove --force "$w" >/dev/null 2>&1 || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Builds the program that plays the games in a revision ("" for the work tree) and prints
# it: "program PATH" for wholegame_fingerprints, "tests PATH" for the older whole-game tests.
build() {
  local rev="$1" src="$root" target=wholegame_fingerprints binary=tests/portable/wholegame_fingerprints form=program
  if [ -n "$rev" ]; then
    src="$scratch/tree-$(git -C "$root" rev-parse --short "$rev")"
    git -C "$root" worktree add --detach "$src" "$rev" >/dev/null 2>&1
    worktrees+=("$src")
  fi
  if [ ! -f "$src/tests/portable/wholegame_fingerprints.cpp" ]; then
    target=tests_wholegame binary=tests/tests_wholegame form=tests
  fi
  # A build tree of its own, so that the work tree's usual builds can go on meanwhile.
  if ! cmake --preset ci -S "$src" -B "$src/build/fingerprint" >"$scratch/build.log" 2>&1 ||
     ! cmake --build "$src/build/fingerprint" --target "$target" -j "$jobs" >>"$scratch/build.log" 2>&1; then
    echo "fingerprint: the build of ${rev:-the work tree} failed:" >&2
    tail -n 20 "$scratch/build.log" >&2
    return 1
  fi
  echo "$form $src/build/fingerprint/$binary"
}

# Plays the seeds in JOBS processes with what build printed and writes the sorted
# fingerprints to a file.
fingerprints() {
  local form="${1%% *}" binary="${1#* }" out="$2" kind games per seed left i pids=()
  for kind in soak fuzz; do
    games=$([ "$kind" = soak ] && echo "$soak" || echo "$fuzz")
    [ "$games" -gt 0 ] || continue
    per=$(( (games + jobs - 1) / jobs )) seed="$first" left="$games" i=0
    while [ "$left" -gt 0 ]; do
      local n=$(( left < per ? left : per ))
      if [ "$form" = program ]; then
        "$binary" "$kind" "$seed" "$n" >"$out.$kind.$i" 2>&1 &
      elif [ "$kind" = soak ]; then
        env ESTATIUM_FINGERPRINT_SOAK="$n" ESTATIUM_FIRST_SEED="$seed" "$binary" \
          --gtest_filter='FingerprintRun.OneLineAGame' >"$out.$kind.$i" 2>&1 &
      else
        env ESTATIUM_FINGERPRINT_FUZZ="$n" ESTATIUM_FIRST_SEED="$seed" "$binary" \
          --gtest_filter='FingerprintRun.OneLineAGame' >"$out.$kind.$i" 2>&1 &
      fi
      pids+=("$!")
      seed=$(( seed + n )) left=$(( left - n )) i=$(( i + 1 ))
    done
  done
  local status=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  [ "$status" -eq 0 ] || { echo "fingerprint: a run failed; see $out.*" >&2; cat "$out".* | tail -n 20 >&2; return 1; }
  cat "$out".* | grep '^FINGERPRINT ' | sort -k2,2 -k3,3n >"$out"
}

base_rev="$(git -C "$root" rev-parse --verify "$1^{commit}")"
other_rev=""
[ $# -eq 2 ] && other_rev="$(git -C "$root" rev-parse --verify "$2^{commit}")"

other_name="the work tree"
[ -z "$other_rev" ] || other_name="$(git -C "$root" rev-parse --short "$other_rev")"
echo "fingerprint: building $(git -C "$root" rev-parse --short "$base_rev") and $other_name" >&2
base_bin="$(build "$base_rev")" || exit 1
other_bin="$(build "$other_rev")" || exit 1
fingerprints "$base_bin" "$scratch/base.txt"
fingerprints "$other_bin" "$scratch/other.txt"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$scratch/base.txt" "$keep/base.txt"
  cp "$scratch/other.txt" "$keep/other.txt"
fi

games=$(wc -l <"$scratch/base.txt")
expected=$(( soak + fuzz ))
if [ "$games" -ne "$expected" ] || [ "$(wc -l <"$scratch/other.txt")" -ne "$expected" ]; then
  echo "fingerprint: expected $expected games a build, got $games and $(wc -l <"$scratch/other.txt")" >&2
  exit 1
fi
if cmp -s "$scratch/base.txt" "$scratch/other.txt"; then
  echo "fingerprint: $soak soak and $fuzz fuzzed games from seed $first: every fingerprint the same"
  exit 0
fi
differing=$(diff "$scratch/base.txt" "$scratch/other.txt" | grep -c '^<' || true)
echo "fingerprint: $differing of $games games differ; the first:" >&2
diff "$scratch/base.txt" "$scratch/other.txt" | head -n 10 >&2
exit 1
