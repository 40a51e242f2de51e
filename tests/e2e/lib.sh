# Runs of the real program in tmux, for the e2e scripts. Source it, then:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                 # $1: the program; makes the data folder $E2E_DATA
#   e2e_make_book AB              # AB00001.txt, 32000 empty records
#   e2e_remember AB               # the settings file of this host names book AB
#   e2e_start                     # the program in tmux, 80x24, in $E2E_DATA
#   E2E_LAUNCHER="cmd args"       # before e2e_start: run.sh starts the program
#                                 # as `cmd args PROGRAM` (a shop's launcher)
#   e2e_wait_for "Select function"        # anywhere on the screen
#   e2e_wait_at 14 18 "3"                 # at (row,col), both counted from 0
#   e2e_expect_at 11 62 "Data invalid"    # at (row,col) now
#   e2e_colour_at 11 62           # prints the cell's SGR colours: "93 41"
#   e2e_cursor; e2e_cursor_shown  # "row col"; 1 when the cursor is visible
#   e2e_type "7"                  # literal text, one key per character
#   e2e_keys Enter Up BSpace IC DC Home End PPage NPage BTab C-c M-c
#   e2e_esc                       # a lone Esc, on its own
#   e2e_bytes 1b 4f 71            # raw bytes, in hexadecimal, as one burst
#   e2e_resize 60 20              # the terminal becomes 60 columns by 20 rows
#   e2e_wait_end                  # the program has ended: $E2E_RC, $E2E_STDERR
#   e2e_expect_rc 0
#   e2e_expect_restored           # tty modes, screen and cursor as before
#   e2e_stop                      # ends the session; e2e_start may run it again
#   e2e_pass
#
# Waits poll the screen until the text is there or E2E_TIMEOUT seconds (10
# unless set) have passed; a failure prints the whole screen and ends the
# script with status 1. The tmux server has its own socket and is killed on
# every way out, with the temporary folder. Put helper commands the program
# should find on its PATH (a prfile32, say) into $E2E_BIN.
#
# The environment of the program is pinned: LANG and LC_ALL C.UTF-8, TERM
# screen-256color, HOME the temporary folder, PATH $E2E_BIN and the system's.
# A script may change, before e2e_start: E2E_TERM, E2E_LOCALE (for LANG and
# LC_ALL), E2E_COLS and E2E_ROWS (80 and 24), and E2E_EXTRA_ENV (more
# VAR=value words for the program's environment).

set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8  # so that ${line:col:len} counts characters

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_TERM=screen-256color
E2E_LOCALE=C.UTF-8
E2E_COLS=80
E2E_ROWS=24
E2E_EXTRA_ENV=""
E2E_ROOT=""
E2E_DATA=""
E2E_BIN=""
E2E_PROGRAM=""
E2E_SOCKET=""
E2E_RC=""
E2E_STDERR=""
E2E_LAUNCHER=""

_e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

_e2e_cleanup() {
  if [[ -n "$E2E_SOCKET" ]]; then tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true; fi
  if [[ -n "$E2E_ROOT" && -d "$E2E_ROOT" ]]; then rm -rf "$E2E_ROOT"; fi
}

# e2e_init PROGRAM: a fresh temporary folder with the data folder in it.
e2e_init() {
  [[ $# -ge 1 && -x "$1" ]] || { echo "e2e: no program given (got '${1:-}')" >&2; exit 1; }
  command -v tmux >/dev/null || { echo "e2e: tmux is missing" >&2; exit 1; }
  E2E_PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/qv-e2e.XXXXXX")
  E2E_DATA=$E2E_ROOT/data
  E2E_BIN=$E2E_ROOT/bin
  mkdir -p "$E2E_DATA" "$E2E_BIN"
  E2E_SOCKET=qv-e2e-$$-$RANDOM
  trap _e2e_cleanup EXIT
}

# e2e_host_settings_name: the settings file the program uses on this host:
# the host name cut before an "@" after its first character, its first 8
# characters, trailing blanks removed, "user" when blank, then ".cfg".
e2e_host_settings_name() {
  local name
  name=$(uname -n)
  name=${name:0:15}
  local at=${name:1}
  if [[ "$at" == *@* ]]; then name=${name:0:1}${at%%@*}; fi
  if [[ -z "${name//[[:space:]]/}" ]]; then name=user; fi
  name=${name:0:8}
  name=${name%"${name##*[! ]}"}
  printf '%s.cfg' "$name"
}

# e2e_make_book PREFIX: a new book of 32000 empty records in the data folder.
e2e_make_book() {
  local file=$E2E_DATA/$1"00001.txt"
  awk 'BEGIN { for (i = 0; i < 32000; i++) printf "00000000\r\n" }' >"$file"
}

# e2e_remember PREFIX: the settings file names PREFIX as the current book.
e2e_remember() {
  printf '%s\032' "$1" >"$E2E_DATA/$(e2e_host_settings_name)"
}

# e2e_start: the program in a detached tmux session of 80x24.
e2e_start() {
  cat >"$E2E_ROOT/tmux.conf" <<'EOF'
set -g status off
set -g remain-on-exit on
EOF
  # The program runs under sh, which keeps the tty modes from before and
  # after it, its exit code and its standard error; then the pane waits.
  cat >"$E2E_ROOT/run.sh" <<EOF
cd "$E2E_DATA" || exit 99
stty -g >"$E2E_ROOT/tty_before"
$E2E_LAUNCHER "$E2E_PROGRAM" 2>"$E2E_ROOT/stderr"
echo \$? >"$E2E_ROOT/rc.tmp"
stty -g >"$E2E_ROOT/tty_after"
mv "$E2E_ROOT/rc.tmp" "$E2E_ROOT/rc"
printf 'E2E: program ended\n'
exec sleep 3600
EOF
  env -i PATH="$PATH" LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color \
    tmux -u -L "$E2E_SOCKET" -f "$E2E_ROOT/tmux.conf" new-session -d \
    -x "$E2E_COLS" -y "$E2E_ROWS" -s e2e \
    "env -i PATH='$E2E_BIN:/usr/local/bin:/usr/bin:/bin' HOME='$E2E_ROOT' LANG=$E2E_LOCALE \
     LC_ALL=$E2E_LOCALE TERM=$E2E_TERM ASAN_OPTIONS='${ASAN_OPTIONS:-}' $E2E_EXTRA_ENV \
     sh '$E2E_ROOT/run.sh'"
}

# e2e_screen: the whole screen, 24 rows, trailing blanks kept.
e2e_screen() { _e2e_tmux capture-pane -p -N -t e2e; }

# e2e_fail MESSAGE: says what went wrong, shows the screen, ends the script.
e2e_fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  e2e_screen 2>&1 | cat -n >&2 || echo "(no screen)" >&2
  echo "------------------" >&2
  if [[ -s "$E2E_ROOT/stderr" ]]; then
    echo "standard error of the program:" >&2
    cat -v "$E2E_ROOT/stderr" >&2
  fi
  exit 1
}

_e2e_now_ms() { date +%s%3N; }

# _e2e_poll DESCRIPTION COMMAND...: runs COMMAND until it succeeds or time is up.
_e2e_poll() {
  local what=$1
  shift
  local deadline=$(($(_e2e_now_ms) + E2E_TIMEOUT * 1000))
  while ! "$@"; do
    if (($(_e2e_now_ms) > deadline)); then e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for $what"; fi
    sleep 0.05
  done
}

_e2e_has() { e2e_screen | grep -qF -- "$1"; }
_e2e_lacks() { ! _e2e_has "$1"; }

# e2e_row ROW: the text of one screen row (from 0), 80 characters: blanks
# that the terminal cleared rather than wrote are put back.
e2e_row() {
  local line
  line=$(e2e_screen | sed -n "$(($1 + 1))p")
  while ((${#line} < 80)); do line+=" "; done
  printf '%s\n' "$line"
}

# e2e_text_at ROW COL LEN: LEN characters from (ROW,COL).
e2e_text_at() {
  local line
  line=$(e2e_row "$1")
  printf '%s' "${line:$2:$3}"
}

_e2e_at() { [[ "$(e2e_text_at "$1" "$2" "${#3}")" == "$3" ]]; }

# e2e_wait_for TEXT: until TEXT shows anywhere on the screen.
e2e_wait_for() { _e2e_poll "\"$1\" on the screen" _e2e_has "$1"; }

# e2e_wait_gone TEXT: until TEXT shows nowhere on the screen.
e2e_wait_gone() { _e2e_poll "\"$1\" to leave the screen" _e2e_lacks "$1"; }

# e2e_wait_at ROW COL TEXT: until TEXT stands at (ROW,COL).
e2e_wait_at() { _e2e_poll "\"$3\" at ($1,$2)" _e2e_at "$1" "$2" "$3"; }

# e2e_expect_at ROW COL TEXT: TEXT stands at (ROW,COL) now.
e2e_expect_at() {
  _e2e_at "$1" "$2" "$3" || e2e_fail "expected \"$3\" at ($1,$2), found \"$(e2e_text_at "$1" "$2" "${#3}")\""
}

# e2e_colour_at ROW COL: the colours of the cell at (ROW,COL) as SGR codes,
# foreground then background ("37 44" is white on blue, "97 41" bright
# white on red), with " bold" behind when the cell is bold; "none" for a
# blank that the terminal cleared behind the last character of its row.
e2e_colour_at() {
  local row=$1 col=$2 r=0 c=0 fg=39 bg=49 bold=0 line
  local sgr=$'^\e\[([0-9;]*)m' other=$'^\e[^a-zA-Z]*[a-zA-Z]'
  while IFS= read -r line; do
    c=0
    while [[ -n "$line" ]]; do
      if [[ "$line" =~ $sgr ]]; then
        _e2e_apply_sgr "${BASH_REMATCH[1]}"
        line=${line:${#BASH_REMATCH[0]}}
      elif [[ "$line" =~ $other ]]; then
        line=${line:${#BASH_REMATCH[0]}}
      else
        if ((r == row && c == col)); then
          printf '%s %s%s\n' "$fg" "$bg" "$( ((bold)) && printf ' bold')"
          return 0
        fi
        line=${line:1}
        c=$((c + 1))
      fi
    done
    r=$((r + 1))
  done < <(_e2e_tmux capture-pane -p -e -N -t e2e)
  echo "none"
}

# Follows one SGR sequence for e2e_colour_at (its fg, bg and bold).
_e2e_apply_sgr() {
  local -a codes
  IFS=';' read -r -a codes <<<"${1:-0}"
  local i=0
  while ((i < ${#codes[@]})); do
    local n=${codes[i]:-0}
    case $n in
      0) fg=39 bg=49 bold=0 ;;
      1) bold=1 ;;
      22) bold=0 ;;
      3[0-79] | 9[0-7]) fg=$n ;;
      4[0-79] | 10[0-7]) bg=$n ;;
      38 | 48)
        local value="$n;${codes[i + 1]:-};${codes[i + 2]:-}"
        if [[ $n == 38 ]]; then fg=$value; else bg=$value; fi
        i=$((i + 2)) ;;
    esac
    i=$((i + 1))
  done
}

# e2e_cursor: "row col" of the terminal's cursor.
e2e_cursor() { _e2e_tmux display -p -t e2e '#{cursor_y} #{cursor_x}'; }

# e2e_cursor_shown: 1 when the cursor is visible, 0 when it is hidden.
e2e_cursor_shown() { _e2e_tmux display -p -t e2e '#{cursor_flag}'; }

_e2e_cursor_is() { [[ "$(e2e_cursor)" == "$1 $2" ]]; }

# e2e_wait_cursor ROW COL: until the cursor stands at (ROW,COL).
e2e_wait_cursor() { _e2e_poll "the cursor at ($1,$2)" _e2e_cursor_is "$1" "$2"; }

# e2e_type TEXT: the characters of TEXT as keys.
e2e_type() { _e2e_tmux send-keys -t e2e -l -- "$1"; }

# e2e_keys KEY...: tmux key names (Enter, Up, BSpace, IC, DC, BTab, C-c, M-c, ...).
e2e_keys() { _e2e_tmux send-keys -t e2e "$@"; }

# e2e_esc: Esc alone, so that nothing behind it can join it to a sequence.
e2e_esc() { _e2e_tmux send-keys -t e2e Escape; }

# e2e_bytes HEX...: raw bytes, sent to the program as they stand.
e2e_bytes() { _e2e_tmux send-keys -t e2e -H "$@"; }

# e2e_resize COLS ROWS: the terminal changes its size.
e2e_resize() { _e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

_e2e_ended() { [[ -f "$E2E_ROOT/rc" ]]; }

# e2e_wait_end: until the program has ended; sets E2E_RC and E2E_STDERR.
e2e_wait_end() {
  _e2e_poll "the program to end" _e2e_ended
  E2E_RC=$(cat "$E2E_ROOT/rc")
  E2E_STDERR=$(cat "$E2E_ROOT/stderr")
}

# e2e_expect_rc CODE: the program ended with exit code CODE.
e2e_expect_rc() {
  [[ "$E2E_RC" == "$1" ]] || e2e_fail "exit code $E2E_RC, expected $1"
}

# e2e_expect_restored: after the end, the terminal is as it was before the
# program: the same tty modes, the shell's screen (not the program's), the
# cursor shown and the keypad back in its normal mode.
e2e_expect_restored() {
  cmp -s "$E2E_ROOT/tty_before" "$E2E_ROOT/tty_after" ||
    e2e_fail "tty modes changed: $(cat "$E2E_ROOT/tty_before") -> $(cat "$E2E_ROOT/tty_after")"
  e2e_wait_for "E2E: program ended"
  local flags
  flags=$(_e2e_tmux display -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')
  [[ "$flags" == "0 1 0 0" ]] ||
    e2e_fail "terminal not restored (alternate screen, cursor, keypad modes: $flags)"
}

# e2e_expect_clean_end: the program ends with exit code 0 and gives the
# terminal back as it was.
e2e_expect_clean_end() {
  e2e_wait_end
  e2e_expect_rc 0
  e2e_expect_restored
}

# e2e_quit_by_esc: Esc at the menu and "Yes" to the exit question end the
# program cleanly.
e2e_quit_by_esc() {
  e2e_esc
  e2e_wait_for "Exit Quorvan?"
  e2e_type Y
  e2e_expect_clean_end
}

# e2e_capture_open DDMM YN: at the capture's first prompt, the date and the
# answer to "Verify to printer?".
e2e_capture_open() {
  e2e_wait_for "Date (DD/MM):"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "Verify to printer?"
  e2e_type "$2"
}

# e2e_capture_first NUMBER VALUE: the first docket of a capture, its number
# and its type code or amount in cents.
e2e_capture_first() {
  e2e_wait_at 7 0 "Number(00000)? "
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_at 8 0 "Code or cents: "
  e2e_type "$2"
  e2e_keys Enter
}

# e2e_stop: ends the tmux session and whatever still runs in it; the data
# folder stays, so that e2e_start can run the program on it again.
e2e_stop() {
  _e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_ROOT/rc" "$E2E_ROOT/rc.tmp" "$E2E_ROOT/stderr" "$E2E_ROOT/tty_before" "$E2E_ROOT/tty_after"
  E2E_RC=""
  E2E_STDERR=""
}

# e2e_skip REASON: the machine cannot run this script (ctest counts it as skipped).
e2e_skip() {
  echo "SKIP: $(basename "$0"): $*"
  exit 77
}

# e2e_pass: the script's last word.
e2e_pass() { echo "PASS: $(basename "$0")"; }
