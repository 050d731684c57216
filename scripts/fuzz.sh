#!/usr/bin/env bash
# Builds the fuzz targets and runs one of them over its seed corpus, for example
#   scripts/fuzz.sh channel_demux -max_total_time=600
#   scripts/fuzz.sh settings_file -runs=10000000 -jobs=3 -workers=3
# Flags after the name go to libFuzzer; fuzz/<name>.options ([libfuzzer] section) gives the
# target's own defaults. New inputs collect in build-fuzz/corpus/<name> (the seeds in
# fuzz/corpus/<name> are only read) and findings in build-fuzz/findings/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh <target> [libFuzzer flags]}
shift

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$name"

flags=()
if [ -f "fuzz/$name.options" ]; then
  while IFS= read -r line; do
    flags+=("-${line%% *}=${line##* }")
  done < <(sed -n '/^\[libfuzzer\]/,/^\[/{s/^\([a-z_]*\) *= *\(.*\)$/\1 \2/p}' "fuzz/$name.options")
fi

mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
exec "build-fuzz/fuzz/fuzz_$name" "${flags[@]}" -artifact_prefix="build-fuzz/findings/$name/" "$@" \
  "build-fuzz/corpus/$name" "fuzz/corpus/$name"
