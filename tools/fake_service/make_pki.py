#!/usr/bin/env python3
"""Test PKI for the local fake service and for tests that talk TLS.

`make_pki(dir)` writes, once, into `dir`:

  root_ca.crt / root_ca.key          the test CA (PEM)
  ca_bundle.crt                      the test CA again, as a second anchor file
  server.crt / server.key            server certificate for 127.0.0.1, ::1 and localhost
  client.crt / client.key            client identity signed by the test CA (PEM)
  client-app.pfx                     the same client identity as PKCS#12, with a pass phrase
  wrong_host_server.crt / .key       signed by the test CA, but only for "wrong-host.invalid"
  other_ca.crt / other_ca.key        an unrelated CA
  other_server.crt / .key            server certificate for 127.0.0.1 / localhost from the unrelated CA
  other_client.crt / .key            client identity from the unrelated CA
  other-client.pfx                   the same as PKCS#12 (same pass phrase)
  pki.json                           the paths above and the pass phrase

When pki.json and every file it names exist and the certificates are not about to expire,
nothing is generated again and the stored description is returned. Private keys are written with mode 0600.

Command line: python3 make_pki.py DIR [--passphrase P]  (prints pki.json)
"""

import argparse
import datetime
import ipaddress
import json
import os
import secrets
import string
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.serialization import pkcs12
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

PKI_DESCRIPTION = "pki.json"

_FILES = {
    "ca_cert": "root_ca.crt",
    "ca_key": "root_ca.key",
    "ca_bundle": "ca_bundle.crt",
    "server_cert": "server.crt",
    "server_key": "server.key",
    "client_cert": "client.crt",
    "client_key": "client.key",
    "client_identity": "client-app.pfx",
    "wrong_host_cert": "wrong_host_server.crt",
    "wrong_host_key": "wrong_host_server.key",
    "other_ca_cert": "other_ca.crt",
    "other_ca_key": "other_ca.key",
    "other_server_cert": "other_server.crt",
    "other_server_key": "other_server.key",
    "other_client_cert": "other_client.crt",
    "other_client_key": "other_client.key",
    "other_client_identity": "other-client.pfx",
}

WRONG_HOST_NAME = "wrong-host.invalid"


def random_passphrase(length=16):
    alphabet = string.ascii_letters + string.digits
    return "".join(secrets.choice(alphabet) for _ in range(length))


def write_file(path, data, private=False):
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600 if private else 0o644)
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def _key():
    return ec.generate_private_key(ec.SECP256R1())


def key_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def cert_pem(cert):
    return cert.public_bytes(serialization.Encoding.PEM)


def _name(common_name):
    return x509.Name([
        x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Tanvex Test"),
        x509.NameAttribute(NameOID.COMMON_NAME, common_name),
    ])


def _validity(days):
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    return now - datetime.timedelta(days=1), now + datetime.timedelta(days=days)


def make_ca(common_name):
    key = _key()
    not_before, not_after = _validity(3650)
    name = _name(common_name)
    cert = (x509.CertificateBuilder()
            .subject_name(name).issuer_name(name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(not_before).not_valid_after(not_after)
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                         content_commitment=False, key_encipherment=False,
                                         data_encipherment=False, key_agreement=False,
                                         encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
            .sign(key, hashes.SHA256()))
    return key, cert


def make_leaf(ca_key, ca_cert, common_name, *, server_names=None, client=False):
    key = _key()
    not_before, not_after = _validity(825)
    builder = (x509.CertificateBuilder()
               .subject_name(_name(common_name)).issuer_name(ca_cert.subject)
               .public_key(key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(not_before).not_valid_after(not_after)
               .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=False, crl_sign=False,
                                            content_commitment=False, key_encipherment=False,
                                            data_encipherment=False, key_agreement=True,
                                            encipher_only=False, decipher_only=False), critical=True)
               .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()),
                              critical=False))
    if server_names is not None:
        alt = []
        for entry in server_names:
            try:
                alt.append(x509.IPAddress(ipaddress.ip_address(entry)))
            except ValueError:
                alt.append(x509.DNSName(entry))
        builder = builder.add_extension(x509.SubjectAlternativeName(alt), critical=False)
        builder = builder.add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
    if client:
        builder = builder.add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.CLIENT_AUTH]), critical=False)
    return key, builder.sign(ca_key, hashes.SHA256())


def _pfx(key, cert, passphrase, friendly_name):
    return pkcs12.serialize_key_and_certificates(
        friendly_name.encode(), key, cert, None,
        serialization.BestAvailableEncryption(passphrase.encode()))


def _paths(directory):
    return {name: os.path.join(directory, file) for name, file in _FILES.items()}


def _expires_soon(cert_path, days=30):
    try:
        with open(cert_path, "rb") as f:
            cert = x509.load_pem_x509_certificate(f.read())
    except (OSError, ValueError):
        return True
    end = getattr(cert, "not_valid_after_utc", None)
    if end is None:
        end = cert.not_valid_after.replace(tzinfo=datetime.timezone.utc)
    return end - datetime.datetime.now(datetime.timezone.utc) < datetime.timedelta(days=days)


def load_pki(directory):
    """The stored description of the PKI in `directory`, or None when it is missing or incomplete."""
    directory = os.path.abspath(directory)
    try:
        with open(os.path.join(directory, PKI_DESCRIPTION), encoding="utf-8") as f:
            info = json.load(f)
    except (OSError, ValueError):
        return None
    paths = _paths(directory)
    if not isinstance(info, dict) or not isinstance(info.get("client_identity_passphrase"), str):
        return None
    if any(not os.path.isfile(p) for p in paths.values()):
        return None
    if _expires_soon(paths["server_cert"]) or _expires_soon(paths["client_cert"]):
        return None
    info.update(paths)
    info["directory"] = directory
    return info


def make_pki(directory, passphrase=None):
    """Creates the PKI in `directory` unless a complete one is there; returns its description."""
    directory = os.path.abspath(directory)
    existing = load_pki(directory)
    if existing is not None:
        return existing
    os.makedirs(directory, exist_ok=True)
    passphrase = passphrase or random_passphrase()
    paths = _paths(directory)
    loopback = ["127.0.0.1", "::1", "localhost"]

    ca_key, ca_cert = make_ca("Tanvex Test Root CA")
    server_key, server_cert = make_leaf(ca_key, ca_cert, "localhost", server_names=loopback)
    client_key, client_cert = make_leaf(ca_key, ca_cert, "tanvex-test-client", client=True)
    wrong_key, wrong_cert = make_leaf(ca_key, ca_cert, WRONG_HOST_NAME, server_names=[WRONG_HOST_NAME])
    other_ca_key, other_ca_cert = make_ca("Unrelated Test CA")
    other_server_key, other_server_cert = make_leaf(other_ca_key, other_ca_cert, "localhost",
                                                     server_names=loopback)
    other_client_key, other_client_cert = make_leaf(other_ca_key, other_ca_cert, "unrelated-client",
                                                     client=True)

    write_file(paths["ca_cert"], cert_pem(ca_cert))
    write_file(paths["ca_key"], key_pem(ca_key), private=True)
    write_file(paths["ca_bundle"], cert_pem(ca_cert))
    write_file(paths["server_cert"], cert_pem(server_cert))
    write_file(paths["server_key"], key_pem(server_key), private=True)
    write_file(paths["client_cert"], cert_pem(client_cert))
    write_file(paths["client_key"], key_pem(client_key), private=True)
    write_file(paths["client_identity"], _pfx(client_key, client_cert, passphrase, "client-app"), private=True)
    write_file(paths["wrong_host_cert"], cert_pem(wrong_cert))
    write_file(paths["wrong_host_key"], key_pem(wrong_key), private=True)
    write_file(paths["other_ca_cert"], cert_pem(other_ca_cert))
    write_file(paths["other_ca_key"], key_pem(other_ca_key), private=True)
    write_file(paths["other_server_cert"], cert_pem(other_server_cert))
    write_file(paths["other_server_key"], key_pem(other_server_key), private=True)
    write_file(paths["other_client_cert"], cert_pem(other_client_cert))
    write_file(paths["other_client_key"], key_pem(other_client_key), private=True)
    write_file(paths["other_client_identity"],
           _pfx(other_client_key, other_client_cert, passphrase, "other-client"), private=True)

    info = {"client_identity_passphrase": passphrase, "wrong_host_name": WRONG_HOST_NAME,
            "server_names": loopback}
    info.update({name: os.path.basename(p) for name, p in paths.items()})
    write_file(os.path.join(directory, PKI_DESCRIPTION), (json.dumps(info, indent=2) + "\n").encode(), private=True)
    return load_pki(directory)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Create the test PKI (once) in DIR and print its description.")
    parser.add_argument("directory", metavar="DIR")
    parser.add_argument("--passphrase", help="pass phrase of the PKCS#12 files (default: random)")
    args = parser.parse_args(argv)
    info = make_pki(args.directory, args.passphrase)
    json.dump(info, sys.stdout, indent=2)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
