#!/usr/bin/env bash
# Installs what is missing, builds, starts a local Firebird server when none runs, makes the demo
# database once, writes the station settings beside the program and starts it. Each step says what
# it does and how long it took: the first run builds the whole program and makes the database.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"

STEPS=6
step_number=0
step_started=$SECONDS
# step <text>: closes the step before (with its time) and announces the next.
step() {
  if [ "$step_number" -gt 0 ]; then
    echo "    done in $((SECONDS - step_started)) s"
  fi
  step_number=$((step_number + 1))
  step_started=$SECONDS
  echo "==> [$step_number/$STEPS] $1"
}

step "Checking the Debian packages the program needs (installs the missing ones)"
bash scripts/install-deps.sh

step "Building the program (the first build takes minutes; later ones only rebuild what changed)"
bash scripts/build.sh

step "Making sure a Firebird server answers on 127.0.0.1"
source scripts/start-firebird.sh

BUILD_DIR="${BUILD_DIR:-build}"
PROGRAM_DIR="$ROOT/$BUILD_DIR/app/oficinex"
DB_TOOL="$ROOT/$BUILD_DIR/app/oficinex-db/oficinex-db"
DEMO_DIR="$ROOT/demo"
DEMO_DB="$DEMO_DIR/oficinex.fdb"
mkdir -p "$DEMO_DIR"

if [ ! -f "$DEMO_DB" ]; then
  step "Making the demo database $DEMO_DB from db/schema and db/demo (once; about two minutes)"
  "$DB_TOOL" create "$DEMO_DB" --demo
else
  step "The demo database is there already: $DEMO_DB (delete it to make it anew)"
fi

step "Writing the station settings beside the program ($PROGRAM_DIR)"
SERVER=""
if [ -n "${OFICINEX_TEST_SERVER_USER:-}" ]; then
  # The server runs as its own user: it must reach the demo file.
  chown firebird:firebird "$DEMO_DIR" "$DEMO_DB" 2>/dev/null || true
  SERVER="localhost"
  printf '%s\n' "$OFICINEX_TEST_SERVER_PASSWORD" \
    | "$DB_TOOL" login "$PROGRAM_DIR" --user "$OFICINEX_TEST_SERVER_USER" >/dev/null
else
  # No server: the embedded engine opens the file and checks no password.
  printf '\n' | "$DB_TOOL" login "$PROGRAM_DIR" --user SYSDBA >/dev/null
fi

if [ ! -f "$PROGRAM_DIR/vd_config.ini" ]; then
  # The demo station has no bar-code reader: the clerk types the products' codes.
  printf '[Data Location]\r\nservername=%s\r\nvendaria=%s\r\n[Dispositivos]\r\nUsarCodBarras=0\r\n' \
    "$SERVER" "$DEMO_DB" > "$PROGRAM_DIR/vd_config.ini"
fi

step "Starting the program: log on as user 1 (SUPERVISOR), password 1234"
cd "$PROGRAM_DIR"
exec ./oficinex "$@"
