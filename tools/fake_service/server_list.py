"""Generated VPN server lists and their wire form.

The reply of "rest/vpn/serverListZip" is Base64 (standard alphabet, padded, no line breaks) of
IV || AES-128-CBC(PKCS#7(gzip(JSON ServersResponse))). The key is 16 bytes; the client's setting
holds it as 22 characters of unpadded standard Base64.
"""

import base64
import gzip
import hashlib
import json
import os
import random
import uuid

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

COUNTRIES = [
    ("US", "United States", ["New York", "Los Angeles", "Chicago", "Miami"]),
    ("DE", "Germany", ["Frankfurt", "Berlin"]),
    ("NL", "Netherlands", ["Amsterdam"]),
    ("GB", "United Kingdom", ["London", "Manchester"]),
    ("FR", "France", ["Paris", "Marseille"]),
    ("JP", "Japan", ["Tokyo", "Osaka"]),
    ("SG", "Singapore", ["Singapore"]),
    ("HK", "Hong Kong", ["Hong Kong"]),
    ("CA", "Canada", ["Toronto", "Vancouver"]),
    ("AU", "Australia", ["Sydney", "Melbourne"]),
    ("SE", "Sweden", ["Stockholm"]),
    ("CH", "Switzerland", ["Zurich"]),
    ("ES", "Spain", ["Madrid", "Barcelona"]),
    ("IT", "Italy", ["Milan"]),
    ("PL", "Poland", ["Warsaw"]),
    ("TR", "Turkey", ["Istanbul"]),
    ("KR", "South Korea", ["Seoul"]),
    ("IN", "India", ["Mumbai"]),
    ("BR", "Brazil", ["Sao Paulo"]),
    ("FI", "Finland", ["Helsinki"]),
]

SERVER_TYPES = ["openvpn_xor", "ovpnxortcp", "ikev2"]
HOSTERS = ["Northwind Hosting", "Bluepeak Cloud", "Harbor Datacenters", "Lumen Racks"]
PERSONAL_PLAN = "personal_vip_2"
PERSONAL_END = "2031-12-31 23:59:59"


def key_from_seed(seed):
    return hashlib.sha256(("tanvex-fake-server-list-key:%s" % seed).encode()).digest()[:16]


def key_to_setting(key):
    """The 22-character unpadded Base64 form of a 16-byte key."""
    if len(key) != 16:
        raise ValueError("server-list key must be 16 bytes")
    return base64.b64encode(key).decode().rstrip("=")


def key_from_setting(text):
    if len(text) != 22:
        raise ValueError("server-list key must be 22 characters of unpadded Base64")
    key = base64.b64decode(text + "==", validate=True)
    if len(key) != 16:
        raise ValueError("server-list key must decode to 16 bytes")
    return key


def encipher(plain, key, iv=None):
    iv = iv if iv is not None else os.urandom(16)
    padder = padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return iv + encryptor.update(padded) + encryptor.finalize()


def decipher(blob, key):
    if len(blob) < 16:
        raise ValueError("enciphered body shorter than 16 bytes")
    decryptor = Cipher(algorithms.AES(key), modes.CBC(blob[:16])).decryptor()
    padded = decryptor.update(blob[16:]) + decryptor.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return unpadder.update(padded) + unpadder.finalize()


def encode_reply(document, key):
    """The reply body (ASCII text) for a ServersResponse document."""
    raw = json.dumps(document, separators=(",", ":")).encode()
    return base64.b64encode(encipher(gzip.compress(raw, mtime=0), key))


def decode_reply(body, key):
    """Inverse of encode_reply; used by tests."""
    blob = base64.b64decode(body, validate=True)
    return json.loads(gzip.decompress(decipher(blob, key)).decode())


def _openvpn_config(address, tcp):
    proto, port = ("tcp-client", 443) if tcp else ("udp", 1194)
    return ("client\n"
            "dev tun\n"
            "proto %s\n"
            "remote %s %d\n"
            "resolv-retry infinite\n"
            "nobind\n"
            "persist-key\n"
            "persist-tun\n"
            "remote-cert-tls server\n"
            "auth-user-pass\n"
            "cipher AES-256-GCM\n"
            "verb 3\n") % (proto, address, port)


def _config(server_type, address):
    if server_type == "ikev2":
        return json.dumps({"server": address})
    return _openvpn_config(address, tcp=(server_type == "ovpnxortcp"))


def _address(index):
    return "198.18.%d.%d" % (index // 254, index % 254 + 1)


def personal_countries(count):
    return [COUNTRIES[i % len(COUNTRIES)][0] for i in range(count)]


def personal_purchases(count):
    """The account records ("personal_servers") that match the personal servers of a list."""
    return [{"country_code": code, "plan_type": PERSONAL_PLAN, "endAtUtc": PERSONAL_END}
            for code in personal_countries(count)]


def generate(total, personal, seed, server_address=None, ikev2=None):
    """`total` servers, the last `personal` of them personal ones; deterministic for a seed.
    `server_address`: the address of every server; `ikev2`: (address, name) of a local IKEv2
    responder that every "ikev2" server points at instead."""
    if total < 0 or personal < 0:
        raise ValueError("server counts must not be negative")
    personal = min(personal, total)
    rng = random.Random("servers:%s" % seed)
    servers = []
    for i in range(total):
        is_personal = i >= total - personal
        if is_personal:
            code = personal_countries(personal)[i - (total - personal)]
            name, cities = next((n, c) for cc, n, c in COUNTRIES if cc == code)
            server_type, is_vip, subtype = "openvpn_xor", True, "personal"
        else:
            code, name, cities = COUNTRIES[i % len(COUNTRIES)]
            server_type = SERVER_TYPES[(i // len(COUNTRIES)) % len(SERVER_TYPES)]
            is_vip = rng.random() < 0.4
            subtype = "streaming" if rng.random() < 0.1 else None
        address = server_address or _address(i)
        remote = address
        if ikev2 and server_type == "ikev2":
            address, remote = ikev2
        servers.append({
            "guid": str(uuid.UUID(int=rng.getrandbits(128), version=4)),
            "city": rng.choice(cities),
            "country": code,
            "country_name": name,
            "domain_name": address,
            "hoster": rng.choice(HOSTERS),
            "config": _config(server_type, remote),
            "is_vip": is_vip,
            "server_type": server_type,
            "personal": is_personal,
            "server_sub_type": subtype,
            "is_optimal": (not is_personal) and rng.random() < 0.15,
            "is_test": False,
            "radius_new": rng.random() < 0.5,
        })
    return servers


# The city of the local IKEv2 responder's own row, under Germany, to pick it by name.
LOCAL_IKEV2_CITY = "Local IKEv2"


def local_ikev2_server(address, name):
    """The row of a local IKEv2 responder (make run as root), found under Germany by its city."""
    return {
        "guid": str(uuid.UUID(int=0x7a9e1c2b, version=4)),
        "city": LOCAL_IKEV2_CITY,
        "country": "DE",
        "country_name": "Germany",
        "domain_name": address,
        "hoster": "Local responder",
        "config": json.dumps({"server": name}),
        "is_vip": False,
        "server_type": "ikev2",
        "personal": False,
        "server_sub_type": None,
        "is_optimal": True,
        "is_test": False,
        "radius_new": False,
    }


def select(servers, include_vip=True, include_personal=True):
    return [s for s in servers
            if (include_vip or not s["is_vip"] or s["personal"]) and (include_personal or not s["personal"])]


def document(servers, ovpn):
    return {"ok": True, "list": servers, "ovpn": ovpn}
