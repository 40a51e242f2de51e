#!/usr/bin/env bash
# Two counters on one folder and one book, as the shop runs them: counter B
# checks the book and waits at its summary while counter A captures a
# docket into that book. "Yes" on B must not put back the copy made before
# the docket: B says that the book changed and keeps both files. The second
# check then takes the docket into the repaired book.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
# Record 4 holds a letter; the book keeps its 320000 bytes, so counter A
# can use it.
awk 'BEGIN { for (i = 1; i <= 32000; i++) printf "%s\r\n", (i == 4 ? "123X5678" : "00000000") }' \
  >"$E2E_DATA/AB00001.txt"
e2e_remember AB
e2e_start   # counter A, in the session "e2e"

# Counter B: the same program in a second session of the same tmux server.
_e2e_tmux new-session -d -x 80 -y 24 -s b \
  "env -i PATH='$E2E_BIN:/usr/local/bin:/usr/bin:/bin' HOME='$E2E_ROOT' LANG=C.UTF-8 \
   LC_ALL=C.UTF-8 TERM=$E2E_TERM ASAN_OPTIONS='${ASAN_OPTIONS:-}' \
   sh -c 'cd \"$E2E_DATA\" && \"$E2E_PROGRAM\" 2>\"$E2E_ROOT/stderr_b\"; sleep 3600'"
b_screen() { _e2e_tmux capture-pane -p -N -t b; }
b_has() { b_screen | grep -qF -- "$1"; }
b_wait_for() {
  local deadline=$(($(_e2e_now_ms) + E2E_TIMEOUT * 1000))
  until b_has "$1"; do
    if (($(_e2e_now_ms) > deadline)); then
      echo "----- counter B -----" >&2
      b_screen | cat -n >&2
      e2e_fail "timed out waiting for \"$1\" on counter B"
    fi
    sleep 0.05
  done
}
b_type() { _e2e_tmux send-keys -t b -l -- "$1"; }
b_keys() { _e2e_tmux send-keys -t b "$@"; }
record() { dd if="$E2E_DATA/AB00001.txt" bs=10 skip=$(($1 - 1)) count=1 2>/dev/null | head -c 8; }

# B checks the book and stops at the summary.
b_check() {
  b_wait_for "Select function"
  b_type "1"
  b_wait_for "Book prefix to create or check:"
  b_type "AB"
  b_wait_for "already exists."
  b_type "Y"
  b_wait_for "Docket number:    4 was corrupted."
  b_keys Enter
  b_wait_for "Use repaired file?"
}
b_check

# A captures docket 9 meanwhile.
e2e_wait_for "Select function:  3"
e2e_keys Enter
e2e_capture_open 1503 N
e2e_capture_first 9 1250
e2e_wait_at 9 1 "AB00009      15 MAR   R   12.50    DRY"
[[ "$(record 9)" == "07710125" ]] || e2e_fail "docket 9 not in the book: $(record 9)"

# B's "Yes" is refused; the book keeps docket 9 and the copy stays.
b_type "Y"
b_wait_for "ERROR: AB00001.txt changed during the check."
b_wait_for "It must be checked again."
[[ "$(record 9)" == "07710125" ]] || e2e_fail "docket 9 lost from the book: $(record 9)"
[[ "$(record 4)" == "123X5678" ]] || e2e_fail "the book was replaced: record 4 reads $(record 4)"
[[ -f "$E2E_DATA/AB00002.txt" ]] || e2e_fail "the repaired copy is gone"
[[ -z "$(find "$E2E_DATA" -name 'AB[0-9]*.txt' ! -name AB00001.txt ! -name AB00002.txt)" ]] ||
  e2e_fail "a backup was made: $(ls "$E2E_DATA")"
b_keys Enter

# Checked again, the book is mended with docket 9 in it.
b_check
b_type "Y"
b_wait_for "Repair complete.  Old file saved as AB"
[[ "$(record 9)" == "07710125" ]] || e2e_fail "docket 9 lost by the repair: $(record 9)"
[[ "$(record 4)" == "12315678" ]] || e2e_fail "record 4 not mended: $(record 4)"
[[ "$(stat -c %s "$E2E_DATA/AB00001.txt")" == 320000 ]] || e2e_fail "the book is not 320000 bytes"

e2e_pass
