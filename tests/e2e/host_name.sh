#!/usr/bin/env bash
# The settings file is named after the computer name, which the system takes
# as any bytes. On a computer named "../qvx" or ".hid" the book chosen with
# option 2 is kept in a file in the data folder ("_._qvx.cfg", "_hid.cfg")
# and found again at the next start. The computer name is set in a UTS
# namespace of the program's own.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unshare -u true 2>/dev/null || e2e_skip "cannot make a UTS namespace here"
e2e_make_book AB

cat >"$E2E_BIN/as_host" <<'EOF'
#!/bin/sh
printf %s "$1" >/proc/sys/kernel/hostname || exit 98
shift
exec "$@"
EOF
chmod +x "$E2E_BIN/as_host"

for case in "../qvx:_._qvx.cfg:$E2E_ROOT/qvx.cfg" ".hid:_hid.cfg:$E2E_DATA/.hid.cfg"; do
  IFS=: read -r host file outside <<<"$case"
  E2E_LAUNCHER="unshare -u $E2E_BIN/as_host $host"

  e2e_start
  e2e_wait_for "Select function:  2"
  e2e_keys Enter
  e2e_wait_for "Book prefix: "
  e2e_type AB
  e2e_wait_for "Select function:  3"
  e2e_type 8
  e2e_wait_end
  e2e_expect_rc 0
  e2e_stop
  [[ "$(cat -v "$E2E_DATA/$file" 2>/dev/null)" == "AB^Z" ]] || e2e_fail "host $host: $file not written"
  [[ ! -e "$outside" ]] || e2e_fail "host $host: $outside written"

  e2e_start
  e2e_wait_for "Select function:  3"
  e2e_expect_at 10 63 "Book prefix: AB"
  e2e_type 8
  e2e_wait_end
  e2e_expect_rc 0
  e2e_stop
done
e2e_pass
