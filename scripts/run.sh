#!/usr/bin/env bash
# Fresh Debian 12 machine to running tool: installs what is needed, builds, starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/app/kelvo-tool "$@"
