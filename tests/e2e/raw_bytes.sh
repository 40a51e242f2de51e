#!/usr/bin/env bash
# Bytes that are no key, and keys that come in while the program reads
# none. A byte that is no UTF-8 (an accented key of a terminal set to
# another character set, line noise) and a character outside the code page
# are dropped, and the keys behind them work at once. Esc and a "c" typed
# 120 ms after it during a tone are Esc and "c", not Alt+C: the time between
# them is taken when they arrive.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB

e2e_start
e2e_wait_for "Select function:  3"
e2e_type 4
e2e_wait_for "Docket number:"
e2e_bytes e9                      # e acute in Latin-1: no UTF-8
e2e_type 7
e2e_keys Enter
e2e_wait_for "Record:    7 - not captured."
e2e_keys Enter
e2e_wait_gone "not captured"
e2e_bytes e2 82 ac 38 c3          # the euro sign, 8, and half a character
e2e_keys Enter
e2e_wait_for "Record:    8 - not captured."
e2e_keys Enter
e2e_wait_gone "not captured"
e2e_bytes e9
e2e_keys C-c                      # the cancel key still ends the program
e2e_wait_end
e2e_expect_rc 1
[[ "$E2E_STDERR" == "Cancelled at: "* ]] || e2e_fail "standard error: $E2E_STDERR"
e2e_expect_restored
e2e_stop

# Without a book, option 4 sounds a tone of 5 ticks (about 275 ms) and then
# shows "Data invalid.". Esc goes in at once, during the tone, and "c" 120 ms
# later, during it too: the box takes the Esc, the menu field the "c" (no
# digit, so nothing), and the program goes on.
rm -f "$E2E_DATA"/*.cfg
e2e_start
e2e_wait_for "Select function:  2"
e2e_type 4
e2e_esc
sleep 0.12                        # the gap between the two keys is the test
e2e_type c
e2e_wait_for "Select function:  2"
e2e_esc
e2e_wait_for "Exit Quorvan?"
[[ ! -f "$E2E_ROOT/rc" ]] || e2e_fail "the program ended: $(cat "$E2E_ROOT/stderr")"
e2e_type Y
e2e_expect_clean_end
e2e_pass
