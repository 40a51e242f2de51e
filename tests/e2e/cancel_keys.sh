#!/usr/bin/env bash
# Ctrl+C (the terminal's Ctrl+Break) and Alt+C end the program at once at
# any key read: exit code 1, the terminal given back first, then the call
# chain on standard error.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

for key in C-c M-c; do
  e2e_start
  e2e_wait_for "Select function: "
  e2e_wait_cursor 14 18
  e2e_keys "$key"
  e2e_wait_end
  e2e_expect_rc 1
  [[ "$E2E_STDERR" == "Cancelled at: "* ]] || e2e_fail "$key: standard error: $E2E_STDERR"
  e2e_expect_restored
  e2e_stop
done

# Esc with a "c" typed well after it is no Alt+C: the exit question comes,
# and "c" is no button of it.
e2e_start
e2e_wait_for "Select function: "
e2e_esc
e2e_wait_for "Exit Quorvan?"
e2e_type c
e2e_type Y
e2e_expect_clean_end
e2e_pass
