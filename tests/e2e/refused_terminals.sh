#!/usr/bin/env bash
# Terminals that cannot show the screen are refused before anything is
# drawn, with a clear message on standard error and exit code 1: a terminal
# type that curses does not know, one that cannot address the cursor, and a
# locale whose character set is not UTF-8. The C and POSIX locales are taken
# to mean a UTF-8 terminal, as before.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# refused WHAT MESSAGE: the program ended at once with MESSAGE, drawing nothing.
refused() {
  e2e_start
  e2e_wait_end
  e2e_expect_rc 1
  [[ "$E2E_STDERR" == "$2" ]] || e2e_fail "$1: standard error: $E2E_STDERR"
  e2e_expect_restored
  ! _e2e_has "Q U O R V A N" || e2e_fail "$1: the screen was drawn"
  e2e_stop
}

E2E_TERM=nosuchterminal
refused "unknown TERM" "quorvan: cannot use the terminal (TERM=nosuchterminal)"
E2E_TERM=dumb
refused "TERM=dumb" "quorvan: cannot use the terminal (TERM=dumb)"
E2E_TERM=screen-256color

# A Latin-1 locale, made for the test where the system has the sources.
locales=$E2E_ROOT/locales
mkdir -p "$locales"
if localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
  E2E_LOCALE=en_US.ISO-8859-1 E2E_EXTRA_ENV="LOCPATH=$locales"
  refused "Latin-1 locale" \
    "quorvan: the character set of the locale (ISO-8859-1) cannot show the screen; use a UTF-8 locale"
else
  echo "note: no Latin-1 locale could be made here; that case is not run" >&2
fi

for locale in C POSIX; do
  E2E_LOCALE=$locale E2E_EXTRA_ENV=""
  e2e_start
  e2e_wait_for "Select function:  2"
  e2e_expect_at 19 61 "╔════════════════╗"
  e2e_keys C-c
  e2e_wait_end
  e2e_expect_rc 1
  e2e_expect_restored
  e2e_stop
done
e2e_pass
