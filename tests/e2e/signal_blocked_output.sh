#!/usr/bin/env bash
# A signal that ends the program gives the terminal back without waiting
# on it. Here the terminal takes no more output (nobody reads it, as when
# its window hangs): the program is stuck drawing when SIGTERM comes, and
# must still end at once, with the tty modes put back.
#
# This needs a pseudo-terminal whose other end is not read, which tmux
# cannot give; a small python3 program holds it.
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v python3 >/dev/null || { echo "e2e: python3 is missing" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$work" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time

program, work = sys.argv[1], sys.argv[2]

def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    try:
        print("standard error of the program:", open(work + "/stderr").read(), file=sys.stderr)
    except OSError:
        pass
    sys.exit(1)

def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

master, slave = pty.openpty()
set_size(slave, 24, 80)
before = termios.tcgetattr(slave)
env = {"PATH": "/usr/bin:/bin", "HOME": work, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
       "TERM": "xterm-256color", "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "")}
pid = os.fork()
if pid == 0:
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    os.dup2(slave, 0)
    os.dup2(slave, 1)
    err = os.open(work + "/stderr", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.dup2(err, 2)
    os.chdir(work)
    os.execve(program, [program], env)

# Read until the menu is drawn, then read no more.
seen, deadline = b"", time.time() + 20
while b"Select function" not in seen:
    if time.time() > deadline:
        fail("the menu was never drawn")
    if select.select([master], [], [], 0.1)[0]:
        seen += os.read(master, 65536)

# Each change of size makes the program draw the whole screen again; with
# nobody reading, its output soon fills the terminal and its write waits.
def in_write():
    """Whether the program is in write(); None where the system does not say."""
    try:
        fields = open("/proc/%d/syscall" % pid).read().split()
    except OSError:
        return None
    return bool(fields) and fields[0] == "1"

deadline = time.time() + 20
big = False
changes = 0
while True:
    state = in_write()
    if state or (state is None and changes >= 400):
        break
    if time.time() > deadline:
        fail("the program never got stuck writing")
    big = not big
    set_size(master, 30 if big else 24, 90 if big else 80)
    changes += 1
    time.sleep(0.01)
time.sleep(0.2)
if in_write() is False:
    fail("the program's write did not stay stuck")

os.kill(pid, signal.SIGTERM)
deadline = time.time() + 10
while True:
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    if time.time() > deadline:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        fail("the program hung on SIGTERM while its output was stuck")
    time.sleep(0.02)
if not (os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGTERM):
    fail("the program did not end by SIGTERM (status %d)" % status)
after = termios.tcgetattr(slave)
if after[3] != before[3] or after[0] != before[0]:
    fail("the tty modes were not put back")
print("PASS: signal_blocked_output.sh")
PY
