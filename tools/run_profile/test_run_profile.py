"""tanvex_run_profile on a throw-away profile that an earlier run left behind.

    python3 test_run_profile.py PATH_TO_tanvex_run_profile
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

WRITER = None


def service(port):
    """A service description whose every address uses `port` and the ports after it."""
    url = lambda offset: "https://127.0.0.1:%d" % (port + offset)
    return {
        "api_domains": [url(0), url(1)],
        "mtls_domains": [url(2)],
        "tracking_domains": [url(3), url(4)],
        "server_list_key": "key",
        "appcast_url": url(5) + "/macos/appcast.xml",
        "config_authorization_key": "auth",
        "ip_lookup_host": "127.0.0.1:%d" % (port + 6),
        "help_url": "https://127.0.0.1:%d" % (port + 7),
        "web_url": url(5),
        "appcast_public_key": "public",
        "client_identity": "/nowhere/client-app.pfx",
        "client_identity_passphrase": "secret",
    }


class RunProfileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        root = self.dir.name
        self.env = dict(os.environ, HOME=root, XDG_CONFIG_HOME=os.path.join(root, "config"),
                        XDG_DATA_HOME=os.path.join(root, "data"), XDG_CACHE_HOME=os.path.join(root, "cache"),
                        XDG_RUNTIME_DIR=root, TMPDIR=root,
                        DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.conf = os.path.join(root, "config", "Tanvex", "Tanvex.conf")

    def write_for(self, port):
        path = os.path.join(self.dir.name, "service-%d.json" % port)
        with open(path, "w") as out:
            json.dump(service(port), out)
        run = subprocess.run([WRITER, path], env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)

    def conf_text(self):
        with open(self.conf) as f:
            return f.read()

    def add_lines(self, *lines):
        with open(self.conf, "a") as f:
            f.write("".join(line + "\n" for line in lines))

    def test_a_second_run_drops_what_the_first_run_cached_and_keeps_the_rest(self):
        self.write_for(41000)
        # What the program keeps after the first run: the fetched configuration with that run's
        # domains, the tracking host that took an event, and its own device id.
        self.add_lines('MainConfig="{\\"id\\":\\"fake-a\\",\\"item\\":{\\"api_domains\\":'
                       '[\\"https://127.0.0.1:41000\\"]}}"',
                       'preferred_metric_host="\\"https://127.0.0.1:41003\\""',
                       'device_id=kept-device')
        self.write_for(52000)
        text = self.conf_text()
        self.assertNotIn("MainConfig", text)
        self.assertNotIn("preferred_metric_host", text)
        self.assertNotIn("41000", text)
        self.assertIn("https://127.0.0.1:52000", text)
        self.assertIn("device_id=kept-device", text)

    def test_a_first_run_writes_the_service_settings(self):
        self.write_for(43000)
        text = self.conf_text()
        self.assertIn("api_domains=", text)
        self.assertIn("https://127.0.0.1:43001", text)
        self.assertIn("help_center_root=https://127.0.0.1:43007/hc/", text)
        self.assertIn("service_web_site=https://127.0.0.1:43005/", text)
        self.assertNotIn("MainConfig", text)


if __name__ == "__main__":
    WRITER = sys.argv.pop(1)
    unittest.main(verbosity=2)
