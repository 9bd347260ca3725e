#!/usr/bin/env bash
# The wasm build against this one: the table of the harness's draws, then whole soak and
# fuzzed games, seed by seed, with the fingerprint of every screen, tone and file. The
# wasm programs run under Node, four processes a build at once.
# Usage: wasm_agree.sh NATIVE_DIR WASM_DIR SOAK_GAMES FUZZ_GAMES
#   NATIVE_DIR, WASM_DIR  where each build put draws_table and wholegame_fingerprints
#                         (the wasm build as .js beside its .wasm)
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 NATIVE_DIR WASM_DIR SOAK_GAMES FUZZ_GAMES" >&2; exit 2; }
native="$1" wasm="$2" soak="$3" fuzz="$4"
for f in "$wasm/draws_table.js" "$wasm/wholegame_fingerprints.js"; do
  if [ ! -f "$f" ]; then
    echo "wasm_agree: $f is missing: build the wasm-tests preset first" \
         "(cmake --preset wasm-tests && cmake --build --preset wasm-tests)" >&2
    exit 1
  fi
done
node_run() { node --no-experimental-fetch "$@"; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

"$native/draws_table" >"$scratch/draws.native"
node_run "$wasm/draws_table.js" >"$scratch/draws.wasm"
if ! cmp -s "$scratch/draws.native" "$scratch/draws.wasm"; then
  echo "wasm_agree: the draws differ between the native and the wasm build; the first:" >&2
  diff "$scratch/draws.native" "$scratch/draws.wasm" | head -n 6 >&2
  exit 1
fi

# Plays GAMES games of KIND from seed 1 with one build, in four processes, into OUT.
play() {
  local build="$1" kind="$2" games="$3" out="$4" parts=4 first=1 pids=() i
  local per=$(( (games + parts - 1) / parts ))
  for (( i = 0; i < parts && first <= games; ++i )); do
    local n=$(( games - first + 1 < per ? games - first + 1 : per ))
    if [ "$build" = native ]; then
      "$native/wholegame_fingerprints" "$kind" "$first" "$n" >"$out.$i" &
    else
      node_run "$wasm/wholegame_fingerprints.js" "$kind" "$first" "$n" >"$out.$i" &
    fi
    pids+=("$!")
    first=$(( first + n ))
  done
  local status=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  [ "$status" -eq 0 ] || { echo "wasm_agree: a $build run of $kind games failed" >&2; return 1; }
  cat "$out".[0-9]* >"$out"
}

for kind in soak fuzz; do
  games=$([ "$kind" = soak ] && echo "$soak" || echo "$fuzz")
  [ "$games" -gt 0 ] || continue
  play native "$kind" "$games" "$scratch/$kind.native"
  play wasm "$kind" "$games" "$scratch/$kind.wasm"
  if [ "$(grep -c '^FINGERPRINT ' "$scratch/$kind.native")" -ne "$games" ]; then
    echo "wasm_agree: the native build gave $(wc -l <"$scratch/$kind.native") lines for $games $kind games" >&2
    exit 1
  fi
  if ! cmp -s "$scratch/$kind.native" "$scratch/$kind.wasm"; then
    echo "wasm_agree: $(diff "$scratch/$kind.native" "$scratch/$kind.wasm" | grep -c '^<' || true) of $games $kind" \
         "games differ in wasm; the first:" >&2
    diff "$scratch/$kind.native" "$scratch/$kind.wasm" | head -n 6 >&2
    exit 1
  fi
done
echo "wasm_agree: $(wc -l <"$scratch/draws.native") seeds of draws, $soak soak and $fuzz fuzzed games from seed 1:" \
     "every fingerprint the same in wasm under Node"
