#!/usr/bin/env bash
# Installs what is missing, builds, starts a local Firebird server when none runs, runs every test
# on every core, and lists the ten slowest test programs last (a program over two minutes on two
# cores is to be split or sharded: SHARDS of oficinex_tests, cmake/Oficinex.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
source scripts/start-firebird.sh
BUILD_DIR="${BUILD_DIR:-build}"
log="$BUILD_DIR/Testing/test-run.log"
mkdir -p "$(dirname "$log")"
status=0
# pipefail: the status is ctest's.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || status=$?
echo
echo "The ten slowest test programs:"
sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$log" | sort -rn | head -n 10 \
  | awk '{ printf "  %7.1f s  %s\n", $1, $2 }'
# ctest's own summary closes the output, as a reader of the run expects.
echo
grep -E '^[0-9]+% tests passed|^Total Test time' "$log" || true
exit "$status"
