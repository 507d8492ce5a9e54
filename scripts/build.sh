#!/usr/bin/env bash
# Configures and builds everything into ./build (Ninja, ccache when present).
# Unity builds compile each module's files together, which more than halves the build on two cores;
# UNITY_BUILD=OFF builds file by file.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_UNITY_BUILD="${UNITY_BUILD:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 > /dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
