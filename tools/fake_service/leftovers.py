"""What an earlier run left when it was killed before it could clean up: processes that still run
(named by the pid files they or their starters wrote), sockets nobody listens on any more, and
network namespaces of processes that have ended. Used by the helpers of `make run` at their start,
so a second run starts like the first.
"""

import os
import re
import signal
import socket
import subprocess
import time


def runs_as(pid, program):
    """Whether the process `pid` runs now and is `program` (its command name), not another
    process that took the number over."""
    try:
        with open("/proc/%d/comm" % pid, encoding="utf-8", errors="replace") as f:
            return f.read().strip() == program[:15]
    except OSError:
        return False


def stop_process(pid, limit=8.0):
    """SIGTERM, then SIGKILL when it has not ended within `limit` seconds."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if not os.path.exists("/proc/%d" % pid) or _is_zombie(pid):
            return
        time.sleep(0.05)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def _is_zombie(pid):
    try:
        with open("/proc/%d/stat" % pid, encoding="utf-8", errors="replace") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (OSError, IndexError):
        return True


def stop_from_pid_file(path, program):
    """Stops the `program` process the pid file at `path` names, if it still runs, and removes
    the file. Gives whether a process was stopped."""
    try:
        with open(path, encoding="utf-8") as f:
            pid = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        pid = None
    stopped = False
    if pid and pid > 0 and pid != os.getpid() and runs_as(pid, program):
        stop_process(pid)
        stopped = True
    try:
        os.remove(path)
    except FileNotFoundError:
        pass
    return stopped


def listening(path):
    """Whether something accepts connections on the Unix socket at `path` now (a socket file is
    no sign: it outlives its process)."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.settimeout(2)
        s.connect(path)
        return True
    except OSError:
        return False
    finally:
        s.close()


def remove_stale_socket(path):
    """Removes the socket file at `path` when nothing listens on it."""
    if os.path.exists(path) and not listening(path):
        os.remove(path)


def remove_stale_namespaces(prefix):
    """Removes the network namespaces named `prefix` followed by the id of a process that has
    ended, with whatever still runs in them. Gives their names."""
    pattern = re.compile("^%s(\\d+)$" % re.escape(prefix))
    listed = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True, check=False).stdout
    removed = []
    for line in listed.splitlines():
        name = line.split(" ", 1)[0]
        match = pattern.match(name)
        if not match or os.path.exists("/proc/%s" % match.group(1)):
            continue
        pids = subprocess.run(["ip", "netns", "pids", name], capture_output=True, text=True, check=False).stdout
        for pid in pids.split():
            try:
                os.kill(int(pid), signal.SIGKILL)
            except (ValueError, ProcessLookupError):
                pass
        subprocess.run(["ip", "netns", "del", name], capture_output=True, check=False)
        removed.append(name)
    return removed
