#!/usr/bin/env bash
# Editing a real entry field with the terminal's keys: the capture date
# "Date (DD/MM): " at (4,0), picture "99/99", field at (4,15), confirm mode
# on. Typing overwrites and skips the "/", arrows, Home and End move,
# Backspace and Del delete, Ins inserts and shows "Ins" at (0,60), and Esc
# puts back the date shown at the start and leaves the option.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB
today=$(date +%d/%m)
m2=${today:4:1}

e2e_start
e2e_wait_for "Select function:  3"
e2e_keys Enter
e2e_wait_at 4 0 "Date (DD/MM):  $today"
e2e_wait_cursor 4 15
[[ "$(e2e_colour_at 4 15)" == "93 41" ]] || e2e_fail "field colour: $(e2e_colour_at 4 15)"

e2e_type 03
e2e_wait_at 4 15 "03/"
e2e_wait_cursor 4 18          # the fixed "/" is skipped
e2e_type 1
e2e_wait_at 4 15 "03/1$m2"
e2e_wait_cursor 4 19          # confirm mode: no leaving before Enter
e2e_keys Left Left
e2e_wait_cursor 4 16
e2e_keys BSpace               # deletes the 0; the rest moves up over the "/"
e2e_wait_at 4 15 "31/$m2 "
e2e_wait_cursor 4 15
e2e_keys IC
e2e_wait_at 0 60 "Ins"
e2e_type 2                    # inserting: the rest moves right
e2e_wait_at 4 15 "23/1$m2"
e2e_wait_cursor 4 16
e2e_keys DC                   # deletes the 3 under the cursor
e2e_wait_at 4 15 "21/$m2 "
e2e_keys IC
e2e_wait_at 0 60 "   "
e2e_keys End
e2e_wait_cursor 4 19          # behind the last character that is not blank
e2e_keys Home Right
e2e_wait_cursor 4 16

# Esc: the date shown at the start comes back and the menu proposes 3 again.
e2e_esc
e2e_wait_for "Select function:  3"
e2e_keys Enter
e2e_wait_at 4 0 "Date (DD/MM):  $today"
e2e_esc
e2e_wait_for "Select function:  3"
e2e_type 8
e2e_expect_clean_end
e2e_pass
