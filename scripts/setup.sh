#!/usr/bin/env bash
# Checks for the Debian packages that one make command needs:
#
#   scripts/setup.sh run     the program: compiler, CMake, ncursesw
#   scripts/setup.sh test    the program, GoogleTest, GoogleMock, tmux, clang-format,
#                            locales (the locale sources, for a test under Latin-1),
#                            python3 (a test holds a pseudo-terminal nobody reads)
#   scripts/setup.sh bench   the program and Google Benchmark
#   scripts/setup.sh fuzz    the program and clang (its libFuzzer)
#
# As root the missing ones are installed; otherwise the apt-get line is
# printed and the build stops, so nobody is left guessing what to install.
set -euo pipefail
program=(g++ cmake make pkg-config libncurses-dev)
case "${1:-run}" in
  run) packages=("${program[@]}") ;;
  test) packages=("${program[@]}" libgtest-dev libgmock-dev tmux clang-format locales python3) ;;
  bench) packages=("${program[@]}" libbenchmark-dev) ;;
  fuzz) packages=("${program[@]}" clang) ;;
  *) echo "setup: unknown command '$1' (run, test, bench or fuzz)" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
else
  echo "setup: missing packages; as root, run:" >&2
  echo "  $line" >&2
  exit 1
fi
