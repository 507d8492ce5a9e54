#!/usr/bin/env bash
# Configures and builds everything into ./build (Ninja, ccache when present).
# The build is optimised without debug information: parsing Qt's headers is most of the compile time
# and debug information adds a fifth to it, and more to every link. A build to debug in:
#   BUILD_TYPE=RelWithDebInfo BUILD_DIR=build-debug bash scripts/build.sh
# Unity builds compile each module's files together, which more than halves the build on two cores;
# UNITY_BUILD=OFF builds file by file.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD="${UNITY_BUILD:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 > /dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
