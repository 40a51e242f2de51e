#!/usr/bin/env bash
# Docket capture in the real program: a new book made through option 1, two
# dockets captured with the printer echo going into a plain file named LPT1,
# one of them examined through option 4, then the end; the book and the
# printer file are checked byte for byte. Then, without the printer, "Quit"
# at the error handler box: exit code 1, the terminal given back, the box's
# text and the call chain on standard error, the docket written all the same.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
: >"$E2E_DATA/LPT1"   # the shop's printer: here a plain file that collects it
e2e_start

e2e_wait_for "Select function"
e2e_type "1"
e2e_wait_for "Book prefix to create or check:"
e2e_type "AB"
e2e_wait_for "Are you sure?"
e2e_type "Y"
e2e_wait_for "Book prefix AB created."
e2e_keys Enter

# The menu proposes option 3 now.
e2e_wait_at 14 18 "3"
e2e_keys Enter
e2e_wait_for "****** EDIT DATA ******"
e2e_wait_for "Date (DD/MM):"
e2e_type "1503"
e2e_keys Enter
e2e_wait_at 4 0 "       Date:  15 MAR"
e2e_wait_for "Verify to printer?"
e2e_type "Y"

e2e_capture_first 00001 1250
e2e_wait_at 9 1 "AB00001      15 MAR   R   12.50    DRY"

e2e_wait_at 10 0 "Number(00001)? "
e2e_type "2"
e2e_keys Enter
e2e_wait_at 10 0 "Number(00002)?       2"
e2e_wait_at 11 0 "Code or cents: "
e2e_type "3"
e2e_keys Enter
e2e_wait_at 12 8 "Cents: "
e2e_type "500"
e2e_keys Enter
e2e_wait_at 13 1 "AB00002      15 MAR   R    5.00    CUR"

e2e_wait_at 14 0 "Number(00002)? "
e2e_type "E"
e2e_keys Enter

# The menu proposes option 5; option 4 examines docket 1.
e2e_wait_at 14 18 "5"
e2e_type "4"
e2e_wait_for "Docket number:"
e2e_type "1"
e2e_keys Enter
e2e_wait_for "Prefix: AB, Record 1"
e2e_wait_for "AB00001      15 MAR   R   12.50    DRY"
e2e_keys Enter
e2e_wait_gone "Prefix: AB, Record 1"
e2e_keys Enter

e2e_wait_at 14 18 "0"
e2e_quit_by_esc

# Two records written in place, every other byte of the book as created.
expected_book=$E2E_ROOT/expected_book
awk 'BEGIN {
  for (i = 1; i <= 32000; i++) {
    r = "00000000"
    if (i == 1) r = "07710125"
    if (i == 2) r = "07730050"
    printf "%s\r\n", r
  }
}' >"$expected_book"
cmp -s "$expected_book" "$E2E_DATA/AB00001.txt" ||
  e2e_fail "the book differs: $(cmp "$expected_book" "$E2E_DATA/AB00001.txt" 2>&1)"

# One job per docket: CR LF and the docket line, nothing else.
expected_lpt=$E2E_ROOT/expected_lpt
printf '\r\nAB00001      15 MAR   R   12.50    DRY\r\nAB00002      15 MAR   R    5.00    CUR' >"$expected_lpt"
cmp -s "$expected_lpt" "$E2E_DATA/LPT1" || e2e_fail "LPT1 holds: $(od -c "$E2E_DATA/LPT1" | head -20)"

# Without the printer the echo's open fails; "Quit" ends the program.
e2e_stop
rm "$E2E_DATA/LPT1"
e2e_start
e2e_wait_for "Select function"
e2e_type "3"
e2e_capture_open 1503 Y
e2e_capture_first 3 700
e2e_wait_for "Error TERM/2014  Create error: LPT1"
e2e_wait_for "(DOS Error 2)"
e2e_type "Q"
e2e_wait_end
e2e_expect_rc 1
e2e_expect_restored
head=$'\r\nError TERM/2014  Create error: LPT1 (DOS Error 2)\r\nCalled from OPENPRINTER('
[[ "$E2E_STDERR" == "$head"* ]] || e2e_fail "standard error: $(cat -v "$E2E_ROOT/stderr")"
[[ "$E2E_STDERR" == *$'\r\nCalled from MAIN('*')  ' ]] ||
  e2e_fail "standard error does not end with the main routine: $(cat -v "$E2E_ROOT/stderr")"
[[ "$(tail -c 3 "$E2E_ROOT/stderr")" == ")  " ]] || e2e_fail "a line end follows the call chain"
[[ "$(dd if="$E2E_DATA/AB00001.txt" bs=1 skip=20 count=8 2>/dev/null)" == "07710070" ]] ||
  e2e_fail "docket 3 was not written before the echo"
[[ ! -e "$E2E_DATA/LPT1" ]] || e2e_fail "LPT1 was created"

e2e_pass
