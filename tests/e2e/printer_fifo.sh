#!/usr/bin/env bash
# LPT1 as a FIFO to a print spooler. While nobody reads it (the spooler is
# not running), the printer echo of a docket must not freeze the program:
# the error handler box comes with the system's error number, and "Retry"
# prints the docket once a reader is there.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB
mkfifo "$E2E_DATA/LPT1"
e2e_start

e2e_wait_for "Select function:  3"
e2e_keys Enter
e2e_capture_open 1503 Y
e2e_capture_first 1 1250

e2e_wait_for "Error TERM/2014  Create error: LPT1"
e2e_wait_for "(DOS Error 6)"
[[ "$(dd if="$E2E_DATA/AB00001.txt" bs=1 count=8 2>/dev/null)" == "07710125" ]] ||
  e2e_fail "the docket was not written before the echo"

# The spooler starts. It holds the FIFO open for writing too, so its open
# does not wait and it never sees an end: the test stops it.
printed=$E2E_ROOT/printed
(
  exec 3<>"$E2E_DATA/LPT1"
  : >"$E2E_ROOT/reading"
  exec cat <&3 >"$printed"
) &
spooler=$!
trap 'kill "$spooler" 2>/dev/null || true; _e2e_cleanup' EXIT
_e2e_reading() { [[ -e "$E2E_ROOT/reading" ]]; }
_e2e_poll "the spooler to read" _e2e_reading

e2e_type "R"
e2e_wait_at 9 1 "AB00001      15 MAR   R   12.50    DRY"
expected=$'\r\nAB00001      15 MAR   R   12.50    DRY'
_printed_all() { [[ "$(cat "$printed")" == "$expected" ]]; }
_e2e_poll "the docket line on the printer" _printed_all

e2e_wait_at 10 0 "Number(00001)? "
e2e_type "E"
e2e_keys Enter
e2e_wait_for "Select function:  5"
e2e_type 8
e2e_expect_clean_end
e2e_pass
