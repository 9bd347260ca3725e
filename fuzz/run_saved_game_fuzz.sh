#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the saved-game reader for SECONDS seconds: builds the fuzz preset (clang with
# AddressSanitizer and UndefinedBehaviorSanitizer), writes valid saved games as seeds,
# runs saved_game_fuzz on them and prints how many inputs ran. Exits non-zero when the
# fuzzer finds an input that crashes, trips a sanitizer or breaks the round trip; the
# input is then left in build/fuzz/ as crash-* (or leak-*, timeout-*).
set -euo pipefail

seconds="${1:-}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi

cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
seeds="$build/saved_game_seeds"
corpus="$build/saved_game_corpus"
log="$build/saved_game_fuzz.log"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
"$build/fuzz/saved_game_seeds" "$seeds"

status=0
(cd "$build" && ./fuzz/saved_game_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 \
   -print_final_stats=1 "saved_game_corpus" "saved_game_seeds") >"$log" 2>&1 || status=$?

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
if [[ -z "$runs" ]]; then
  runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)"
fi
if [[ "$status" -ne 0 ]]; then
  tail -n 40 "$log" >&2
  echo "saved_game_fuzz: FAILED after ${runs:-an unknown number of} inputs (log: $log)" >&2
  exit "$status"
fi
echo "saved_game_fuzz: ${runs:-?} inputs ran in $seconds seconds without a fault"
