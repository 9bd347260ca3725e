#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the C++ files are in the house format of .clang-format, as Debian's
# clang-format 14 writes it; with --fix, formats them in place.
#
# Usage: scripts/check_format.sh [--fix] [FILE...]
#   FILE   the files to check (default: every C++ file git lists in this repository)
#   --fix  format the files instead of checking them
# Exits 0 when every file is in the format (or was formatted), 1 when one is not, listing
# where; 2 on a wrong command line or without clang-format 14; 77 outside a git checkout
# when no files are named.
set -euo pipefail

fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
case "${1:-}" in -*) sed -n '2,/^[^#]/{/^#/p}' "$0" | grep -v 'SPDX-License-Identifier' >&2; exit 2 ;; esac

root="$(cd "$(dirname "$0")/.." && pwd)"
style="$root/.clang-format"

# Another version formats some constructs otherwise, so the check takes this one only.
formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 &&
     "$candidate" --version | grep -Eq 'clang-format version 14\.'; then
    formatter="$candidate"
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "check_format: clang-format 14 is needed (scripts/setup.sh test installs it)" >&2
  exit 2
fi

files=()
if [ $# -gt 0 ]; then
  files=("$@")
else
  if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check_format: not a git checkout; name the files to check" >&2
    exit 77
  fi
  while IFS= read -r -d '' f; do files+=("$root/$f"); done \
    < <(git -C "$root" ls-files -z -- '*.cpp' '*.cc' '*.c' '*.h' '*.hpp')
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" --style="file:$style" -i
  exit 0
fi
# clang-format reports each place with its file, line and column, and fails at the first
# file out of the format when -Werror is given; every batch is run, so that all are listed.
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" --style="file:$style" --dry-run -Werror || status=1
if [ "$status" -ne 0 ]; then
  echo "check_format: files out of the house format; scripts/check_format.sh --fix formats them" >&2
  exit 1
fi
