#!/usr/bin/env bash
# Esc typed a moment before a key poll of a scan ends the scan after that
# docket, on the real terminal: a key and Esc arrive together at a list
# pause of the sales analysis; the key goes on with the list, and the poll
# of the next docket takes the Esc, which only a short wait tells from the
# start of an Alt key.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
# Dockets 1 to 100 captured on 1 January, type 1, R 12.50; the rest not.
awk 'BEGIN { for (i = 1; i <= 32000; i++) printf "%s\r\n", (i <= 100 ? "00110125" : "00000000") }' \
  >"$E2E_DATA/AB00001.txt"
e2e_remember AB

e2e_start
e2e_wait_for "Select function:  3"
e2e_type 5
e2e_wait_at 1 4 "****** Sales Report & Analysis ******"
e2e_keys Enter Enter Enter Enter
e2e_type YN
e2e_wait_at 23 0 "paused - press any key or Escape "
e2e_expect_at 22 0 "AB00021       1 JAN   R   12.50    DRY"
# "x" and Esc in one write, as a quick typist gives them.
e2e_bytes 78 1b
e2e_wait_for "end of list (interrupted)"
e2e_wait_for "AB00022       1 JAN   R   12.50    DRY"
if e2e_screen | grep -q "AB00023"; then e2e_fail "the scan went on past docket 22"; fi
e2e_type x
e2e_wait_for " Dockets AB00001 to AB00022"
e2e_wait_for " Drycleaning           22       275.00"
e2e_pass
