"""The OpenVPN material that every server list carries ("ovpn": ca, cert, key, tls-crypt).

Generated once into <profile>/openvpn/ and reused: a VPN CA, a client certificate and key that
the list hands to every client, a server certificate and key for a test OpenVPN server, and a
tls-crypt static key.
"""

import json
import os
import secrets

import make_pki

_FILES = {
    "ca_cert": "ca.crt",
    "ca_key": "ca.key",
    "client_cert": "client.crt",
    "client_key": "client.key",
    "server_cert": "server.crt",
    "server_key": "server.key",
    "tls_crypt_key": "tls-crypt.key",
}


def _static_key():
    raw = secrets.token_bytes(256).hex()
    lines = [raw[i:i + 32] for i in range(0, len(raw), 32)]
    return ("-----BEGIN OpenVPN Static key V1-----\n" + "\n".join(lines)
            + "\n-----END OpenVPN Static key V1-----\n").encode()


def load_or_make(directory):
    """Returns {name: path} of the material in `directory`, generating it when missing."""
    directory = os.path.abspath(directory)
    paths = {name: os.path.join(directory, file) for name, file in _FILES.items()}
    if all(os.path.isfile(p) for p in paths.values()):
        return paths
    os.makedirs(directory, exist_ok=True)
    ca_key, ca_cert = make_pki.make_ca("Tanvex Test VPN CA")
    client_key, client_cert = make_pki.make_leaf(ca_key, ca_cert, "vpn-client", client=True)
    server_key, server_cert = make_pki.make_leaf(ca_key, ca_cert, "vpn-server", server_names=["vpn-server"])
    make_pki.write_file(paths["ca_cert"], make_pki.cert_pem(ca_cert))
    make_pki.write_file(paths["ca_key"], make_pki.key_pem(ca_key), private=True)
    make_pki.write_file(paths["client_cert"], make_pki.cert_pem(client_cert))
    make_pki.write_file(paths["client_key"], make_pki.key_pem(client_key), private=True)
    make_pki.write_file(paths["server_cert"], make_pki.cert_pem(server_cert))
    make_pki.write_file(paths["server_key"], make_pki.key_pem(server_key), private=True)
    make_pki.write_file(paths["tls_crypt_key"], _static_key(), private=True)
    make_pki.write_file(os.path.join(directory, "material.json"),
                    (json.dumps({n: os.path.basename(p) for n, p in paths.items()}, indent=2) + "\n").encode())
    return paths


def ovpn_section(paths):
    """The "ovpn" object of the server list: each value is a complete inline block."""
    def block(tag, name):
        with open(paths[name], encoding="ascii") as f:
            text = f.read()
        if not text.endswith("\n"):
            text += "\n"
        return "<%s>\n%s</%s>" % (tag, text, tag)

    return {
        "ca": block("ca", "ca_cert"),
        "cert": block("cert", "client_cert"),
        "key": block("key", "client_key"),
        "tls-crypt": block("tls-crypt", "tls_crypt_key"),
    }

