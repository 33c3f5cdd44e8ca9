"""Self-test of the local fake service: starts it on free ports in a temporary folder and talks
to it as the client would."""

import base64
import http.client
import json
import os
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import accounts  # noqa: E402
import leftovers  # noqa: E402
import make_pki  # noqa: E402
import server_list  # noqa: E402
import vici  # noqa: E402

from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PublicKey  # noqa: E402

SERVERS = 500
START_TIMEOUT = 30


class Client:
    """Minimal HTTP(S) client over http.client, one connection per request."""

    def __init__(self, info):
        self.info = info

    def context(self, client_cert=False, other_client=False):
        context = ssl.create_default_context(cafile=self.info["ca_file"])
        if client_cert:
            context.load_cert_chain(self.info["client_cert_pem"], self.info["client_key_pem"])
        if other_client:
            pki = make_pki.load_pki(self.info["profile"])
            context.load_cert_chain(pki["other_client_cert"], pki["other_client_key"])
        return context

    def request(self, url, method="GET", body=None, headers=None, client_cert=False, other_client=False):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme == "https":
            conn = http.client.HTTPSConnection(parts.hostname, parts.port, timeout=10,
                                               context=self.context(client_cert, other_client))
        else:
            conn = http.client.HTTPConnection(parts.hostname, parts.port, timeout=10)
        target = parts.path + ("?" + parts.query if parts.query else "")
        try:
            conn.request(method, target, body=body, headers=headers or {})
            response = conn.getresponse()
            return response.status, response.read()
        finally:
            conn.close()

    def json(self, url, **kwargs):
        status, body = self.request(url, **kwargs)
        return status, json.loads(body)

    def control(self, path, body=None):
        method = "GET" if body is None else "POST"
        data = body if isinstance(body, (bytes, type(None))) else json.dumps(body).encode()
        return self.json(self.info["control_url"] + path, method=method, body=data)


def auth_url(base, method, data_pairs, extra=()):
    query = [("appTitle", "default"), ("data", accounts.encode_data(data_pairs)), ("api_v", "2.2")]
    query += list(extra) + [("platformOriginal", "macos"), ("ts", str(int(time.time())))]
    return base + "/rest/auth_v2/" + method + "?" + urllib.parse.urlencode(query)


class FakeServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="fake_service_test_")
        cls.profile = os.path.join(cls.tmp, "profile")
        cls.output = open(os.path.join(cls.tmp, "service.out"), "w+b")
        cls.proc = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "fake_service.py"), "--profile", cls.profile,
             "--servers", str(SERVERS), "--device-limit", "2", "--account", "known@example.test:secret123"],
            stdout=cls.output, stderr=subprocess.STDOUT)
        service_json = os.path.join(cls.profile, "service.json")
        deadline = time.time() + START_TIMEOUT
        while not os.path.exists(service_json):
            if cls.proc.poll() is not None or time.time() > deadline:
                cls.proc.kill()
                cls.proc.wait()
                cls.output.seek(0)
                raise RuntimeError("fake service did not start: %s" % cls.output.read().decode())
            time.sleep(0.05)
        with open(service_json, encoding="utf-8") as f:
            cls.info = json.load(f)
        cls.client = Client(cls.info)

    @classmethod
    def tearDownClass(cls):
        cls.proc.send_signal(signal.SIGTERM)
        try:
            cls.proc.wait(timeout=10)
        finally:
            if cls.proc.poll() is None:
                cls.proc.kill()
                cls.proc.wait()
            cls.output.seek(0)
            output = cls.output.read().decode()
            cls.output.close()
            shutil.rmtree(cls.tmp, ignore_errors=True)
        # the service prints its description and nothing else unless something went wrong
        if "Traceback" in output:
            raise AssertionError("fake service reported errors:\n" + output)

    def setUp(self):
        self.client.control("/reset", {})

    def config_url(self, base, path="rest/applicationConfigs/config"):
        return (base + "/" + path + "?appTitle=default&appName=tanvex_main&appVersion=prod&countryCode=CN"
                "&timestamp=%d" % int(time.time() * 1000))

    # ----- TLS --------------------------------------------------------------------------------------

    def test_mtls_domain_requires_a_client_certificate_of_the_test_ca(self):
        url = self.config_url(self.info["mtls_domains"][0])
        headers = {"Authorization": self.info["config_authorization_key"], "Content-Type": "application/json"}
        for other in (False, True):
            with self.subTest(other_client=other), self.assertRaises((ssl.SSLError, ConnectionError, OSError)):
                self.client.request(url, headers=headers, other_client=other)
        status, _ = self.client.request(url, headers=headers, client_cert=True)
        self.assertEqual(status, 200)
        _, records = self.client.control("/requests?domain=mtls1")
        self.assertEqual([r["status"] for r in records], ["tls_handshake_failed"] * 2 + [200])
        self.assertTrue(records[-1]["client_cert"])
        self.assertEqual(records[-1]["headers"]["Authorization"], self.info["config_authorization_key"])

    def test_plain_domain_needs_no_client_certificate(self):
        status, _ = self.client.request(self.config_url(self.info["api_domains"][0]),
                                        headers={"Authorization": self.info["config_authorization_key"]})
        self.assertEqual(status, 200)

    # ----- configuration ---------------------------------------------------------------------------

    def test_configuration_request_rules(self):
        base = self.info["api_domains"][0]
        key = self.info["config_authorization_key"]
        body = json.dumps({"bundle_id": "com.tanvex", "device_locale": "EN", "device_country": "US",
                           "ip_data": {}}).encode()
        cases = [
            ("GET with key", "rest/applicationConfigs/config", "GET", None, key, 200),
            ("GET without key", "rest/applicationConfigs/config", "GET", None, None, 401),
            ("GET with wrong key", "rest/applicationConfigs/config", "GET", None, "0" * 32, 401),
            ("POST to config", "rest/applicationConfigs/config", "POST", body, key, 405),
            ("POST with body", "rest/applicationConfigs/configData", "POST", body, key, 200),
            ("POST without ip_data", "rest/applicationConfigs/configData", "POST", b'{"bundle_id":"x"}', key, 400),
        ]
        for name, path, method, payload, auth, expected in cases:
            with self.subTest(name):
                headers = {"Content-Type": "application/json"}
                if auth:
                    headers["Authorization"] = auth
                status, reply = self.client.request(self.config_url(base, path), method=method, body=payload,
                                                    headers=headers)
                self.assertEqual(status, expected, reply)
        status, document = self.client.json(self.config_url(base), headers={"Authorization": key})
        self.assertEqual(document["api_domains_mtls"], self.info["mtls_domains"])
        self.assertEqual(document["api_domains"], self.info["api_domains"])
        self.assertEqual(document["tracking_domains"], self.info["tracking_domains"])
        self.assertEqual(document["in_app_update"]["app_cast_link"], self.info["appcast_url"])
        self.assertEqual([b["id"] for b in document["macos"]["split"]], ["fake-a", "fake-b"])
        # The side menu's two extra entries; the promotion's page is served.
        extras = document["menu_extra_options"]
        self.assertEqual([(e["style"], e["action"]) for e in extras][0], ("menu_standard", "support"))
        promo = extras[1]["action"]
        self.assertTrue(promo.startswith("web(") and promo.endswith("/web/promo)"), promo)
        self.assertEqual(extras[1]["metric"], "menu_promo_click")
        status, page = self.client.request(promo[len("web("):-1])
        self.assertEqual(status, 200, page)
        # The other editions' download pages, each served; none for the television.
        links = document["links"]
        editions = {"ios_download_link": "ios", "android_download_link": "android",
                    "windows_download_link": "windows", "macos_download_link": "macos",
                    "macos_intel_download_link": "macos-intel"}
        for key, edition in editions.items():
            with self.subTest(key):
                self.assertTrue(links[key].endswith("/web/download/" + edition), links[key])
                status, page = self.client.request(links[key])
                self.assertEqual(status, 200, page)
        self.assertNotIn("tv_download_link", links)
        # The account page's link is on the web site the description names (the client's
        # "service_web_site"), so it gets the account token.
        self.assertEqual(links["web_login"], self.info["web_url"] + "/web/login")
        # The invite page of the share screen, with a query of its own, served.
        self.assertTrue(links["share"].endswith("/web/invite?campaign=friends"), links["share"])
        status, page = self.client.request(links["share"])
        self.assertEqual(status, 200, page)

    def test_configuration_has_a_text_banner_off_line_and_a_served_picture_on_line(self):
        key = self.info["config_authorization_key"]
        _, document = self.client.json(self.config_url(self.info["api_domains"][0]), headers={"Authorization": key})
        info, image = document["banners"]
        self.assertEqual((info["type"], info["condition"]), ("info", "vpn(!=connected)"))
        self.assertEqual(sorted(info["data"]), ["accent", "button", "text", "user_borders"])
        self.assertEqual(sorted(info["data"]["text"]), ["en", "zh"])
        self.assertEqual((image["type"], image["condition"]), ("image", "vpn(==connected)"))
        status, picture = self.client.request(image["data"]["en"])
        self.assertEqual(status, 200)
        self.assertTrue(picture.startswith(b"<svg "))

    # ----- server list -----------------------------------------------------------------------------

    def test_server_list_deciphers_with_the_shared_key(self):
        key_text = self.info["server_list_key"]
        self.assertEqual(len(key_text), 22)
        url = (self.info["mtls_domains"][0] + "/rest/vpn/serverListZip?appTitle=default&platform=Android"
               "&isTest=false&version=1&isVip=true&personal=true")
        status, body = self.client.request(url, client_cert=True)
        self.assertEqual(status, 200)
        self.assertFalse(body.endswith(b"\n"))
        document = server_list.decode_reply(body, server_list.key_from_setting(key_text))
        servers = document["list"]
        self.assertTrue(document["ok"])
        self.assertEqual(len(servers), SERVERS)
        self.assertEqual(len({s["guid"] for s in servers}), SERVERS)
        self.assertEqual(sum(s["personal"] for s in servers), self.info["personal_servers"])
        self.assertEqual({s["server_type"] for s in servers}, {"openvpn_xor", "ovpnxortcp", "ikev2"})
        self.assertEqual({s["is_vip"] for s in servers}, {True, False})
        self.assertTrue(any(s["is_optimal"] for s in servers))
        self.assertEqual(sorted(document["ovpn"]), ["ca", "cert", "key", "tls-crypt"])
        self.assertTrue(document["ovpn"]["tls-crypt"].startswith("<tls-crypt>\n"))
        # Under another key the list does not come out: its padding is wrong, or (once in some 256
        # tries) what comes out is no gzip stream.
        with self.assertRaises((ValueError, OSError)):
            server_list.decode_reply(body, bytes(16))

    def test_a_list_under_the_wrong_key_does_not_decipher_until_switched_back(self):
        url = (self.info["mtls_domains"][0] + "/rest/vpn/serverListZip?appTitle=default&platform=Android"
               "&isTest=false&version=1&isVip=true&personal=true")
        key = server_list.key_from_setting(self.info["server_list_key"])
        status, settings = self.client.control("/settings", {"server_list_cipher": "wrong_key"})
        self.assertEqual((status, settings["server_list_cipher"]), (200, "wrong_key"))
        status, body = self.client.request(url, client_cert=True)
        self.assertEqual(status, 200)
        base64.b64decode(body, validate=True)  # still the list's form
        with self.assertRaises(ValueError):
            server_list.decode_reply(body, key)
        status, _ = self.client.control("/settings", {"server_list_cipher": "sideways"})
        self.assertEqual(status, 400)
        self.client.control("/settings", {"server_list_cipher": "normal"})
        status, body = self.client.request(url, client_cert=True)
        self.assertEqual(len(server_list.decode_reply(body, key)["list"]), SERVERS)

    def test_requests_the_service_does_not_take_are_marked_as_problems(self):
        base = self.info["api_domains"][0]
        headers = {"Authorization": self.info["config_authorization_key"]}
        self.assertEqual(self.client.request(self.config_url(base), headers=headers)[0], 200)
        self.assertEqual(self.client.request(base + "/rest/nowhere")[0], 404)
        self.assertEqual(self.client.request(self.config_url(base))[0], 401)
        self.client.control("/domain/api2/mode", b"500")
        self.assertEqual(self.client.request(self.config_url(self.info["api_domains"][1]), headers=headers)[0], 500)
        _, problems = self.client.control("/problems")
        self.assertEqual([(p["path"], p["status"], p["problem"]) for p in problems],
                         [("/rest/nowhere", 404, "no such endpoint"),
                          ("/rest/applicationConfigs/config", 401, "not authorised")])
        with open(self.info["requests_log"], encoding="utf-8") as f:
            marked = [json.loads(line).get("problem") for line in f]
        self.assertEqual(marked, [None, "no such endpoint", "not authorised", None])

    # ----- accounts --------------------------------------------------------------------------------

    def test_sign_up_and_sign_in_round_trip(self):
        base = self.info["api_domains"][0]
        device = [("deviceType", "MacOS"), ("deviceName", "Mac mini")]
        status, reply = self.client.json(auth_url(base, "autoreg", [("deviceId", "dev-a")] + device
                                                  + [("ts", "1")], [("sync", "false")]))
        self.assertEqual((status, reply["error_code"]), (200, 0))
        self.assertTrue(reply["user"]["email"].endswith("@" + self.info["sample_mail_domain"]))
        token = reply["token"]

        _, reply = self.client.json(auth_url(base, "changeAccount", [
            ("email", "new.user@example.test"), ("phone", ""), ("pwd", "p&ss=word"),
            ("oldLogin", reply["user"]["email"]), ("token", token), ("idfa", "dev-a")]))
        self.assertEqual(reply["error_code"], 0)
        self.assertEqual(reply["user"]["email"], "new.user@example.test")

        sign_in = [("email", "new.user@example.test"), ("pwd", "p&ss=word"), ("aToken", "dev-b")] + device
        _, reply = self.client.json(auth_url(base, "auth", sign_in))
        self.assertEqual(reply["error_code"], 0)
        self.assertEqual(reply["token"], token)
        self.assertEqual([(d["aToken"], d["logout_status"]) for d in reply["devices"]],
                         [("dev-a", False), ("dev-b", False)])

        self.assertEqual(reply["user"]["tempPwd"], "p&ss=word")

        _, reply = self.client.json(auth_url(base, "getUser", [("token", token), ("aToken", "dev-b")],
                                             [("sync", "true")]))
        self.assertEqual(reply["token"], token)
        self.assertEqual(reply["user"]["tempPwd"], "p&ss=word")

        _, records = self.client.control("/requests?path=/rest/auth_v2/auth")
        self.assertEqual(records[0]["data"], [list(p) for p in sign_in])
        self.assertEqual([k for k, _ in records[0]["params"]], ["appTitle", "data", "api_v", "platformOriginal", "ts"])

    def test_the_service_changes_an_accounts_vpn_password(self):
        base = self.info["api_domains"][0]
        _, created = self.client.control("/accounts", {"email": "vpn@example.test", "password": "secret123"})
        login, before = created["login"], created["password"]
        status, changed = self.client.control("/accounts/radius_password", {"radius_login": login})
        self.assertEqual(status, 200)
        self.assertEqual(changed["login"], login)
        self.assertNotEqual(changed["password"], before)
        _, chosen = self.client.control("/accounts/radius_password", {"radius_login": login,
                                                                      "radius_password": "chosen-pass-1"})
        self.assertEqual(chosen["password"], "chosen-pass-1")
        _, reply = self.client.json(auth_url(base, "getUser", [("token", created["token"]), ("aToken", "d")]))
        self.assertEqual((reply["login"], reply["password"]), (login, "chosen-pass-1"))
        for body, code in [({"radius_login": "u-nobody"}, 404), ({}, 400), ([login], 400),
                           ({"radius_login": login, "radius_password": ""}, 400)]:
            with self.subTest(body=body):
                status, _ = self.client.control("/accounts/radius_password", body)
                self.assertEqual(status, code)

    def test_account_refusals(self):
        base = self.info["api_domains"][0]
        device = [("deviceType", "MacOS"), ("deviceName", "Mac")]
        known = [("email", "known@example.test")]
        cases = [
            ("unknown user", "auth", [("email", "nobody@example.test"), ("pwd", "x")], 13),
            ("wrong password", "auth", known + [("pwd", "wrong")], 23),
            ("empty password", "auth", known + [("pwd", "")], 22),
            ("empty login", "auth", [("email", ""), ("pwd", "x")], 21),
            ("unknown token", "getUser", [("token", "nope"), ("aToken", "d")], 52),
            ("device not bound", "idfa", [("value", "never-seen")] + device, 13),
        ]
        for name, method, data, code in cases:
            with self.subTest(name):
                _, reply = self.client.json(auth_url(base, method, data))
                self.assertEqual(reply["error_code"], code)
        status, _ = self.client.request(base + "/rest/auth_v2/auth?api_v=2.2")
        self.assertEqual(status, 400)

    def test_device_limit_reply_carries_token_and_devices(self):
        base = self.info["api_domains"][1]
        _, created = self.client.control("/accounts", {"email": "limit@example.test", "password": "secret123"})
        for device in ("d1", "d2"):
            _, reply = self.client.json(auth_url(base, "auth", [("email", "limit@example.test"),
                                                                ("pwd", "secret123"), ("aToken", device)]))
            self.assertEqual(reply["error_code"], 0)
        _, refusal = self.client.json(auth_url(base, "auth", [("email", "limit@example.test"), ("pwd", "secret123"),
                                                              ("aToken", "d3")]))
        self.assertEqual(refusal["error_code"], 14)
        self.assertEqual(refusal["token"], created["token"])
        self.assertEqual([d["aToken"] for d in refusal["devices"]], ["d1", "d2"])
        _, reply = self.client.json(auth_url(base, "logout", [("token", refusal["token"]), ("aToken", "d1")]))
        self.assertEqual(reply["error_code"], 0)
        _, reply = self.client.json(auth_url(base, "auth", [("email", "limit@example.test"), ("pwd", "secret123"),
                                                            ("aToken", "d3")]))
        self.assertEqual(reply["error_code"], 0)

    def test_an_account_made_with_active_devices(self):
        base = self.info["api_domains"][0]
        devices = [{"aToken": "phone-1", "deviceType": "iPhone", "deviceName": "iPhone 15"},
                   {"aToken": "pc-1", "deviceType": "Windows", "deviceName": "ThinkPad"}]
        status, created = self.client.control("/accounts", {"email": "busy@example.test", "password": "secret123",
                                                            "devices": devices})
        self.assertEqual(status, 200)
        self.assertEqual([(d["aToken"], d["deviceType"], d["deviceName"], d["logout_status"])
                          for d in created["devices"]],
                         [("phone-1", "iPhone", "iPhone 15", False), ("pc-1", "Windows", "ThinkPad", False)])
        # They count against the limit (2 here), and a sign-out of one of them frees a place.
        _, refusal = self.client.json(auth_url(base, "auth", [("email", "busy@example.test"), ("pwd", "secret123"),
                                                              ("aToken", "this-mac")]))
        self.assertEqual(refusal["error_code"], 14)
        self.assertEqual([d["aToken"] for d in refusal["devices"]], ["phone-1", "pc-1"])
        _, reply = self.client.json(auth_url(base, "logout", [("token", created["token"]), ("aToken", "pc-1")]))
        self.assertEqual(reply["error_code"], 0)
        _, reply = self.client.json(auth_url(base, "auth", [("email", "busy@example.test"), ("pwd", "secret123"),
                                                            ("aToken", "this-mac")]))
        self.assertEqual(reply["error_code"], 0)
        _, state = self.client.control("/state")
        account = next(a for a in state["accounts"] if a["email"] == "busy@example.test")
        self.assertEqual([(d["aToken"], d["logout_status"]) for d in account["devices"]],
                         [("phone-1", False), ("pc-1", True), ("this-mac", False)])

    def test_a_malformed_device_list_makes_no_account(self):
        for name, devices in [("not a list", {"aToken": "x"}), ("no token", [{"deviceType": "Mac"}]),
                              ("token twice", [{"aToken": "a"}, {"aToken": "a"}]),
                              ("name not text", [{"aToken": "a", "deviceName": 7}])]:
            with self.subTest(name):
                status, reply = self.client.control("/accounts", {"email": "bad@example.test", "password": "x1234567",
                                                                  "devices": devices})
                self.assertEqual(status, 400)
                self.assertIn("error", reply)
        _, state = self.client.control("/state")
        self.assertFalse(any(a["email"] == "bad@example.test" for a in state["accounts"]))

    def test_a_limit_of_no_device_refuses_every_new_sign_in_and_keeps_the_signed_in_ones(self):
        base = self.info["api_domains"][0]
        self.client.control("/accounts", {"email": "zero@example.test", "password": "secret123"})

        def sign_in(device):
            return self.client.json(auth_url(base, "auth", [("email", "zero@example.test"), ("pwd", "secret123"),
                                                            ("aToken", device)]))[1]

        self.assertEqual(sign_in("kept")["error_code"], 0)
        try:
            _, settings = self.client.control("/settings", {"device_limit": 0})
            self.assertEqual(settings["device_limit"], 0)
            refusal = sign_in("new")
            self.assertEqual(refusal["error_code"], 14)
            self.assertTrue(refusal["token"])
            self.assertEqual([d["aToken"] for d in refusal["devices"]], ["kept"])
            self.assertEqual(sign_in("kept")["error_code"], 0)
            # Once that device is signed out, the refusal lists no device at all.
            _, reply = self.client.json(auth_url(base, "logout", [("token", refusal["token"]), ("aToken", "kept")]))
            self.assertEqual(reply["error_code"], 0)
            refusal = sign_in("kept")
            self.assertEqual((refusal["error_code"], refusal["devices"]), (14, []))
        finally:
            self.client.control("/settings", {"device_limit": 2})

    def test_password_restore_by_email_and_sms(self):
        base = self.info["api_domains"][2]
        self.client.control("/accounts", {"email": "lost@example.test", "phone": "15550001111",
                                          "password": "oldpass1"})
        _, reply = self.client.json(auth_url(base, "recoveryPwdCode", [("email", "lost@example.test")]))
        self.assertEqual(reply["error_code"], 0)
        _, state = self.client.control("/state")
        code = state["email_codes"]["lost@example.test"]["code"]
        # The program's code field takes exactly this many digits, as the real service sends.
        self.assertRegex(code, r"^[0-9]{5}$")
        wrong = "x" + code
        _, reply = self.client.json(auth_url(base, "verifyResetCode", [("email", "lost@example.test"),
                                                                       ("code", wrong)]))
        self.assertEqual((reply["ok"], reply["error_message"], reply["attempts_left"]), (False, "Invalid code", 2))
        _, reply = self.client.json(auth_url(base, "verifyResetCode", [("email", "lost@example.test"),
                                                                       ("code", code)]))
        self.assertTrue(reply["ok"])
        _, reply = self.client.json(auth_url(base, "resetPwdByCode", [("reset_token", reply["reset_token"]),
                                                                      ("newPwd", "newpass1"), ("aToken", "dev-r")]))
        self.assertTrue(reply["ok"])
        self.assertIn("dev-r", [d["aToken"] for d in reply["devices"]])

        sms = base + "/rest/Sms/sendVerificationYunpianMessage?appTitle=default&phone=15550001111&api_v=2.2"
        _, reply = self.client.json(sms)
        self.assertEqual(reply["error_code"], 0)
        self.assertRegex(reply["list"]["code"], r"^[0-9]{5}$")
        _, reply = self.client.json(auth_url(base, "changePwdWithoutToken", [
            ("phone", "15550001111"), ("newPwd", "smspass1"), ("deviceType", "MacOS"), ("deviceName", "Mac")]))
        self.assertEqual(reply["error_code"], 0)
        _, reply = self.client.json(auth_url(base, "auth", [("phone", "15550001111"), ("pwd", "smspass1"),
                                                            ("aToken", "dev-r")]))
        self.assertEqual(reply["error_code"], 0)

    # ----- analytics, IP lookup, update feed ---------------------------------------------------------

    def test_analytics_form_is_recorded(self):
        form = [("metric", "UserActionMacOS"), ("action", "connect pressed"), ("metric", "again")]
        url = self.info["tracking_domains"][2] + "/%d" % self.info["analytics_project_id"]
        status, _ = self.client.request(url, method="POST", body=urllib.parse.urlencode(form).encode(),
                                        headers={"Content-Type": "application/x-www-form-urlencoded; charset=UTF-8"})
        self.assertEqual(status, 200)
        status, _ = self.client.request(self.info["tracking_domains"][0] + "/1", method="POST", body=b"metric=x")
        self.assertEqual(status, 404)
        _, recorded = self.client.control("/analytics")
        self.assertEqual(len(recorded), 1)
        self.assertEqual(recorded[0]["table"], "UserActionMacOS")
        self.assertEqual(recorded[0]["fields"], [list(p) for p in form])
        self.assertEqual(recorded[0]["domain"], "track3")

    def test_ip_lookup_answers(self):
        base = self.info["ip_lookup_url"]
        self.assertTrue(base.startswith("http://"))
        for path, expected in (("/json/?fields=query", ["query"]), ("/json/?fields=countryCode", ["countryCode"])):
            with self.subTest(path):
                _, reply = self.client.json(base + path)
                self.assertEqual(list(reply), expected)
        _, reply = self.client.json(base + "/json")
        self.assertIn("countryCode", reply)
        self.assertIn("query", reply)

    def test_help_host_serves_the_support_form_and_the_articles(self):
        base = self.info["help_url"]
        self.assertTrue(base.startswith("https://127.0.0.1:"))
        _, config = self.client.control("/config")
        self.assertEqual(config["links"]["web_support"], base + "/web/support")

        # The form shows the query as the browser sent it, and decoded ("%2B" is a plus).
        status, page = self.client.request(base + "/web/support?version=2.4.0&email=a%2Bb@x.cn")
        self.assertEqual(status, 200)
        text = page.decode()
        self.assertIn('<code id="query">version=2.4.0&amp;email=a%2Bb@x.cn</code>', text)
        self.assertIn('<td id="q-email">a+b@x.cn</td>', text)
        self.assertIn('<td id="q-version">2.4.0</td>', text)

        for locale, title in (("en-us", "Checking the app version"), ("zh-cn", "查看应用版本")):
            with self.subTest(locale):
                status, page = self.client.request(base + "/hc/%s/articles/12439350312210" % locale)
                self.assertEqual(status, 200)
                text = page.decode()
                self.assertIn("<h1>%s</h1>" % title, text)
                for removable in ('class="header"', 'class="sub-nav"', 'class="article-sidebar"',
                                  'class="article-subscribe"', "<footer>", 'class="article-relatives"'):
                    self.assertIn(removable, text)
        status, page = self.client.request(base + "/hc/en-us/articles/777")
        self.assertEqual(status, 200)
        self.assertIn("<h1>Article 777</h1>", page.decode())
        for path in ("/hc/de-de/articles/1", "/hc/en-us/articles/abc", "/hc/en-us/1", "/other"):
            with self.subTest(path):
                self.assertEqual(self.client.request(base + path)[0], 404)
        self.assertEqual(self.client.request(base + "/web/support", method="POST", body=b"x")[0], 405)

    def test_update_feed_signature_matches_the_download(self):
        status, feed = self.client.request(self.info["appcast_url"])
        self.assertEqual(status, 200)
        text = feed.decode()
        signature = text.split('sparkle:edSignature="')[1].split('"')[0]
        status, download = self.client.request(self.info["update_download_url"])
        self.assertEqual(status, 200)
        self.assertIn('length="%d"' % len(download), text)
        key = Ed25519PublicKey.from_public_bytes(base64.b64decode(self.info["appcast_public_key"]))
        key.verify(base64.b64decode(signature), download)

    # ----- control ---------------------------------------------------------------------------------

    def test_control_switches_domain_modes(self):
        url = self.config_url(self.info["api_domains"][0])
        headers = {"Authorization": self.info["config_authorization_key"]}
        _, domain = self.client.control("/domain/api1/mode", b"500")
        self.assertEqual(domain["mode"], "500")
        self.assertEqual(self.client.request(url, headers=headers)[0], 500)
        self.client.control("/domain/api1/mode", {"mode": "refuse"})
        with self.assertRaises(ConnectionRefusedError):
            self.client.request(url, headers=headers)
        self.client.control("/domain/api1/mode", b"normal")
        self.assertEqual(self.client.request(url, headers=headers)[0], 200)
        status, reply = self.client.control("/domain/api1/mode", b"sideways")
        self.assertEqual(status, 400, reply)
        status, _ = self.client.control("/domain/nowhere/mode", b"500")
        self.assertEqual(status, 400)

    def test_hanging_domain_answers_after_release(self):
        url = self.config_url(self.info["api_domains"][1])
        self.client.control("/domain/api2/mode", b"hang")
        result = {}
        worker = threading.Thread(target=lambda: result.update(
            status=self.client.request(url, headers={"Authorization": self.info["config_authorization_key"]})[0]))
        worker.start()
        deadline = time.time() + 5
        while time.time() < deadline:
            _, records = self.client.control("/requests?domain=api2")
            if records and records[-1].get("hanging"):
                break
            time.sleep(0.05)
        self.assertTrue(records[-1]["hanging"])
        self.assertNotIn("status", result)
        self.client.control("/domain/api2/mode", b"normal")
        self.client.control("/release", {})
        worker.join(10)
        self.assertEqual(result.get("status"), 200)

    def test_requests_are_written_as_json_lines(self):
        self.client.request(self.info["ip_lookup_url"] + "/json?fields=query")
        with open(self.info["requests_log"], encoding="utf-8") as f:
            lines = [json.loads(line) for line in f]
        self.assertEqual([(r["domain"], r["path"], r["query"], r["status"]) for r in lines],
                         [("ip", "/json", "fields=query", 200)])


class RunProfileServiceTest(unittest.TestCase):
    """The service as `make run` starts it for the sign-in walk: one known account, no automatic
    registration at start-up."""

    def test_the_known_account_signs_in_and_the_configuration_turns_automatic_registration_off(self):
        tmp = tempfile.mkdtemp(prefix="fake_service_run_")
        profile = os.path.join(tmp, "profile")
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, "fake_service.py"), "--profile", profile,
                                 "--servers", "10", "--no-auto-registration", "--account",
                                 "user@tanvex.test:secret12"], stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        try:
            service_json = os.path.join(profile, "service.json")
            deadline = time.time() + START_TIMEOUT
            while not os.path.exists(service_json) and proc.poll() is None and time.time() < deadline:
                time.sleep(0.05)
            with open(service_json, encoding="utf-8") as f:
                info = json.load(f)
            client = Client(info)
            base = info["api_domains"][0]
            url = (base + "/rest/applicationConfigs/config?appTitle=default&appName=tanvex_main&appVersion=prod"
                   "&countryCode=CN&timestamp=%d" % int(time.time() * 1000))
            _, document = client.json(url, headers={"Authorization": info["config_authorization_key"]})
            self.assertIs(document["is_auto_registration"], False)
            cases = [("right password", "secret12", 0), ("wrong password", "secret13", 23)]
            for name, password, code in cases:
                with self.subTest(name):
                    _, reply = client.json(auth_url(base, "auth", [("email", "user@tanvex.test"), ("pwd", password),
                                                                   ("aToken", "mac")]))
                    self.assertEqual(reply["error_code"], code)
        finally:
            proc.send_signal(signal.SIGTERM)
            proc.wait(timeout=10)
            shutil.rmtree(tmp, ignore_errors=True)


class RestartTest(unittest.TestCase):
    """`make run` keeps the accounts in the profile: started again, even after a kill, the service
    knows the device it registered before."""

    @staticmethod
    def start(profile, state_file):
        service_json = os.path.join(profile, "service.json")
        # A killed service leaves its description behind (run.sh removes it the same way).
        if os.path.exists(service_json):
            os.remove(service_json)
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, "fake_service.py"), "--profile", profile,
                                 "--servers", "5", "--state-file", state_file],
                                stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        deadline = time.time() + START_TIMEOUT
        while not os.path.exists(service_json):
            if proc.poll() is not None or time.time() > deadline:
                proc.kill()
                proc.wait()
                raise RuntimeError("the fake service did not start")
            time.sleep(0.05)
        with open(service_json, encoding="utf-8") as f:
            return proc, Client(json.load(f))

    def test_the_registered_device_is_known_after_a_kill_and_a_new_start(self):
        with tempfile.TemporaryDirectory() as tmp:
            profile = os.path.join(tmp, "profile")
            state_file = os.path.join(profile, "accounts.json")
            proc, client = self.start(profile, state_file)
            try:
                base = client.info["api_domains"][0]
                _, reply = client.json(auth_url(base, "autoreg", [("deviceId", "dev-a"), ("deviceType", "MacOS"),
                                                                  ("deviceName", "Mac mini"), ("ts", "1")],
                                                [("sync", "false")]))
                self.assertEqual(reply["error_code"], 0)
                token = reply["token"]
            finally:
                proc.kill()
                proc.wait()
            self.assertEqual(os.stat(state_file).st_mode & 0o777, 0o600)
            proc, client = self.start(profile, state_file)
            try:
                base = client.info["api_domains"][0]
                _, reply = client.json(auth_url(base, "getUser", [("token", token), ("aToken", "dev-a")],
                                                [("sync", "true")]))
                self.assertEqual((reply["error_code"], reply["token"]), (0, token))
            finally:
                proc.send_signal(signal.SIGTERM)
                proc.wait(timeout=10)


    def test_identifiers_never_repeat_after_a_new_start_on_the_same_state_file(self):
        fields = ("token", "email", "radius_login", "invite_code", "invite_code_legacy")
        seen = []
        with tempfile.TemporaryDirectory() as tmp:
            profile = os.path.join(tmp, "profile")
            state_file = os.path.join(profile, "accounts.json")
            for run, device in enumerate(("dev-a", "dev-b", "dev-c")):
                proc, client = self.start(profile, state_file)
                try:
                    base = client.info["api_domains"][0]
                    _, reply = client.json(auth_url(base, "autoreg", [("deviceId", device), ("ts", "1")],
                                                    [("sync", "false")]))
                    self.assertEqual(reply["error_code"], 0)
                    _, made = client.control("/accounts", {"sample": True})
                    self.assertIn("token", made)
                    _, state = client.control("/state")
                    seen = state["accounts"]
                finally:
                    # The first run is killed, as a crash would end it; the others are stopped.
                    if run == 0:
                        proc.kill()
                        proc.wait()
                    else:
                        proc.send_signal(signal.SIGTERM)
                        proc.wait(timeout=10)
        self.assertEqual(len(seen), 6)
        for field in fields:
            values = [a[field] for a in seen]
            self.assertEqual(len(set(values)), len(values), "%s repeats: %s" % (field, values))


class LeftoversTest(unittest.TestCase):
    """What a killed run left: its processes stop, sockets nobody listens on go, nothing else."""

    def test_the_process_a_pid_file_names_is_stopped_and_no_other(self):
        with tempfile.TemporaryDirectory() as tmp:
            sleeper = subprocess.Popen(["sleep", "60"])
            try:
                # The process takes its program's name a moment after it started.
                deadline = time.time() + 10
                while not leftovers.runs_as(sleeper.pid, "sleep") and time.time() < deadline:
                    time.sleep(0.01)
                pid_file = os.path.join(tmp, "sleep.pid")
                with open(pid_file, "w", encoding="utf-8") as f:
                    f.write("%d\n" % sleeper.pid)
                self.assertFalse(leftovers.stop_from_pid_file(pid_file, "charon"), "another program's process")
                self.assertIsNone(sleeper.poll())
                self.assertFalse(os.path.exists(pid_file))
                with open(pid_file, "w", encoding="utf-8") as f:
                    f.write("%d\n" % sleeper.pid)
                self.assertTrue(leftovers.stop_from_pid_file(pid_file, "sleep"))
                self.assertEqual(sleeper.wait(timeout=10), -signal.SIGTERM)
                self.assertFalse(leftovers.stop_from_pid_file(os.path.join(tmp, "none.pid"), "sleep"))
            finally:
                if sleeper.poll() is None:
                    sleeper.kill()
                    sleeper.wait()

    def test_a_socket_nobody_listens_on_is_removed_and_a_live_one_kept(self):
        import socket
        with tempfile.TemporaryDirectory() as tmp:
            live_path, stale_path = os.path.join(tmp, "live.sock"), os.path.join(tmp, "stale.sock")
            live = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            live.bind(live_path)
            live.listen(1)
            stale = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            stale.bind(stale_path)  # bound, never listened on, closed: the file stays
            stale.close()
            try:
                self.assertTrue(leftovers.listening(live_path))
                self.assertFalse(leftovers.listening(stale_path))
                leftovers.remove_stale_socket(live_path)
                leftovers.remove_stale_socket(stale_path)
                self.assertTrue(os.path.exists(live_path))
                self.assertFalse(os.path.exists(stale_path))
            finally:
                live.close()


class FakeVici:
    """Plays a responder's VICI socket: records every command and answers success (or `refuse`)."""

    def __init__(self, path, refuse=False):
        import socket as socket_module
        self.commands = []
        self.refuse = refuse
        self.server = socket_module.socket(socket_module.AF_UNIX, socket_module.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(8)
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            with conn:
                data = b""
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    data += chunk
                    while len(data) >= 4 and len(data) - 4 >= int.from_bytes(data[:4], "big"):
                        size = int.from_bytes(data[:4], "big")
                        body, data = data[4:4 + size], data[4 + size:]
                        name = body[2:2 + body[1]].decode()
                        self.commands.append((name, vici.decode_message(body[2 + body[1]:])))
                        answer = {"success": "no", "errmsg": "refused"} if self.refuse else {"success": "yes"}
                        reply = bytes([vici.CMD_RESPONSE]) + vici.encode_message(answer)
                        conn.sendall(len(reply).to_bytes(4, "big") + reply)

    def close(self):
        self.server.close()


class ViciTest(unittest.TestCase):
    def test_messages_survive_the_round_trip(self):
        message = {"id": "k", "data": b"\x00\xffp\"w", "owners": ["alice", "bob"], "sub": {"empty": []}}
        back = vici.decode_message(vici.encode_message(message))
        self.assertEqual(back, {"id": b"k", "data": b"\x00\xffp\"w", "owners": [b"alice", b"bob"],
                                "sub": {"empty": []}})

    def test_malformed_messages_are_refused(self):
        for bad in (b"\x09", b"\x03\x03key\x00", b"\x01\x01s", b"\x02", b"\x05\x00\x01x"):
            with self.assertRaises(vici.ViciError, msg=bad):
                vici.decode_message(bad)
        with self.assertRaises(vici.ViciError):
            vici.encode_message({"k" * 256: "v"})

    def test_an_eap_secret_is_loaded_for_its_owner_and_a_refusal_raises(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "charon.vici")
            fake = FakeVici(path)
            try:
                vici.load_eap_secret(path, "account-u1", "u1", "pw")
                self.assertEqual(fake.commands, [("load-shared", {"id": b"account-u1", "type": b"EAP",
                                                                  "data": b"pw", "owners": [b"u1"]})])
                fake.refuse = True
                with self.assertRaisesRegex(vici.ViciError, "refused"):
                    vici.load_eap_secret(path, "account-u1", "u1", "pw")
            finally:
                fake.close()


class Ikev2ResponderListingTest(unittest.TestCase):
    def test_the_lists_ikev2_servers_point_at_the_responder_which_learns_every_account(self):
        with tempfile.TemporaryDirectory() as tmp:
            fake = FakeVici(os.path.join(tmp, "charon.vici"))
            responder = os.path.join(tmp, "responder.json")
            with open(responder, "w", encoding="utf-8") as f:
                json.dump({"server_address": "10.213.0.1", "server_name": "vpn.tanvex.test",
                           "vici": os.path.join(tmp, "charon.vici")}, f)
            profile = os.path.join(tmp, "profile")
            proc = subprocess.Popen([sys.executable, os.path.join(HERE, "fake_service.py"), "--profile", profile,
                                     "--servers", "200", "--ikev2-responder", responder,
                                     "--account", "known@example.test:secret123"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                deadline = time.time() + START_TIMEOUT
                while not os.path.exists(os.path.join(profile, "service.json")):
                    self.assertIsNone(proc.poll(), "the fake service ended")
                    self.assertLess(time.time(), deadline, "the fake service did not start")
                    time.sleep(0.05)
                with open(os.path.join(profile, "service.json"), encoding="utf-8") as f:
                    info = json.load(f)
                client = Client(info)
                servers = json.loads(client.request(info["control_url"] + "/servers")[1])["list"]
                ikev2 = [s for s in servers if s["server_type"] == "ikev2"]
                self.assertGreater(len(ikev2), 1)
                for server in ikev2:
                    self.assertEqual(server["domain_name"], "10.213.0.1")
                    self.assertEqual(json.loads(server["config"]), {"server": "vpn.tanvex.test"})
                self.assertNotIn("10.213.0.1", [s["domain_name"] for s in servers if s["server_type"] != "ikev2"])
                named = [s for s in servers if s["city"] == "Local IKEv2"]
                self.assertEqual([(s["country"], s["server_type"]) for s in named], [("DE", "ikev2")])
                state = json.loads(client.request(info["control_url"] + "/state")[1])
                account = state["accounts"][0]
                self.assertIn(("load-shared", {"id": ("account-" + account["radius_login"]).encode(),
                                               "type": b"EAP", "data": account["radius_password"].encode(),
                                               "owners": [account["radius_login"].encode()]}), fake.commands)
            finally:
                proc.send_signal(signal.SIGTERM)
                proc.wait(timeout=10)
                fake.close()


class MakePkiTest(unittest.TestCase):
    def test_command_line_makes_the_pki_once(self):
        with tempfile.TemporaryDirectory() as tmp:
            run = [sys.executable, os.path.join(HERE, "make_pki.py"), tmp]
            first = json.loads(subprocess.run(run, check=True, capture_output=True).stdout)
            second = json.loads(subprocess.run(run, check=True, capture_output=True).stdout)
            self.assertEqual(first, second)
            for name in ("ca_cert", "ca_bundle", "client_identity", "other_ca_cert", "wrong_host_cert"):
                self.assertTrue(os.path.isfile(first[name]), name)
            self.assertEqual(os.stat(first["server_key"]).st_mode & 0o777, 0o600)
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
            context.load_verify_locations(first["ca_cert"])
            context.load_cert_chain(first["client_cert"], first["client_key"])


if __name__ == "__main__":
    unittest.main()
