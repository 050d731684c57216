#!/usr/bin/env bash
# Fails, naming each place, where clang-format would lay out a C++ file of the checkout other
# than it stands. The layout is .clang-format's as Debian 12's clang-format (version 14) reads
# it; another version breaks some lines elsewhere, so this one alone is asked.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 >/dev/null; then
  echo "clang-format-14 is missing: scripts/setup.sh installs it" >&2
  exit 1
fi
mapfile -d '' files < <(find core app tests bench fuzz -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)
clang-format-14 --dry-run --Werror "${files[@]}"
echo "${#files[@]} files laid out as .clang-format says"
