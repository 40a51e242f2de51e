#!/usr/bin/env bash
# A terminal smaller than 80x24 would clip the screen, and the prompts on
# its bottom rows would be typed blind: while it is too small a notice
# stands in place of the screen and no key is acted on; once it is large
# enough the whole screen comes back and the keys typed meanwhile are taken.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB

e2e_start
e2e_wait_for "Select function:  3"
e2e_resize 60 20
e2e_wait_for "The terminal is too small."
e2e_wait_for "Now: 60 columns, 20 rows."
e2e_type 4                         # taken only once the screen is back
e2e_type 1
e2e_keys Enter
e2e_resize 100 22                  # wide enough, still too low
e2e_wait_for "Now: 100 columns, 22 rows."
e2e_expect_at 0 0 "The terminal is too small."
e2e_resize 80 24
e2e_wait_for "Record:    1 - not captured."
e2e_expect_at 1 9 "Q U O R V A N"
e2e_expect_at 19 61 "╔════════════════╗"
e2e_keys Enter
e2e_wait_gone "not captured"
e2e_wait_at 16 5 "Docket number:"
e2e_resize 90 30                   # larger: the screen stands at the top left
e2e_wait_at 16 5 "Docket number:"
e2e_expect_at 1 9 "Q U O R V A N"
e2e_keys Enter
e2e_wait_for "Select function:  0"
e2e_quit_by_esc
e2e_stop

# Started on a terminal that is too small: the notice first. Not even the
# cancel key acts while it stands; it waits, and ends the program once the
# terminal is large enough.
E2E_COLS=79 E2E_ROWS=24
e2e_start
e2e_wait_for "Now: 79 columns, 24 rows."
e2e_keys C-c
e2e_resize 70 22
e2e_wait_for "Now: 70 columns, 22 rows."
[[ ! -f "$E2E_ROOT/rc" ]] || e2e_fail "a key was acted on while the terminal was too small"
e2e_resize 80 24
e2e_wait_end
e2e_expect_rc 1
[[ "$E2E_STDERR" == "Cancelled at: "* ]] || e2e_fail "standard error: $E2E_STDERR"
e2e_expect_restored
e2e_pass
