#!/usr/bin/env bash
# A whole stock take on the real program: dockets cleared and one already
# collected, a report range listed with a prepayment not found, "Y" to
# print and a header, then the report handed to a prfile32 of our own that
# keeps a copy. The copy must be the report byte for byte, and the book
# file must not have changed.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_make_book AB
e2e_remember AB
book=$E2E_DATA/AB00001.txt

# put_record N RECORD: the 8 characters of record N, in place.
put_record() {
  printf '%s' "$2" | dd of="$book" bs=1 seek=$((($1 - 1) * 10)) conv=notrunc status=none
}
put_record 3 35810120 # collected dry cleaning, 17 December
put_record 5 35880120 # a prepayment
cp "$book" "$E2E_ROOT/book.before"

cat >"$E2E_BIN/prfile32" <<EOF
#!/bin/sh
cp "\$1" "$E2E_ROOT/printed.prn"
EOF
chmod +x "$E2E_BIN/prfile32"

e2e_start
e2e_wait_for "Select function:  3"
e2e_type 7
e2e_wait_at 1 4 "****** Check stock ******"
e2e_expect_at 10 63 "Book prefix: AB"
e2e_wait_at 5 0 "Number(00000)? "

e2e_type 1
e2e_keys Enter
e2e_wait_at 5 0 "Number(00001)?      1  Cleared"
e2e_wait_at 6 0 "Number(00001)? "
e2e_type 2
e2e_keys Enter
e2e_wait_at 6 0 "Number(00002)?      2  Cleared"
e2e_type 3
e2e_keys Enter
e2e_wait_at 8 0 "AB00003      17 DEC   R   12.00    DRY - already collected."
e2e_wait_at 9 0 "Number(00003)? "
e2e_type E
e2e_keys Enter

e2e_wait_at 3 0 "Report from docket number:"
e2e_type 1
e2e_keys Enter
e2e_type 10
e2e_keys Enter
e2e_wait_at 4 0 "and from (or press Enter):"
e2e_keys Enter
e2e_wait_at 15 0 "Print this list? "
e2e_expect_at 7 0 " AB00004"
e2e_expect_at 8 0 " AB00005      17 DEC   R   12.00    PREPAID?!"
e2e_expect_at 13 0 " AB00010"
e2e_expect_at 14 0 "    7 missing dockets in selected range(s)."
e2e_type Y
e2e_wait_at 16 0 "Header for report (e.g. Branch name):"
e2e_type "Main branch"
e2e_keys Enter

# The report ends the stock take: back at the menu, which proposes 7.
e2e_wait_for "Select function:  7"
[[ -f "$E2E_ROOT/printed.prn" ]] || e2e_fail "prfile32 did not get the report"

rule="--------|-----------|------------------|--------|---------|-------------------"
tail=" |           |                  |        |         |"
{
  printf '\r\nDocket stock take - %s  %-35sPage  1 of  1' "$(date +%d/%m/%y)" "Main branch"
  printf '\r\nRange: AB00001-00010  Qty listed:    7'
  printf '\r\n'
  printf '\r\nDkt No. | Name      | Brief descript.  | Date   | Amount  | Remarks'
  for n in 04 05 06 07 08 09 10; do
    printf '\r\n%s\r\nAB000%s%s' "$rule" "$n" "$tail"
    [[ $n == 05 ]] && printf ' PREPAID'
  done
  printf "\r\n--------'-----------'------------------'--------'---------'-------------------"
} >"$E2E_ROOT/expected.prn"
cmp "$E2E_ROOT/expected.prn" "$E2E_ROOT/printed.prn" ||
  e2e_fail "the printed report differs: $(od -c "$E2E_ROOT/printed.prn" | head -20)"
cmp -s "$E2E_DATA/report.prn" "$E2E_ROOT/printed.prn" || e2e_fail "report.prn not left on disk"
cmp -s "$E2E_ROOT/book.before" "$book" || e2e_fail "the stock take wrote to the book file"

e2e_type 8
e2e_expect_clean_end
e2e_pass
