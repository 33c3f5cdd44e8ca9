"""A local OpenVPN server for `make run` (as root): the servers of the fake service's list, started
with `--server-address 127.0.0.1`, then connect for real through the tunnel helper.

    python3 tools/fake_service/openvpn_server.py --service-json DIR/service/service.json [--subnet 216]

Two openvpn processes listen on the loopback address, one for each OpenVPN server type of the
list: UDP 1194 ("openvpn_xor") and TCP 443 ("ovpnxortcp"). They use the VPN material the fake
service hands out (its CA, server certificate and tls-crypt key; clients present the list's
shared client certificate) and accept the RADIUS login and password of an account the fake
service knows, asked from its control endpoint at every connect. They push an address and
nothing else: no routes, no DNS, so a connected machine reaches everything the way it did before.

Each process keeps its configuration, log and pid file in DIR/openvpn-server/<udp|tcp>/ (DIR: the
folder of service.json); one that a killed earlier run left running is stopped first. When both
report "Initialization Sequence Completed", DIR/openvpn-server/server.json is written (removed
first at start). SIGTERM or SIGINT stops them.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

import leftovers

OPENVPN = "/usr/sbin/openvpn"
ADDRESS = "127.0.0.1"
# (name, openvpn proto, port): the ports the list's configurations name.
LISTENERS = (("udp", "udp", 1194), ("tcp", "tcp-server", 443))

# Run by openvpn with the path of a file holding the login and the password (two lines). The
# server side is test equipment: it may run scripts, and asks the fake service who may connect.
CHECK_SCRIPT = """#!/usr/bin/python3
import json
import sys
import urllib.request

try:
    with open(sys.argv[1], encoding="utf-8") as f:
        login, password = (f.read().split("\\n") + ["", ""])[:2]
    with urllib.request.urlopen(%(control)r + "/state", timeout=5) as reply:
        accounts = json.load(reply)["accounts"]
except (OSError, ValueError, KeyError):
    sys.exit(1)
known = any(a.get("radius_login") == login and a.get("radius_password") == password for a in accounts)
sys.exit(0 if login and known else 1)
"""


def server_config(folder, proto, port, subnet, paths, check):
    return ("dev tun\n"
            "proto %s\n"
            "local %s\n"
            "port %d\n"
            "topology subnet\n"
            "server 10.%d.0.0 255.255.255.0\n"
            "ca %s\n"
            "cert %s\n"
            "key %s\n"
            "tls-crypt %s\n"
            "dh none\n"
            "auth-user-pass-verify %s via-file\n"
            "script-security 2\n"
            "tmp-dir %s\n"
            "keepalive 10 60\n"
            "persist-key\n"
            "verb 3\n") % (proto, ADDRESS, port, subnet, paths["ca_cert"], paths["server_cert"], paths["server_key"],
                           paths["tls_crypt_key"], check, folder)


def write(path, text, mode=0o600):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    p = argparse.ArgumentParser(description="Local OpenVPN servers for the fake service's list.")
    p.add_argument("--service-json", required=True, help="the fake service's service.json")
    p.add_argument("--subnet", type=int, default=216, help="tunnel subnets 10.N.0.0/24 (UDP) and 10.N+1.0.0/24 (TCP)")
    args = p.parse_args(argv)
    if os.geteuid() != 0:
        sys.exit("openvpn_server: needs root (tun devices, port 443)")
    with open(args.service_json, encoding="utf-8") as f:
        service = json.load(f)
    paths = service["openvpn"]
    base = os.path.join(os.path.dirname(os.path.abspath(args.service_json)), "openvpn-server")
    os.makedirs(base, exist_ok=True)
    ready_file = os.path.join(base, "server.json")
    if os.path.exists(ready_file):
        os.remove(ready_file)
    check = os.path.join(base, "check.py")
    write(check, CHECK_SCRIPT % {"control": service["control_url"]}, 0o700)

    processes = []

    def stop(*_):
        for proc in processes:
            if proc.poll() is None:
                proc.terminate()
        for proc in processes:
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    logs = []
    for index, (name, proto, port) in enumerate(LISTENERS):
        folder = os.path.join(base, name)
        os.makedirs(folder, mode=0o700, exist_ok=True)
        config = os.path.join(folder, "server.conf")
        write(config, server_config(folder, proto, port, args.subnet + index, paths, check))
        log = os.path.join(folder, "openvpn.log")
        if os.path.exists(log):
            os.remove(log)
        # A server of a killed earlier run still holds the port.
        pid_file = os.path.join(folder, "openvpn.pid")
        leftovers.stop_from_pid_file(pid_file, "openvpn")
        processes.append(subprocess.Popen([OPENVPN, "--config", config, "--log", log, "--writepid", pid_file],
                                          stdin=subprocess.DEVNULL))
        logs.append(log)

    deadline = time.monotonic() + 30
    while True:
        texts = []
        for log in logs:
            try:
                with open(log, encoding="utf-8", errors="replace") as f:
                    texts.append(f.read())
            except OSError:
                texts.append("")
        if all("Initialization Sequence Completed" in t for t in texts):
            break
        failed = [proc for proc in processes if proc.poll() is not None]
        if failed or time.monotonic() > deadline:
            sys.stderr.write("openvpn_server: the servers did not come up:\n%s\n" % "\n".join(texts))
            stop()
        time.sleep(0.2)

    write(ready_file, json.dumps({
        "server_address": ADDRESS,
        "listeners": [{"name": n, "proto": pr, "port": po} for n, pr, po in LISTENERS],
        "logs": logs,
    }, indent=2) + "\n", 0o644)
    print("openvpn_server: listening on %s (udp 1194, tcp 443)" % ADDRESS, flush=True)
    while all(proc.poll() is None for proc in processes):
        time.sleep(0.5)
    sys.stderr.write("openvpn_server: an openvpn process ended\n")
    stop()


if __name__ == "__main__":
    main(sys.argv[1:])
