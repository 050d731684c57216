#!/usr/bin/env bash
# Configures and builds the project with a preset (default: "default", into build/; "asan"
# builds into build-asan/); further arguments go to the configure step, e.g.
# -DKELVO_WERROR=ON. Ninja, and ccache when present: paths below the checkout are
# hashed relative to it, so another clone or build directory reuses what was compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
