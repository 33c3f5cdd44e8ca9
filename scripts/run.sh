#!/usr/bin/env bash
# Starts the program from a build folder. Filled in as the program grows.
set -euo pipefail
build=${1:-build/release}
echo "Nothing to run yet in $build."
