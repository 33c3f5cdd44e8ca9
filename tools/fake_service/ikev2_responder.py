"""A local IKEv2 responder for `make run` (as root): strongSwan's charon in a network namespace of
its own, joined to this machine by a veth pair, with a test CA and server certificate,
EAP-MSCHAPv2 and an address pool.

    python3 tools/fake_service/ikev2_responder.py --profile DIR [--subnet 213]

The fake service hands it the RADIUS logins and passwords of its accounts over the responder's
VICI socket (`--ikev2-responder DIR/ikev2/responder.json`). The responder offers only an address
behind itself (10.<subnet + 2>.0.1), so a connected client reaches that address through the
tunnel and everything else the way it did before. When no charon runs on this machine (no
/var/run/charon.vici), a client-side charon with its own socket is started too, for the tunnel
helper's --vici. Each charon keeps its files (configuration, socket, log, pid file) in its own
folder under DIR/ikev2; nothing of the system's strongSwan is touched. When everything listens,
DIR/ikev2/responder.json is written (removed first at start). SIGTERM or SIGINT stops it and
removes the namespace. What a killed earlier run left (its charons, their sockets, its namespace)
is removed at the start.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

import leftovers
import make_pki

CHARON = "/usr/lib/ipsec/charon"
SWANCTL = "/usr/sbin/swanctl"
MSCHAP_PLUGIN = "/usr/lib/ipsec/plugins/libstrongswan-eap-mschapv2.so"
SYSTEM_VICI = "/var/run/charon.vici"
SYSTEM_CA_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
SERVER_NAME = "vpn.tanvex.test"


def _ip(*args, check=True):
    return subprocess.run(["ip", *args], check=check, capture_output=True, text=True)


def _kernel_esp(namespace, local, remote):
    """Whether the kernel has ESP (some virtual machines lack it; charon then does IPsec itself)."""
    ok = _ip("-n", namespace, "xfrm", "state", "add", "src", local, "dst", remote, "proto", "esp", "spi", "0x100",
             "mode", "tunnel", "aead", "rfc4106(gcm(aes))", "0x0102030405060708090a0b0c0d0e0f1011121314", "128",
             check=False).returncode == 0
    _ip("-n", namespace, "xfrm", "state", "flush", check=False)
    return ok


def charon_config(folder, kernel_esp):
    kernel = "" if kernel_esp else "        kernel-libipsec { load = 2 }\n"
    return ("charon {\n"
            "    load_modular = yes\n"
            "    plugins {\n"
            "        include /etc/strongswan.d/charon/*.conf\n"
            "        vici { socket = unix://%s/charon.vici }\n"
            "%s"
            "        resolve { load = no }\n"
            "        stroke { load = no }\n"
            "    }\n"
            "    filelog {\n"
            "        run { path = %s/charon.log\n default = 1\n ike = 1\n flush_line = yes\n time_format = %%T }\n"
            "    }\n"
            "    syslog { daemon { default = -1 } }\n"
            "}\n"
            "swanctl { load = random nonce openssl pem pkcs1 pkcs8 x509 pubkey }\n") % (folder, kernel, folder)


def responder_config(address, pool, behind):
    return ("connections {\n"
            "    responder {\n"
            "        version = 2\n"
            "        local_addrs = %s\n"
            "        pools = pool4\n"
            "        local { auth = pubkey\n certs = server.crt\n id = %s }\n"
            "        remote { auth = eap-mschapv2\n eap_id = %%any }\n"
            "        children { responder { local_ts = %s/32 } }\n"
            "    }\n"
            "}\n"
            "pools { pool4 { addrs = %s } }\n") % (address, SERVER_NAME, behind, pool)


class Responder:
    def __init__(self, profile, subnet):
        self.folder = os.path.join(os.path.abspath(profile), "ikev2")
        self.subnet = subnet
        pid = os.getpid()
        self.namespace = "tvxr%d" % pid
        self.veth_inside = "tvxrv%d" % (pid % 100000)
        self.veth_outside = "tvxrh%d" % (pid % 100000)
        self.address = "10.%d.0.1" % subnet
        self.host_address = "10.%d.0.2" % subnet
        self.pool = "10.%d.0.0/24" % (subnet + 1)
        self.behind = "10.%d.0.1" % (subnet + 2)
        self.processes = []
        self.namespace_made = False

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def start(self):
        for needed in (CHARON, SWANCTL, MSCHAP_PLUGIN):
            if not os.path.exists(needed):
                raise RuntimeError("needs %s (strongswan-charon, strongswan-swanctl, libcharon-extauth-plugins)"
                                   % needed)
        if os.path.exists(self.path("responder.json")):
            os.remove(self.path("responder.json"))
        self._remove_leftovers()
        for sub in ("responder/run", "responder/swanctl/x509", "responder/swanctl/x509ca",
                    "responder/swanctl/private", "client/run"):
            os.makedirs(self.path(sub), exist_ok=True)
        self._make_pki()
        self._make_namespace()
        kernel_esp = _kernel_esp(self.namespace, self.address, self.host_address)
        make_pki.write_file(self.path("responder", "strongswan.conf"),
                            charon_config(self.path("responder"), kernel_esp).encode())
        make_pki.write_file(self.path("responder", "swanctl", "swanctl.conf"),
                            responder_config(self.address, self.pool, self.behind).encode())
        self._start_charon("responder", ["ip", "netns", "exec", self.namespace])
        env = dict(os.environ, SWANCTL_DIR=self.path("responder", "swanctl"),
                   STRONGSWAN_CONF=self.path("responder", "strongswan.conf"))
        subprocess.run([SWANCTL, "--load-all", "--file", self.path("responder", "swanctl", "swanctl.conf"),
                        "--uri", "unix://" + self.path("responder", "charon.vici")],
                       check=True, env=env, capture_output=True)
        client_vici = SYSTEM_VICI
        if not os.path.exists(SYSTEM_VICI):
            make_pki.write_file(self.path("client", "strongswan.conf"),
                                charon_config(self.path("client"), kernel_esp).encode())
            self._start_charon("client", [])
            client_vici = self.path("client", "charon.vici")
        info = {
            "server_address": self.address,
            "server_name": SERVER_NAME,
            "address_behind": self.behind,
            "vici": self.path("responder", "charon.vici"),
            "client_vici": client_vici,
            "ca_bundle": self.path("ca-bundle.crt"),
        }
        make_pki.write_file(self.path("responder.json"), (json.dumps(info, indent=2) + "\n").encode())
        return info

    def _remove_leftovers(self):
        """What an earlier run that was killed left: its charons (named by their pid files), their
        sockets, and its namespace."""
        for side in ("responder", "client"):
            leftovers.stop_from_pid_file(self.path(side, "run", "charon.pid"), "charon")
            self._remove_sockets(side)
        leftovers.remove_stale_namespaces("tvxr")

    def _remove_sockets(self, side):
        for socket_path in (self.path(side, "charon.vici"), self.path(side, "run", "charon.ctl")):
            leftovers.remove_stale_socket(socket_path)

    def _make_pki(self):
        if not os.path.exists(self.path("ca.crt")):
            ca_key, ca_cert = make_pki.make_ca("Tanvex Test IKEv2 CA")
            key, cert = make_pki.make_leaf(ca_key, ca_cert, SERVER_NAME, server_names=[SERVER_NAME])
            make_pki.write_file(self.path("ca.crt"), make_pki.cert_pem(ca_cert))
            make_pki.write_file(self.path("responder", "swanctl", "x509", "server.crt"), make_pki.cert_pem(cert))
            make_pki.write_file(self.path("responder", "swanctl", "private", "server.key"), make_pki.key_pem(key),
                                private=True)
        shutil.copyfile(self.path("ca.crt"), self.path("responder", "swanctl", "x509ca", "ca.crt"))
        # The helper's authorities: the system's and the test CA.
        bundle = b""
        if os.path.exists(SYSTEM_CA_BUNDLE):
            with open(SYSTEM_CA_BUNDLE, "rb") as f:
                bundle = f.read()
        with open(self.path("ca.crt"), "rb") as f:
            bundle += b"\n" + f.read()
        make_pki.write_file(self.path("ca-bundle.crt"), bundle)

    def _make_namespace(self):
        _ip("netns", "add", self.namespace)
        self.namespace_made = True
        for args in (["link", "add", self.veth_outside, "type", "veth", "peer", "name", self.veth_inside],
                     ["link", "set", self.veth_inside, "netns", self.namespace],
                     ["addr", "add", self.host_address + "/24", "dev", self.veth_outside],
                     ["link", "set", self.veth_outside, "up"],
                     ["-n", self.namespace, "addr", "add", self.address + "/24", "dev", self.veth_inside],
                     ["-n", self.namespace, "addr", "add", self.behind + "/32", "dev", "lo"],
                     ["-n", self.namespace, "link", "set", self.veth_inside, "up"],
                     ["-n", self.namespace, "link", "set", "lo", "up"],
                     ["-n", self.namespace, "route", "add", "default", "via", self.host_address]):
            _ip(*args)

    def _start_charon(self, side, prefix):
        folder = self.path(side)
        log = open(os.path.join(folder, "charon.out"), "wb")
        # charon keeps its pid file and its other sockets in /run: a private mount of the folder there.
        process = subprocess.Popen(prefix + ["unshare", "--mount", "sh", "-c", 'mount --bind "$1" /run && exec "$2"',
                                             "charon", os.path.join(folder, "run"), CHARON],
                                   env=dict(os.environ, STRONGSWAN_CONF=os.path.join(folder, "strongswan.conf")),
                                   stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        socket_path = os.path.join(folder, "charon.vici")
        # The socket file appears when charon binds, before it listens: only a connection shows
        # that swanctl can load the configuration now.
        deadline = time.monotonic() + 20
        while not leftovers.listening(socket_path):
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the %s charon did not start (see %s)" % (side, folder))
            time.sleep(0.05)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(8)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(3)
        self.processes = []
        for side in ("responder", "client"):
            self._remove_sockets(side)
        if self.namespace_made:
            _ip("link", "del", self.veth_outside, check=False)
            _ip("netns", "del", self.namespace, check=False)
            self.namespace_made = False


def main(argv=None):
    p = argparse.ArgumentParser(description="Local IKEv2 responder for make run (needs root).")
    p.add_argument("--profile", required=True, metavar="DIR")
    p.add_argument("--subnet", type=int, default=213, help="10.N.0.0/24 between the machine and the responder; "
                   "the pool is 10.N+1.0.0/24 and the address behind it 10.N+2.0.1")
    args = p.parse_args(argv)
    if os.geteuid() != 0:
        sys.stderr.write("ikev2_responder: needs root\n")
        return 2
    if not 0 < args.subnet < 253:
        p.error("--subnet must be between 1 and 252")
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    responder = Responder(args.profile, args.subnet)
    try:
        info = responder.start()
        print(json.dumps(info), flush=True)
        while not stop.is_set() and all(proc.poll() is None for proc in responder.processes):
            stop.wait(0.5)
    except (OSError, RuntimeError, subprocess.CalledProcessError) as e:
        detail = getattr(e, "stderr", None) or b""
        sys.stderr.write("ikev2_responder: %s %s\n" % (e, detail.decode(errors="replace") if detail else ""))
        return 1
    finally:
        responder.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
