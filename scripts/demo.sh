#!/usr/bin/env bash
# Installs what is missing, builds, starts a local Firebird server when none runs, makes the demo
# database once, writes the station settings beside the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
bash scripts/install-deps.sh
bash scripts/build.sh
source scripts/start-firebird.sh

BUILD_DIR="${BUILD_DIR:-build}"
PROGRAM_DIR="$ROOT/$BUILD_DIR/app/oficinex"
DEMO_DIR="$ROOT/demo"
DEMO_DB="$DEMO_DIR/oficinex.fdb"
mkdir -p "$DEMO_DIR"

if [ ! -f "$DEMO_DB" ]; then
  "$ROOT/$BUILD_DIR/app/oficinex-db/oficinex-db" create "$DEMO_DB" --demo
fi

SERVER=""
if [ -n "${OFICINEX_TEST_SERVER_USER:-}" ]; then
  # The server runs as its own user: it must reach the demo file.
  chown firebird:firebird "$DEMO_DIR" "$DEMO_DB" 2>/dev/null || true
  SERVER="localhost"
  printf '%s\n' "$OFICINEX_TEST_SERVER_PASSWORD" \
    | "$ROOT/$BUILD_DIR/app/oficinex-db/oficinex-db" login "$PROGRAM_DIR" --user "$OFICINEX_TEST_SERVER_USER" >/dev/null
else
  # No server: the embedded engine opens the file and checks no password.
  printf '\n' | "$ROOT/$BUILD_DIR/app/oficinex-db/oficinex-db" login "$PROGRAM_DIR" --user SYSDBA >/dev/null
fi

if [ ! -f "$PROGRAM_DIR/vd_config.ini" ]; then
  # The demo station has no bar-code reader: the clerk types the products' codes.
  printf '[Data Location]\r\nservername=%s\r\nvendaria=%s\r\n[Dispositivos]\r\nUsarCodBarras=0\r\n' \
    "$SERVER" "$DEMO_DB" > "$PROGRAM_DIR/vd_config.ini"
fi

cd "$PROGRAM_DIR"
exec ./oficinex "$@"
