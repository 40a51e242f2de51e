#!/usr/bin/env bash
# The print utility on the real terminal. It runs as a job of its own: the
# keys it reads reach it, and Ctrl+C and Ctrl+\ stop it alone, so that the
# program and the /bin/sh script that started it (run.sh here, a shop's
# launcher) both carry on; Ctrl+Z stops nothing for good. Once with the
# program inside its launcher's process group, once as a job of a
# job-control shell.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB

answer=$E2E_ROOT/answer
cat >"$E2E_BIN/prfile32" <<EOF
#!/bin/sh
echo "UTILITY: type a line"
read line
echo "\$line" >"$answer"
EOF
chmod +x "$E2E_BIN/prfile32"

# to_the_utility: a stock take with nothing found, its report printed; the
# utility is then waiting for a line.
to_the_utility() {
  e2e_type 7
  e2e_wait_at 5 0 "Number(00000)? "
  e2e_type E
  e2e_keys Enter
  e2e_wait_at 3 0 "Report from docket number:"
  e2e_type 1
  e2e_keys Enter
  e2e_type 3
  e2e_keys Enter
  e2e_wait_at 4 0 "and from (or press Enter):"
  e2e_keys Enter
  e2e_wait_at 11 0 "Print this list? "
  e2e_type Y
  e2e_wait_for "Header for report"
  e2e_keys Enter
  e2e_wait_for "UTILITY: type a line"
}

# back_at_the_menu: the program has the terminal again and takes keys.
back_at_the_menu() {
  e2e_wait_for "Select function:  7"
  e2e_wait_gone "UTILITY: type a line"
}

for launcher in "" "sh -m -c '\"\$0\"'"; do
  E2E_LAUNCHER=$launcher
  e2e_start
  e2e_wait_for "Select function:  3"

  for key in C-c 'C-\'; do
    rm -f "$answer"
    to_the_utility
    e2e_keys "$key"
    back_at_the_menu
    [[ ! -e "$answer" ]] || e2e_fail "launcher '$launcher': $key did not stop the utility"
  done

  # The utility has the terminal: it reads what is typed.
  rm -f "$answer"
  to_the_utility
  e2e_type "typed line"
  e2e_keys Enter
  back_at_the_menu
  [[ "$(cat "$answer" 2>/dev/null)" == "typed line" ]] || e2e_fail "launcher '$launcher': the utility read no line"

  # Ctrl+Z stops the utility for a moment only: it still reads its line.
  rm -f "$answer"
  to_the_utility
  e2e_keys C-z
  e2e_type "after stop"
  e2e_keys Enter
  back_at_the_menu
  [[ "$(cat "$answer" 2>/dev/null)" == "after stop" ]] || e2e_fail "launcher '$launcher': the utility did not go on after Ctrl+Z"

  e2e_type 8
  e2e_expect_clean_end
  e2e_stop
done
e2e_pass
