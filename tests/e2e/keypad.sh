#!/usr/bin/env bash
# The numeric keypad types what is printed on it, whichever mode the
# terminal keeps it in: in keypad mode it sends Esc O p ... Esc O y for 0 to
# 9, Esc O M for Enter and Esc O k, m, j, o, n for + - * / and ".", and none
# of these is an Esc. Each terminal type the program accepts, and the menu
# field as well as an entry field.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB

# keypad KEYS...: the keypad-mode bytes of each key given (0-9, Enter, + - * / .).
keypad() {
  local key hex=()
  for key in "$@"; do
    case $key in
      [0-9]) hex+=(1b 4f "$(printf '%x' $((0x70 + key)))") ;;
      Enter) hex+=(1b 4f 4d) ;;
      +) hex+=(1b 4f 6b) ;;
      -) hex+=(1b 4f 6d) ;;
      '*') hex+=(1b 4f 6a) ;;
      /) hex+=(1b 4f 6f) ;;
      .) hex+=(1b 4f 6e) ;;
    esac
  done
  e2e_bytes "${hex[@]}"
}

for term in screen-256color xterm-256color xterm vt100 linux; do
  E2E_TERM=$term
  e2e_start
  e2e_wait_for "Select function:  3"
  keypad 4                               # the menu takes option 4
  e2e_wait_for "Docket number:"
  keypad 1 2 Enter                       # a docket number and Enter
  e2e_wait_for "Record:   12 - not captured."
  keypad Enter
  e2e_wait_gone "not captured"
  keypad 4 0 0 0 0 Enter                 # above 32000: asked again
  e2e_wait_at 16 21 "     0"
  keypad 7 Enter
  e2e_wait_for "Record:    7 - not captured."
  keypad Enter
  e2e_wait_gone "not captured"
  keypad - 1 Enter                       # a negative number leaves the option
  e2e_wait_for "Select function:  0"
  # The keys of the keypad in numeric mode are plain characters.
  e2e_keys KP4
  e2e_wait_for "Docket number:"
  e2e_keys KP9 KPEnter
  e2e_wait_for "Record:    9 - not captured."
  e2e_keys KPEnter
  e2e_wait_gone "not captured"
  e2e_keys KP0 KPEnter
  e2e_wait_for "Select function:  0"
  e2e_quit_by_esc
  e2e_stop
done
e2e_pass
