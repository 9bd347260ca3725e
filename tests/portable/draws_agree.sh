#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The table of the harness's draws from this build against the same table built with
# clang and libc++ (with the conversion warnings of every test target): the same numbers,
# whatever the standard library.
# Usage: draws_agree.sh DRAWS_TABLE SOURCE_DIR CLANGXX
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 DRAWS_TABLE SOURCE_DIR CLANGXX" >&2; exit 2; }
table="$1" source="$2" clangxx="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

if ! "$clangxx" -std=c++20 -stdlib=libc++ -O2 -Wall -Wextra -Wconversion -Wfloat-conversion -Wno-sign-conversion -Werror \
     -I"$source" \
     "$source/tests/portable/draws_table.cpp" -o "$scratch/draws_table_libcxx" 2>"$scratch/build.log"; then
  echo "draws_agree: the libc++ build failed (libc++-dev is installed by scripts/setup.sh test):" >&2
  cat "$scratch/build.log" >&2
  exit 1
fi
# The other build must really be on libc++: its binary links libc++, this one does not.
if ! ldd "$scratch/draws_table_libcxx" | grep 'libc++' >/dev/null; then
  echo "draws_agree: the clang build is not linked with libc++" >&2
  exit 1
fi
"$table" >"$scratch/native.txt"
"$scratch/draws_table_libcxx" >"$scratch/libcxx.txt"
if ! cmp -s "$scratch/native.txt" "$scratch/libcxx.txt"; then
  echo "draws_agree: the draws differ between the two standard libraries; the first:" >&2
  diff "$scratch/native.txt" "$scratch/libcxx.txt" | head -n 6 >&2
  exit 1
fi
echo "draws_agree: $(wc -l <"$scratch/native.txt") seeds give the same draws with $(ldd "$table" | grep -o 'libstdc++\|libc++' | head -n 1) and libc++"
