#!/usr/bin/env bash
# The real program starts in a terminal of 80x24: the menu, the frame box and
# the big letters of the prefix block drawn as the right characters in the
# right colours, and both ways out of the menu end it with exit code 0 and
# the terminal as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# No settings file: no book is current.
e2e_start
e2e_wait_for "Select function: "
e2e_expect_at 1 9 "Q U O R V A N   -   Version 4.3c"
e2e_expect_at 4 18 "1 = Initialise/check file"
e2e_expect_at 11 18 "8 = Exit"
e2e_expect_at 11 62 "Data invalid"
e2e_expect_at 14 0 "Select function:  2"
e2e_expect_at 19 61 "╔════════════════╗"
e2e_expect_at 20 61 "║  Q U O R V A N ║"
e2e_expect_at 21 61 "║"
e2e_expect_at 21 78 "║"
e2e_expect_at 23 61 "╚════════════════╝"
# White on blue, bright yellow on red for the warning and the field being
# edited, blue on black for the frame.
[[ "$(e2e_colour_at 4 18)" == "37 44" ]] || e2e_fail "menu colour: $(e2e_colour_at 4 18)"
[[ "$(e2e_colour_at 11 62)" == "93 41" ]] || e2e_fail "warning colour: $(e2e_colour_at 11 62)"
[[ "$(e2e_colour_at 14 18)" == "93 41" ]] || e2e_fail "field colour: $(e2e_colour_at 14 18)"
[[ "$(e2e_colour_at 19 61)" == "34 40" ]] || e2e_fail "frame colour: $(e2e_colour_at 19 61)"
e2e_wait_cursor 14 18

# Esc asks; the box is bright white on red, its first button highlighted in
# bright white on blue, and the cursor hidden while it is up.
e2e_esc
e2e_wait_for "Exit Quorvan?"
[[ "$(e2e_colour_at 10 33)" == "97 41" ]] || e2e_fail "box colour: $(e2e_colour_at 10 33)"
no_col=$(e2e_row 12 | grep -bo "No" | head -1 | cut -d: -f1)
[[ -n "$no_col" && "$(e2e_colour_at 12 "$no_col")" == "97 44" ]] ||
  e2e_fail "highlighted button colour: $(e2e_colour_at 12 "${no_col:-0}")"
[[ "$(e2e_cursor_shown)" == 0 ]] || e2e_fail "the cursor shows over the message box"
e2e_type Y
e2e_wait_end
e2e_expect_rc 0
[[ -z "$E2E_STDERR" ]] || e2e_fail "standard error: $E2E_STDERR"
e2e_expect_restored
e2e_stop

# A remembered book: the prefix block of AB in big letters.
e2e_make_book AB
e2e_remember AB
e2e_start
e2e_wait_for "Select function: "
e2e_expect_at 4 63 "▒▒▒▒▒▒▄ ▒▒▒▒▒▄ "
e2e_expect_at 5 63 "▒▒█▀▒▒█ ▒▒█▀▒▒▄"
e2e_expect_at 6 63 "▒▒▒▒▒▒█ ▒▒▒▒▒▒█"
e2e_expect_at 7 63 "▒▒█ ▒▒█ ▒▒█▀▒▒█"
e2e_expect_at 8 63 "▒▒█ ▒▒█ ▒▒▒▒▒▒█"
e2e_expect_at 9 63 " ▀▀  ▀▀  ▀▀▀▀▀▀"
e2e_expect_at 10 63 "Book prefix: AB"
e2e_expect_at 11 63 "Nos: 1 to 32000"
e2e_expect_at 14 0 "Select function:  3"
[[ "$(e2e_colour_at 10 63)" == "97 46" ]] || e2e_fail "prefix colour: $(e2e_colour_at 10 63)"
e2e_screen | grep -qF "Data invalid" && e2e_fail "\"Data invalid\" with a current book"

# 8 ends the program without a question.
e2e_type 8
e2e_expect_clean_end
e2e_pass
