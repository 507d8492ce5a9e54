#!/usr/bin/env bash
# Sourced by scripts/test.sh: makes sure a Firebird server answers on 127.0.0.1:3050 (starting Debian's
# server in the background when nothing listens there) and exports its login for the tests as
# OFICINEX_TEST_SERVER_USER and OFICINEX_TEST_SERVER_PASSWORD. The password is never printed.

# A value of the package's login file, without the shell quotes around it.
fb_login_value() {
  sed -n "s/^$1=//p" "$2" | head -n 1 | sed -e 's/^"\(.*\)"$/\1/' -e "s/^'\(.*\)'\$/\1/"
}

fb_port_open() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

# The package writes SYSDBA's password into its file; a fresh container may not have put it into the
# security database too. Before the server starts, the embedded engine makes the two agree.
fb_sync_sysdba_password() {
  local login_file=/etc/firebird/3.0/SYSDBA.password
  local security_db=/var/lib/firebird/3.0/system/security3.fdb
  [ -r "$login_file" ] && [ -f "$security_db" ] && command -v isql-fb >/dev/null || return 0
  local password
  password="$(fb_login_value ISC_PASSWORD "$login_file")"
  [ -n "$password" ] || return 0
  case "$password" in *"'"*) return 0 ;; esac
  printf "alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" \
    | isql-fb -q -user SYSDBA "$security_db" >/dev/null 2>&1 || true
}

fb_start_server() {
  local guard=/usr/sbin/fbguard run_dir=/run/firebird3.0
  if [ ! -x "$guard" ]; then
    echo "start-firebird: $guard not installed; server tests will be skipped" >&2
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "start-firebird: no server on 127.0.0.1:3050 and not root to start one; server tests will be skipped" >&2
    return 0
  fi
  fb_sync_sysdba_password
  mkdir -p "$run_dir" && chown firebird:firebird "$run_dir"
  # The server keeps its lock files apart from those of the embedded engine the tests run as root.
  mkdir -p "$run_dir/lock" && chown firebird:firebird "$run_dir/lock"
  runuser -u firebird -- env FIREBIRD_LOCK="$run_dir/lock" \
    "$guard" -daemon -forever -pidfile "$run_dir/firebird.pid" >/dev/null 2>&1 || true
  local tries=0
  until fb_port_open; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
      echo "start-firebird: the server did not start; server tests will be skipped" >&2
      return 0
    fi
    sleep 0.1
  done
  echo "start-firebird: Firebird server started on 127.0.0.1:3050" >&2
}

if ! fb_port_open; then
  fb_start_server
fi

fb_login_file=/etc/firebird/3.0/SYSDBA.password
if fb_port_open && [ -z "${OFICINEX_TEST_SERVER_USER:-}" ] && [ -r "$fb_login_file" ]; then
  OFICINEX_TEST_SERVER_USER="$(fb_login_value ISC_USER "$fb_login_file")"
  OFICINEX_TEST_SERVER_PASSWORD="$(fb_login_value ISC_PASSWORD "$fb_login_file")"
  export OFICINEX_TEST_SERVER_USER OFICINEX_TEST_SERVER_PASSWORD
fi
unset fb_login_file
