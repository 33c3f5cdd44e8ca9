#!/usr/bin/env python3
"""A scripted local HTTP(S) server for tests.

It serves several "domains", each on its own loopback port, answers every request with the next
scripted reply of that domain (or the domain's default reply), and records what it saw.

Start:
    python3 https_test_server.py --pki DIR --config JSON

`DIR` receives the test PKI (made once by tools/fake_service/make_pki.py; no key is committed).
`JSON` is an object {"listeners": [LISTENER, ...]}; a LISTENER is
    {"name": "a", "tls": true, "cert": "server" | "other_server" | "wrong_host",
     "client_cert": "none" | "optional" | "required"}
(`tls` defaults to true, `cert` to "server", `client_cert` to "none"). Client certificates are
checked against the test CA.

When every listener is up, the server prints one JSON line:
    {"pki": {...pki.json with full paths...}, "listeners": {"a": {"port": N, "url": "https://127.0.0.1:N"}}}

It is then driven by JSON lines on standard input, each answered by one JSON line on standard
output:
    {"cmd": "script", "listener": "a", "replies": [REPLY, ...]}   queue replies     -> {"ok": true}
    {"cmd": "default", "listener": "a", "reply": REPLY}           the default reply -> {"ok": true}
    {"cmd": "requests", "listener": "a"}                          -> {"requests": [...], "handshake_failures": N}
    {"cmd": "clear"}                                              forget scripts and records -> {"ok": true}
A REPLY is {"status": 200, "content_type": "application/json", "body": "{}", "headers": {...}}
or {"action": "hang"} (keep the connection open, answer nothing) or {"action": "close"} (close
without answering). A recorded request is {"method", "path" (with the query), "headers" (names in
lower case), "body", "client_cert" (subject common name or null)}.

End of standard input (or SIGTERM) stops the server.
"""

import argparse
import http.server
import json
import os
import select
import signal
import socket
import ssl
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "fake_service"))

import make_pki  # noqa: E402

DEFAULT_REPLY = {"status": 200, "content_type": "application/json", "body": "{}"}

_CERTS = {
    "server": ("server_cert", "server_key"),
    "other_server": ("other_server_cert", "other_server_key"),
    "wrong_host": ("wrong_host_cert", "wrong_host_key"),
}

_stop = threading.Event()


class Domain:
    def __init__(self, listener, pki):
        self.name = listener["name"]
        self.tls = listener.get("tls", True)
        self.lock = threading.Lock()
        self.replies = []
        self.default = dict(DEFAULT_REPLY)
        self.requests = []
        self.handshake_failures = 0
        self.context = None
        if self.tls:
            cert, key = _CERTS[listener.get("cert", "server")]
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(pki[cert], pki[key])
            mode = listener.get("client_cert", "none")
            if mode != "none":
                ctx.load_verify_locations(pki["ca_cert"])
                ctx.verify_mode = ssl.CERT_REQUIRED if mode == "required" else ssl.CERT_OPTIONAL
            self.context = ctx

    def next_reply(self):
        with self.lock:
            return self.replies.pop(0) if self.replies else self.default

    def record(self, entry):
        with self.lock:
            self.requests.append(entry)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):  # quiet
        pass

    def _client_cert(self):
        getpeercert = getattr(self.connection, "getpeercert", None)
        if getpeercert is None:
            return None
        cert = getpeercert()
        if not cert:
            return None
        for rdn in cert.get("subject", ()):
            for key, value in rdn:
                if key == "commonName":
                    return value
        return None

    def _handle(self):
        domain = self.server.domain
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        domain.record({
            "method": self.command,
            "path": self.path,
            "headers": {k.lower(): v for k, v in self.headers.items()},
            "body": body.decode("utf-8", "replace"),
            "client_cert": self._client_cert(),
        })
        reply = domain.next_reply()
        action = reply.get("action", "respond")
        if action == "hang":
            self._hang()
            self.close_connection = True
            return
        if action == "close":
            self.close_connection = True
            return
        payload = reply.get("body", "").encode("utf-8")
        self.send_response(int(reply.get("status", 200)))
        if reply.get("content_type"):
            self.send_header("Content-Type", reply["content_type"])
        for name, value in reply.get("headers", {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def _hang(self):
        sock = self.connection
        while not _stop.is_set():
            readable, _, _ = select.select([sock], [], [], 0.1)
            if readable:
                try:
                    if not sock.recv(1):
                        return
                except (OSError, ssl.SSLError):
                    return

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = _handle


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, domain):
        self.domain = domain
        super().__init__(("127.0.0.1", 0), Handler)

    def finish_request(self, request, client_address):
        if self.domain.context is not None:
            try:
                request.settimeout(10)
                request = self.domain.context.wrap_socket(request, server_side=True)
                request.settimeout(None)
            except (ssl.SSLError, OSError):
                with self.domain.lock:
                    self.domain.handshake_failures += 1
                try:
                    request.close()
                except OSError:
                    pass
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):  # connection resets are normal here
        pass


def reply_line(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


def run_command(domains, command):
    cmd = command.get("cmd")
    if cmd == "clear":
        for d in domains.values():
            with d.lock:
                d.replies.clear()
                d.requests.clear()
                d.handshake_failures = 0
                d.default = dict(DEFAULT_REPLY)
        return {"ok": True}
    domain = domains.get(command.get("listener"))
    if domain is None:
        return {"error": "unknown listener"}
    if cmd == "script":
        with domain.lock:
            domain.replies.extend(command.get("replies", []))
        return {"ok": True}
    if cmd == "default":
        with domain.lock:
            domain.default = command.get("reply", dict(DEFAULT_REPLY))
        return {"ok": True}
    if cmd == "requests":
        with domain.lock:
            return {"requests": list(domain.requests), "handshake_failures": domain.handshake_failures}
    return {"error": "unknown command"}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pki", required=True)
    parser.add_argument("--config", required=True)
    args = parser.parse_args(argv)
    pki = make_pki.make_pki(args.pki)
    config = json.loads(args.config)

    domains = {}
    servers = []
    for listener in config.get("listeners", []):
        domain = Domain(listener, pki)
        server = Server(domain)
        domains[domain.name] = domain
        servers.append(server)
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()

    signal.signal(signal.SIGTERM, lambda *_: (_stop.set(), sys.stdin.close()))
    listeners = {}
    for server in servers:
        port = server.server_address[1]
        scheme = "https" if server.domain.tls else "http"
        listeners[server.domain.name] = {"port": port, "url": "%s://127.0.0.1:%d" % (scheme, port)}
    reply_line({"pki": pki, "listeners": listeners})

    try:
        for line in sys.stdin:
            line = line.strip()
            if not line:
                continue
            try:
                reply_line(run_command(domains, json.loads(line)))
            except ValueError:
                reply_line({"error": "bad command"})
    except (OSError, ValueError):
        pass
    _stop.set()
    for server in servers:
        server.shutdown()
        server.server_close()
    return 0


if __name__ == "__main__":
    socket.setdefaulttimeout(None)
    sys.exit(main())
