#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The format check on files of its own: a file in the house format passes; one out of it
# fails and is named, also when it comes after many good ones; --fix puts it in the format,
# and the check then passes.
#
# Usage: check_format_test.sh CHECK_FORMAT_SH
set -uo pipefail

check="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

good="$dir/good.cpp"
printf '%s\n' '// A file in the format.' 'int answer() { return 42; }' >"$good"
bad="$dir/bad.cpp"
printf '%s\n' '// A file out of it.' 'int  answer( ){return 42;}' >"$bad"

"$check" "$good" >"$dir/out" 2>&1 || fail "a file in the format was refused: $(cat "$dir/out")"

"$check" "$good" "$bad" >"$dir/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "a file out of the format gave exit status $status"
grep -q "bad.cpp:2:" "$dir/out" || fail "the file out of the format is not named with its line: $(cat "$dir/out")"
grep -q "good.cpp" "$dir/out" && fail "the file in the format is named: $(cat "$dir/out")"

many=()
for i in $(seq 1 120); do
  cp "$good" "$dir/good$i.cpp"
  many+=("$dir/good$i.cpp")
done
"$check" "${many[@]}" "$bad" >"$dir/out" 2>&1 && fail "a file out of the format after 120 good ones passed"

"$check" --fix "$bad" >"$dir/out" 2>&1 || fail "--fix failed: $(cat "$dir/out")"
[ "$(sed -n 2p "$bad")" = "int answer() { return 42; }" ] || fail "--fix wrote: $(cat "$bad")"
"$check" "$bad" >"$dir/out" 2>&1 || fail "the file formatted by --fix is refused: $(cat "$dir/out")"

exit "$failed"
