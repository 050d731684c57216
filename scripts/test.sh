#!/usr/bin/env bash
# Fresh Debian 12 machine to test results: installs what is needed, builds (a warning fails
# the build), runs every test, then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test once more under them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default -DKELVO_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/build.sh asan -DKELVO_WERROR=ON
ctest --preset asan -j "$(nproc)"
