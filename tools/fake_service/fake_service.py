#!/usr/bin/env python3
"""Local fake of the service back end, for tests and development runs.

    python3 tools/fake_service/fake_service.py --profile DIR [--port-base N] [--servers 500]
                                               [--state-file FILE] [--seed N] ...

Serves mutual-TLS and plain TLS API domains, tracking domains, an IP-lookup host (plain HTTP),
an update host with the feed and its download, a help host with the web support form and the
help-centre articles, and a control endpoint (plain HTTP), all on loopback. Writes DIR/service.json once everything listens and prints the same JSON. Every
request goes to DIR/requests.jsonl. SIGTERM or SIGINT stops it.
"""

import argparse
import base64
import http.server
import json
import os
import signal
import socket
import socketserver
import ssl
import sys
import threading
import time
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import accounts  # noqa: E402
import content  # noqa: E402
import make_pki  # noqa: E402
import server_list  # noqa: E402
import vici  # noqa: E402
import vpn_material  # noqa: E402

LOOPBACK = "127.0.0.1"
MODES = ("normal", "500", "hang", "refuse")
CERT_KINDS = ("default", "unpinned", "wrong_host")
HANDSHAKE_TIMEOUT = 10
IDLE_TIMEOUT = 60
CONFIG_PATH = "/rest/applicationConfigs/config"
CONFIG_DATA_PATH = "/rest/applicationConfigs/configData"
AUTH_PREFIX = "/rest/auth_v2/"
SMS_PREFIX = "/rest/Sms/"
SERVER_LIST_PATH = "/rest/vpn/serverListZip"
APPCAST_PATH = "/macos/appcast.xml"
CONFIG_REQUEST_KEYS = ("bundle_id", "device_locale", "device_country", "ip_data")
DEFAULT_CONFIG_KEY = "c41f9e27b08d6a35e19c7f02da84b6e3"
DEFAULT_PROJECT_ID = 830
DEFAULT_CONFIG_APP_NAME = "tanvex_main"
# Answers that mean the client sent something the service does not take: a malformed or
# misdirected request, a missing key. Their log entries carry "problem".
PROBLEM_STATUSES = {400: "bad request", 401: "not authorised", 404: "no such endpoint", 405: "wrong method"}
SERVER_LIST_CIPHERS = ("normal", "wrong_key")


def parse_query(query):
    """Ordered (key, value) pairs; percent-decoded, "+" kept as is (Base64 values carry it)."""
    pairs = []
    for part in query.split("&") if query else []:
        key, _, value = part.partition("=")
        pairs.append((urllib.parse.unquote(key), urllib.parse.unquote(value)))
    return pairs


def _json_bytes(obj):
    return (json.dumps(obj, indent=None, separators=(",", ":")) + "\n").encode()


class RequestLog:
    """Every request in memory and as JSON lines in a file."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.entries = []
        self.analytics = []
        self.seq = 0
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        self.file = os.fdopen(fd, "a", encoding="utf-8", buffering=1)

    def open_entry(self, **fields):
        with self.lock:
            self.seq += 1
            entry = {"seq": self.seq, "time": round(time.time(), 3), "status": None}
            entry.update(fields)
            self.entries.append(entry)
            return entry

    def close_entry(self, entry, **fields):
        with self.lock:
            entry.update(fields)
            if not self.file.closed:
                self.file.write(json.dumps(entry) + "\n")

    def update_entry(self, entry, **fields):
        with self.lock:
            entry.update(fields)

    def add_analytics(self, record):
        with self.lock:
            self.analytics.append(record)

    def problems(self):
        with self.lock:
            return [dict(e) for e in self.entries if e.get("problem")]

    def query(self, domain=None, path=None, since=0):
        with self.lock:
            return [dict(e) for e in self.entries
                    if e["seq"] > since and (domain is None or e.get("domain") == domain)
                    and (path is None or (e.get("path") or "").startswith(path))]

    def reset(self):
        with self.lock:
            self.entries.clear()
            self.analytics.clear()
            if not self.file.closed:
                self.file.seek(0)
                self.file.truncate()

    def close(self):
        with self.lock:
            self.file.close()


class DomainHTTPServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def __init__(self, domain):
        self.domain = domain
        super().__init__((domain.host, domain.port), Handler)

    def finish_request(self, request, client_address):
        # Runs in the connection's own thread, so a slow handshake stalls no one else.
        domain = self.domain
        conn = request
        domain.track(request)
        try:
            context = domain.ssl_context()
            if context is not None:
                request.settimeout(HANDSHAKE_TIMEOUT)
                try:
                    conn = context.wrap_socket(request, server_side=True)
                except (ssl.SSLError, OSError) as e:
                    domain.service.log.close_entry(domain.service.log.open_entry(
                        domain=domain.name, kind=domain.kind, port=domain.port, method=None, path=None,
                        tls_error=str(e), client_cert=False), status="tls_handshake_failed")
                    return
                domain.track(conn)
                conn.settimeout(None)
            Handler(conn, client_address, self)
        finally:
            domain.untrack(request)
            if conn is not request:
                domain.untrack(conn)
                try:
                    conn.close()
                except OSError:
                    pass

    def handle_error(self, request, client_address):
        # peers that drop connections are routine; anything else is a fault of the fake
        if self.domain.service.verbose or not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(request, client_address)


class Domain:
    def __init__(self, service, name, kind, port, tls, mtls):
        self.service = service
        self.name = name
        self.kind = kind
        self.host = service.host
        self.port = port
        self.tls = tls
        self.mtls = mtls
        self.mode = "normal"
        self.cert = "default"
        self.server = None
        self.thread = None
        self.lock = threading.Lock()
        self.mode_lock = threading.Lock()
        self.connections = set()
        self.release_event = threading.Event()

    @property
    def url(self):
        return "%s://%s:%d" % ("https" if self.tls else "http", self.host, self.port)

    def describe(self):
        return {"name": self.name, "kind": self.kind, "url": self.url, "port": self.port, "mode": self.mode,
                "cert": self.cert, "client_cert_required": self.mtls}

    def ssl_context(self):
        if not self.tls:
            return None
        return self.service.ssl_contexts[(self.cert, self.mtls)]

    def track(self, sock):
        with self.lock:
            self.connections.add(sock)

    def untrack(self, sock):
        with self.lock:
            self.connections.discard(sock)

    def drop_connections(self):
        with self.lock:
            socks = list(self.connections)
        for sock in socks:
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def start(self):
        self.server = DomainHTTPServer(self)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.1},
                                       name="domain-" + self.name, daemon=True)
        self.thread.start()

    def stop(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None
        self.drop_connections()

    def set_mode(self, mode):
        if mode not in MODES:
            raise ValueError("mode must be one of %s" % ", ".join(MODES))
        with self.mode_lock:
            previous, self.mode = self.mode, mode
            if mode == "refuse" and previous != "refuse":
                self.stop()
            elif mode != "refuse" and previous == "refuse":
                self.start()

    def set_cert(self, cert):
        if cert not in CERT_KINDS:
            raise ValueError("cert must be one of %s" % ", ".join(CERT_KINDS))
        if not self.tls:
            raise ValueError("domain %s does not use TLS" % self.name)
        self.cert = cert
        self.drop_connections()

    def wait_release(self):
        event = self.release_event
        event.wait()

    def release(self):
        event, self.release_event = self.release_event, threading.Event()
        event.set()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = IDLE_TIMEOUT
    server_version = "FakeService/1.0"
    sys_version = ""

    def log_message(self, fmt, *args):
        if self.server.domain.service.verbose:
            sys.stderr.write("[%s] %s\n" % (self.server.domain.name, fmt % args))

    def _read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            chunks = []
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return b"".join(chunks)
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _client_cert(self):
        getpeercert = getattr(self.connection, "getpeercert", None)
        cert = getpeercert() if getpeercert else None
        if not cert:
            return None
        for rdn in cert.get("subject", ()):
            for key, value in rdn:
                if key == "commonName":
                    return value
        return ""

    def _dispatch(self):
        domain = self.server.domain
        service = domain.service
        unreadable = False
        try:
            body = self._read_body()
        except ValueError:
            body, unreadable = b"", True
        split = urllib.parse.urlsplit(self.path)
        self.query_pairs = parse_query(split.query)
        self.body = body
        try:
            body_text = body.decode("utf-8")
        except UnicodeDecodeError:
            body_text = "base64:" + base64.b64encode(body).decode()
        subject = self._client_cert()
        extra = {}
        if "data" in dict(self.query_pairs):
            try:
                extra["data"] = accounts.decode_data(dict(self.query_pairs)["data"])
            except accounts.BadRequest:
                extra["data"] = None
        self.entry = service.log.open_entry(
            domain=domain.name, kind=domain.kind, port=domain.port, method=self.command, path=split.path,
            query=split.query, params=self.query_pairs, headers=dict(self.headers.items()),
            body=body_text, body_size=len(body),
            client_cert=subject is not None, client_cert_subject=subject, **extra)
        if unreadable:
            self.close_connection = True
            self._send(400, _json_bytes({"error": "unreadable request body"}))
            return
        if service.verbose:
            sys.stderr.write("[%s] %s %s\n" % (domain.name, self.command, self.path))

        mode = domain.mode
        if mode == "hang":
            service.log.update_entry(self.entry, hanging=True)
            domain.wait_release()
            service.log.update_entry(self.entry, hanging=False)
            if service.stopping:
                self._abort("stopped")
                return
            mode = domain.mode
        if mode == "refuse":
            self._abort("refused")
            return
        if mode == "500":
            self._send(500, _json_bytes({"error": "internal error (fake failure mode)"}))
            return
        route = {"api": service.route_api, "tracking": service.route_tracking, "ip": service.route_ip,
                 "update": service.route_update, "help": service.route_help}[domain.kind]
        try:
            route(self, split.path)
        except Exception as e:  # a fault of the fake must still answer
            traceback.print_exc()
            self._send(500, _json_bytes({"error": "fake service fault: %s" % e}), problem="fault of the fake: %s" % e)

    def _abort(self, outcome):
        self.close_connection = True
        self.server.domain.service.log.close_entry(self.entry, status=outcome)
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def _send(self, status, payload, content_type="application/json; charset=utf-8", problem=None):
        problem = problem or PROBLEM_STATUSES.get(status)
        fields = {"status": status}
        if problem:
            fields["problem"] = problem
        self.server.domain.service.log.close_entry(self.entry, **fields)
        head_only = self.command == "HEAD"
        try:
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            if not head_only:
                self.wfile.write(payload)
        except OSError:
            self.close_connection = True

    def send_json(self, status, obj):
        self._send(status, _json_bytes(obj))

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = _dispatch


class FakeService:
    def __init__(self, args):
        self.args = args
        self.host = LOOPBACK
        self.verbose = args.verbose
        self.stopping = False
        self.profile = os.path.abspath(args.profile)
        os.makedirs(self.profile, exist_ok=True)
        self.service_json = os.path.join(self.profile, "service.json")
        if os.path.exists(self.service_json):
            os.remove(self.service_json)

        self.pki = make_pki.make_pki(self.profile, args.passphrase)
        self.vpn_paths = vpn_material.load_or_make(os.path.join(self.profile, "openvpn"))
        self.ovpn = vpn_material.ovpn_section(self.vpn_paths)
        self.feed = content.UpdateFeed(self.profile, args.update_version)
        self.ssl_contexts = self._ssl_contexts()

        if args.server_list_key:
            self.server_list_key = server_list.key_from_setting(args.server_list_key)
        else:
            self.server_list_key = server_list.key_from_seed(args.seed)
        self.config_key = args.config_key
        self.project_id = args.project_id
        self.config_app_name = args.config_app_name
        self.auto_registration = not args.no_auto_registration
        self.ip_country = args.ip_country
        self.public_ip = args.public_ip
        self.config_override = None
        # exact API paths served by later additions: path -> function(handler)
        self.extra_api_routes = {}
        self.settings_lock = threading.RLock()
        self.total_servers = args.servers
        self.personal_servers = args.personal_servers
        self.server_address = args.server_address
        self.server_list_cipher = args.server_list_cipher
        self.ikev2 = None
        if args.ikev2_responder:
            with open(args.ikev2_responder, encoding="utf-8") as f:
                self.ikev2 = json.load(f)
        self._regenerate_servers()

        state_file = os.path.abspath(args.state_file) if args.state_file else None
        self.accounts = accounts.AccountStore(
            seed=args.seed, device_limit=args.device_limit, sample_mail_domain=args.sample_mail_domain,
            personal_purchases=server_list.personal_purchases(self.personal_servers), state_file=state_file)
        self.accounts.fixed_code = args.fixed_code
        if self.ikev2:
            self.accounts.on_account = self._hand_to_ikev2_responder
            for account in self.accounts.accounts:
                self._hand_to_ikev2_responder(account)
        for spec in args.account or []:
            login, _, password = spec.partition(":")
            self.accounts.ensure_account(login, password)
        self.accounts.save()

        self.log = RequestLog(os.path.join(self.profile, "requests.jsonl"))
        self.domains = self._make_domains()
        self.control = None

    # ----- set-up --------------------------------------------------------------------------------

    def _ssl_contexts(self):
        # The default certificate goes out with the test CA after it: the program's web views
        # recognise the test CA only in the chain a server sends.
        chain = os.path.join(self.args.profile, "server_chain.crt")
        with open(self.pki["server_cert"], "rb") as leaf, open(self.pki["ca_cert"], "rb") as ca:
            chain_pem = leaf.read() + ca.read()
        with open(chain, "wb") as out:
            out.write(chain_pem)
        certs = {
            "default": (chain, self.pki["server_key"]),
            "unpinned": (self.pki["other_server_cert"], self.pki["other_server_key"]),
            "wrong_host": (self.pki["wrong_host_cert"], self.pki["wrong_host_key"]),
        }
        contexts = {}
        for kind, (cert, key) in certs.items():
            for mtls in (False, True):
                context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
                context.minimum_version = ssl.TLSVersion.TLSv1_2
                context.load_cert_chain(cert, key)
                if mtls:
                    context.verify_mode = ssl.CERT_REQUIRED
                    context.load_verify_locations(cafile=self.pki["ca_cert"])
                contexts[(kind, mtls)] = context
        return contexts

    def _make_domains(self):
        args = self.args
        plan = ([("mtls%d" % (i + 1), "api", True, True) for i in range(args.mtls_domains)]
                + [("api%d" % (i + 1), "api", True, False) for i in range(args.plain_domains)]
                + [("track%d" % (i + 1), "tracking", True, False) for i in range(args.tracking_domains)]
                + [("ip", "ip", False, False), ("update", "update", True, False), ("help", "help", True, False)])
        domains = {}
        for index, (name, kind, tls, mtls) in enumerate(plan):
            port = args.port_base + index if args.port_base else 0
            domains[name] = Domain(self, name, kind, port, tls, mtls)
        self.control_port = args.port_base + len(plan) if args.port_base else 0
        return domains

    def _regenerate_servers(self):
        with self.settings_lock:
            responder = (self.ikev2["server_address"], self.ikev2["server_name"]) if self.ikev2 else None
            self.servers = server_list.generate(self.total_servers, self.personal_servers, self.args.seed,
                                                self.server_address, responder)
            if self.ikev2:
                self.servers.append(server_list.local_ikev2_server(self.ikev2["server_address"],
                                                                   self.ikev2["server_name"]))

    def _hand_to_ikev2_responder(self, account):
        """The local IKEv2 responder accepts the account's RADIUS login and password."""
        try:
            vici.load_eap_secret(self.ikev2["vici"], "account-" + account["radius_login"], account["radius_login"],
                                 account["radius_password"])
        except (OSError, vici.ViciError) as e:
            sys.stderr.write("fake_service: the IKEv2 responder did not take an account: %s\n" % e)

    # ----- run -----------------------------------------------------------------------------------

    def start(self):
        for domain in self.domains.values():
            domain.start()
        for spec in self.args.domain_mode or []:
            name, _, mode = spec.partition("=")
            self.domain(name).set_mode(mode)
        for spec in self.args.domain_cert or []:
            name, _, cert = spec.partition("=")
            self.domain(name).set_cert(cert)
        self.control = ControlServer(self)
        self.control_port = self.control.server_address[1]
        threading.Thread(target=self.control.serve_forever, kwargs={"poll_interval": 0.1}, name="control",
                         daemon=True).start()
        info = self.describe()
        tmp = self.service_json + ".tmp"
        fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump(info, f, indent=2)
            f.write("\n")
        os.replace(tmp, self.service_json)
        return info

    def stop(self):
        self.stopping = True
        for domain in self.domains.values():
            domain.release()
        stoppers = [threading.Thread(target=d.stop) for d in self.domains.values()]
        for t in stoppers:
            t.start()
        for t in stoppers:
            t.join()
        if self.control is not None:
            self.control.shutdown()
            self.control.server_close()
        self.accounts.save()
        self.log.close()

    def domain(self, name):
        if name not in self.domains:
            raise KeyError("no domain named %s" % name)
        return self.domains[name]

    def _urls(self, kind, mtls=None):
        return [d.url for d in self.domains.values() if d.kind == kind and (mtls is None or d.mtls == mtls)]

    @property
    def appcast_url(self):
        return self.domains["update"].url + APPCAST_PATH

    @property
    def download_url(self):
        return self.domains["update"].url + "/macos/" + self.feed.file_name

    def describe(self):
        return {
            "pid": os.getpid(),
            "profile": self.profile,
            "host": self.host,
            "mtls_domains": self._urls("api", True),
            "api_domains": self._urls("api", False),
            "tracking_domains": self._urls("tracking"),
            "ip_lookup_host": "%s:%d" % (self.host, self.domains["ip"].port),
            "ip_lookup_url": self.domains["ip"].url,
            "help_url": self.domains["help"].url,
            "web_url": self.domains["update"].url,
            "appcast_url": self.appcast_url,
            "appcast_public_key": self.feed.public_key,
            "update_version": self.feed.version,
            "update_download_url": self.download_url,
            "update_download_size": len(self.feed.payload),
            "server_list_key": server_list.key_to_setting(self.server_list_key),
            "servers": self.total_servers,
            "personal_servers": self.personal_servers,
            "seed": self.args.seed,
            "analytics_project_id": self.project_id,
            "config_authorization_key": self.config_key,
            "config_app_name": self.config_app_name,
            "sample_mail_domain": self.accounts.sample_mail_domain,
            "device_limit": self.accounts.device_limit,
            "ca_file": self.pki["ca_cert"],
            "ca_bundle": self.pki["ca_bundle"],
            "client_identity": self.pki["client_identity"],
            "client_identity_passphrase": self.pki["client_identity_passphrase"],
            "client_cert_pem": self.pki["client_cert"],
            "client_key_pem": self.pki["client_key"],
            "pki": os.path.join(self.profile, make_pki.PKI_DESCRIPTION),
            "openvpn": self.vpn_paths,
            "requests_log": self.log.path,
            "state_file": self.accounts.state_file,
            "control_url": "http://%s:%d" % (self.host, self.control_port),
            "domains": [d.describe() for d in self.domains.values()],
        }

    # ----- routes --------------------------------------------------------------------------------

    def config_document(self):
        with self.settings_lock:
            if self.config_override is not None:
                return self.config_override
            return content.config_document(
                api_domains=self._urls("api", False), mtls_domains=self._urls("api", True),
                tracking_domains=self._urls("tracking"), appcast_url=self.appcast_url,
                update_version=self.feed.version, download_page=self.domains["update"].url + "/web/download",
                web_base=self.domains["update"].url, help_base=self.domains["help"].url,
                auto_registration=self.auto_registration)

    def route_api(self, h, path):
        params = dict(h.query_pairs)
        if path in self.extra_api_routes:
            return self.extra_api_routes[path](h)
        if path in (CONFIG_PATH, CONFIG_DATA_PATH):
            wanted = "GET" if path == CONFIG_PATH else "POST"
            if h.command != wanted:
                return h.send_json(405, {"error": "use %s" % wanted})
            if h.headers.get("Authorization") != self.config_key:
                return h.send_json(401, {"error": "bad or missing Authorization"})
            if params.get("appName") != self.config_app_name:
                return h.send_json(404, {"error": "no configuration for appName %r" % params.get("appName")})
            if path == CONFIG_DATA_PATH:
                try:
                    request = json.loads(h.body.decode("utf-8"))
                except (UnicodeDecodeError, ValueError):
                    request = None
                if not isinstance(request, dict) or any(k not in request for k in CONFIG_REQUEST_KEYS) \
                        or not isinstance(request.get("ip_data"), dict):
                    return h.send_json(400, {"error": "body must be a JSON object with %s"
                                                      % ", ".join(CONFIG_REQUEST_KEYS)})
            return h.send_json(200, self.config_document())
        if path.startswith(AUTH_PREFIX) or path.startswith(SMS_PREFIX):
            if h.command != "GET":
                return h.send_json(405, {"error": "use GET"})
            if path.startswith(AUTH_PREFIX):
                status, reply = self.accounts.handle_auth(path[len(AUTH_PREFIX):], h.query_pairs)
            else:
                status, reply = self.accounts.handle_sms(path[len(SMS_PREFIX):], h.query_pairs)
            return h.send_json(status, reply)
        if path == SERVER_LIST_PATH:
            if h.command != "GET":
                return h.send_json(405, {"error": "use GET"})
            with self.settings_lock:
                servers = server_list.select(self.servers, include_vip=params.get("isVip", "true") != "false",
                                             include_personal=params.get("personal", "true") != "false")
                key = self.server_list_key
                if self.server_list_cipher == "wrong_key":
                    # A list the client cannot decipher: the same form under another key.
                    key = bytes(b ^ 0x5A for b in key)
            body = server_list.encode_reply(server_list.document(servers, self.ovpn), key)
            return h._send(200, body, "text/plain; charset=us-ascii")
        return h.send_json(404, {"error": "no such endpoint"})

    def route_tracking(self, h, path):
        project = path[1:]
        if not project.isdigit():
            return h.send_json(404, {"error": "no such endpoint"})
        if h.command != "POST":
            return h.send_json(405, {"error": "use POST"})
        if int(project) != self.project_id:
            return h.send_json(404, {"error": "unknown project %s" % project})
        fields = urllib.parse.parse_qsl((h.body or b"").decode("utf-8", "replace"), keep_blank_values=True)
        h.entry["form"] = fields
        self.log.add_analytics({
            "seq": h.entry["seq"], "time": h.entry["time"], "domain": h.server.domain.name,
            "project_id": int(project), "table": fields[0][1] if fields and fields[0][0] == "metric" else None,
            "fields": fields,
        })
        return h.send_json(200, {"ok": True})

    def route_ip(self, h, path):
        if path not in ("/json", "/json/"):
            return h.send_json(404, {"status": "fail", "message": "invalid query"})
        info = content.ip_info(self.ip_country, self.public_ip)
        return h.send_json(200, content.ip_answer(info, dict(h.query_pairs).get("fields")))

    def route_update(self, h, path):
        if h.command not in ("GET", "HEAD"):
            return h.send_json(405, {"error": "use GET"})
        if path == APPCAST_PATH:
            return h._send(200, self.feed.rss(self.appcast_url, self.download_url).encode(),
                           "application/rss+xml; charset=utf-8")
        if path == "/macos/" + self.feed.file_name:
            return h._send(200, self.feed.payload, "application/octet-stream")
        if path == "/web/banner.svg":
            return h._send(200, content.BANNER_SVG.encode(), "image/svg+xml")
        if path.startswith("/web/"):
            page = "<!doctype html><title>Tanvex</title><p>Test page %s of the local fake service.</p>\n" % (
                path[5:].replace("<", "&lt;"))
            return h._send(200, page.encode(), "text/html; charset=utf-8")
        return h.send_json(404, {"error": "no such file"})


    def route_help(self, h, path):
        """The web support form (it echoes its query) and the help-centre articles."""
        if h.command not in ("GET", "HEAD"):
            return h.send_json(405, {"error": "use GET"})
        html = "text/html; charset=utf-8"
        if path == "/web/support":
            query = urllib.parse.urlsplit(h.path).query
            return h._send(200, content.support_form(query, h.query_pairs).encode(), html)
        parts = path.split("/")
        # "", "hc", locale, "articles", id
        if (len(parts) == 5 and parts[1] == "hc" and parts[2] in content.HELP_LOCALES and parts[3] == "articles"
                and parts[4].isdigit()):
            return h._send(200, content.help_article(parts[2], parts[4]).encode(), html)
        return h._send(404, b"<!doctype html><title>Not found</title><p>No such page.</p>\n", html)


class ControlHandler(http.server.BaseHTTPRequestHandler):
    """Inspection and control of a running fake service (plain HTTP, loopback only)."""

    protocol_version = "HTTP/1.1"
    server_version = "FakeServiceControl/1.0"
    sys_version = ""

    def log_message(self, fmt, *args):
        if self.server.service.verbose:
            sys.stderr.write("[control] %s\n" % (fmt % args))

    def _reply(self, status, obj):
        payload = _json_bytes(obj)
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length > 0 else b""
        text = raw.decode("utf-8").strip()
        if not text:
            return {}
        try:
            return json.loads(text)
        except ValueError:
            return text

    def do_GET(self):
        service = self.server.service
        split = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(split.query))
        path = split.path.rstrip("/") or "/"
        if path in ("/", "/service"):
            return self._reply(200, service.describe())
        if path == "/requests":
            try:
                since = int(query.get("since", 0))
            except ValueError:
                return self._reply(400, {"error": "since must be a number"})
            return self._reply(200, service.log.query(query.get("domain"), query.get("path"), since))
        if path == "/problems":
            return self._reply(200, service.log.problems())
        if path == "/analytics":
            with service.log.lock:
                return self._reply(200, list(service.log.analytics))
        if path == "/state":
            state = service.accounts.snapshot()
            state["domains"] = [d.describe() for d in service.domains.values()]
            return self._reply(200, state)
        if path == "/config":
            return self._reply(200, service.config_document())
        if path == "/servers":
            with service.settings_lock:
                return self._reply(200, server_list.document(service.servers, service.ovpn))
        return self._reply(404, {"error": "no such control endpoint"})

    def do_POST(self):
        service = self.server.service
        split = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(split.query))
        parts = [p for p in split.path.split("/") if p]
        body = self._body()
        try:
            if parts == ["reset"]:
                service.log.reset()
                for domain in service.domains.values():
                    domain.set_mode("normal")
                    domain.release()
                if isinstance(body, dict) and body.get("accounts"):
                    service.accounts.reset()
                    service.accounts.save()
                return self._reply(200, {"ok": True})
            if len(parts) == 3 and parts[0] == "domain" and parts[2] in ("mode", "cert"):
                value = query.get(parts[2]) or (body.get(parts[2]) if isinstance(body, dict) else body)
                domain = service.domain(parts[1])
                (domain.set_mode if parts[2] == "mode" else domain.set_cert)(str(value))
                return self._reply(200, domain.describe())
            if parts == ["release"]:
                names = [query["domain"]] if "domain" in query else list(service.domains)
                for name in names:
                    service.domain(name).release()
                return self._reply(200, {"ok": True, "released": names})
            if parts == ["accounts"]:
                if not isinstance(body, dict):
                    return self._reply(400, {"error": "body must be a JSON object"})
                try:
                    with service.accounts.lock:
                        account = service.accounts.create_account(
                            email=body.get("email", ""), phone=body.get("phone", ""),
                            password=body.get("password", ""), sample=bool(body.get("sample")),
                            devices=body.get("devices"))
                        reply = service.accounts.account_reply(account)
                except accounts.BadRequest as e:
                    return self._reply(400, {"error": str(e)})
                service.accounts.save()
                return self._reply(200, reply)
            if parts == ["accounts", "radius_password"]:
                if not isinstance(body, dict) or not isinstance(body.get("radius_login"), str):
                    return self._reply(400, {"error": "body must be a JSON object with \"radius_login\""})
                password = body.get("radius_password")
                if password is not None and (not isinstance(password, str) or not password):
                    return self._reply(400, {"error": "radius_password must be a text that is not empty"})
                account = service.accounts.change_radius_password(body["radius_login"], password)
                if account is None:
                    return self._reply(404, {"error": "no account has that RADIUS login"})
                service.accounts.save()
                with service.accounts.lock:
                    reply = service.accounts.account_reply(account)
                return self._reply(200, reply)
            if parts == ["config"]:
                if body == "reset" or body == {}:
                    value = None
                elif isinstance(body, dict):
                    value = body
                else:
                    return self._reply(400, {"error": "body must be a JSON object"})
                with service.settings_lock:
                    service.config_override = value
                return self._reply(200, service.config_document())
            if parts == ["settings"]:
                return self._reply(200, self._settings(service, body))
        except (KeyError, ValueError, TypeError) as e:
            return self._reply(400, {"error": str(e).strip("'\"")})
        return self._reply(404, {"error": "no such control endpoint"})

    @staticmethod
    def _settings(service, body):
        if not isinstance(body, dict):
            raise ValueError("body must be a JSON object")
        known = {"device_limit", "fixed_code", "auto_registration", "grant_personal", "servers",
                 "personal_servers", "server_address", "ip_country", "public_ip", "server_list_cipher"}
        unknown = set(body) - known
        if unknown:
            raise ValueError("unknown settings: %s" % ", ".join(sorted(unknown)))
        with service.accounts.lock:
            if "device_limit" in body:
                service.accounts.device_limit = int(body["device_limit"])
            if "fixed_code" in body:
                service.accounts.fixed_code = body["fixed_code"] or None
            if "grant_personal" in body:
                service.accounts.grant_personal = bool(body["grant_personal"])
        with service.settings_lock:
            if "auto_registration" in body:
                service.auto_registration = bool(body["auto_registration"])
            if "ip_country" in body:
                service.ip_country = str(body["ip_country"])
            if "public_ip" in body:
                service.public_ip = str(body["public_ip"])
            if "server_list_cipher" in body:
                if body["server_list_cipher"] not in SERVER_LIST_CIPHERS:
                    raise ValueError("server_list_cipher must be one of %s" % ", ".join(SERVER_LIST_CIPHERS))
                service.server_list_cipher = body["server_list_cipher"]
            regenerate = False
            for key in ("servers", "personal_servers"):
                if key in body:
                    value = int(body[key])
                    if value < 0:
                        raise ValueError("%s must not be negative" % key)
                    setattr(service, "total_servers" if key == "servers" else key, value)
                    regenerate = True
            if "server_address" in body:
                service.server_address = body["server_address"] or None
                regenerate = True
            if regenerate:
                service._regenerate_servers()
                service.accounts.personal_purchases = server_list.personal_purchases(service.personal_servers)
        return {"device_limit": service.accounts.device_limit, "fixed_code": service.accounts.fixed_code,
                "grant_personal": service.accounts.grant_personal, "auto_registration": service.auto_registration,
                "servers": service.total_servers, "personal_servers": service.personal_servers,
                "server_address": service.server_address, "ip_country": service.ip_country,
                "public_ip": service.public_ip, "server_list_cipher": service.server_list_cipher}


class ControlServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, service):
        self.service = service
        super().__init__((service.host, service.control_port), ControlHandler)


def parse_args(argv):
    p = argparse.ArgumentParser(description="Local fake of the service back end.")
    p.add_argument("--profile", required=True, metavar="DIR",
                   help="folder for the PKI, keys, service.json and requests.jsonl")
    p.add_argument("--port-base", type=int, default=0, metavar="N",
                   help="listen on N, N+1, ... (mtls, api, tracking, ip, update, control); default: free ports")
    p.add_argument("--servers", type=int, default=500, metavar="N", help="servers in the list, personal ones included")
    p.add_argument("--personal-servers", type=int, default=2, metavar="N")
    p.add_argument("--server-address", help="address every generated server points at")
    p.add_argument("--ikev2-responder", metavar="FILE",
                   help="responder.json of tools/fake_service/ikev2_responder.py: every server of type ikev2 "
                        "points at it, and so does one more, under Germany as the city \"Local IKEv2\"; it "
                        "accepts every account's RADIUS login")
    p.add_argument("--state-file", help="keep the accounts in this JSON file across runs")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--mtls-domains", type=int, default=3)
    p.add_argument("--plain-domains", type=int, default=3)
    p.add_argument("--tracking-domains", type=int, default=4)
    p.add_argument("--domain-mode", action="append", metavar="NAME=MODE",
                   help="start a domain in a mode: %s" % "|".join(MODES))
    p.add_argument("--domain-cert", action="append", metavar="NAME=KIND",
                   help="serve a domain with another certificate: %s" % "|".join(CERT_KINDS))
    p.add_argument("--device-limit", type=int, default=3)
    p.add_argument("--account", action="append", metavar="LOGIN:PASSWORD",
                   help="create this account at start (an all-digit login is a phone number)")
    p.add_argument("--fixed-code", help="use this code for every SMS and e-mail reset code")
    p.add_argument("--sample-mail-domain", default="sample.tanvex.test")
    p.add_argument("--no-auto-registration", action="store_true")
    p.add_argument("--config-key", default=DEFAULT_CONFIG_KEY, help="expected configuration Authorization key")
    p.add_argument("--config-app-name", default=DEFAULT_CONFIG_APP_NAME)
    p.add_argument("--project-id", type=int, default=DEFAULT_PROJECT_ID, help="expected analytics project id")
    p.add_argument("--server-list-key", help="22-character unpadded Base64 key (default: derived from --seed)")
    p.add_argument("--server-list-cipher", choices=SERVER_LIST_CIPHERS, default="normal",
                   help="wrong_key: the list is enciphered under another key, so it does not decipher")
    p.add_argument("--passphrase", help="pass phrase of a newly made client-app.pfx (default: random)")
    p.add_argument("--update-version", default="1.1.0")
    p.add_argument("--ip-country", default="DE")
    p.add_argument("--public-ip", default="203.0.113.7")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)
    for name in ("servers", "personal_servers", "mtls_domains", "plain_domains", "tracking_domains", "device_limit"):
        if getattr(args, name) < 0:
            p.error("--%s must not be negative" % name.replace("_", "-"))
    if args.server_list_key:
        try:
            server_list.key_from_setting(args.server_list_key)
        except ValueError as e:
            p.error(str(e))
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    try:
        service = FakeService(args)
    except (OSError, ValueError) as e:
        sys.stderr.write("fake_service: cannot start: %s\n" % e)
        return 1
    try:
        info = service.start()
    except (OSError, KeyError, ValueError) as e:
        service.stop()
        sys.stderr.write("fake_service: cannot start: %s\n" % str(e).strip("'\""))
        return 1
    json.dump(info, sys.stdout, indent=2)
    sys.stdout.write("\n")
    sys.stdout.flush()
    while not stop.wait(0.5):
        pass
    service.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
