#!/usr/bin/env python3
"""Builds the app's enciphered text bundle.

make_xpl_text_bundle.py EN.json ZH.json OUT_DIR writes
  OUT_DIR/pscidsal  Base64 of a fresh random 32-byte AES key,
  OUT_DIR/lasdicsp  Base64 of a 16-byte random initialisation vector followed by the AES-CBC
                    ciphertext (PKCS#7 padding) of the UTF-8 JSON table {key: {"en": .., "zh": ..}}.
Both files are single-line standard Base64 without a trailing newline. The key exists only in
the build folder. Every English key must have a text; a Chinese text is optional (the lookup
falls back to English), but a Chinese text for an unknown key is an error.
"""
import base64
import json
import os
import sys

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, dict) or not all(isinstance(k, str) and isinstance(v, str) for k, v in data.items()):
        sys.exit(f"{path}: expected an object of strings")
    return data


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_xpl_text_bundle.py EN.json ZH.json OUT_DIR")
    english, chinese, out_dir = load(sys.argv[1]), load(sys.argv[2]), sys.argv[3]
    unknown = sorted(set(chinese) - set(english))
    if unknown:
        sys.exit(f"Chinese texts for unknown keys: {', '.join(unknown)}")
    table = {}
    for key, text in english.items():
        table[key] = {"en": text}
        if key in chinese:
            table[key]["zh"] = chinese[key]
    plain = json.dumps(table, ensure_ascii=False, separators=(",", ":"), sort_keys=True).encode("utf-8")
    key = os.urandom(32)
    iv = os.urandom(16)
    padder = padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    cipher = encryptor.update(padded) + encryptor.finalize()
    os.makedirs(out_dir, exist_ok=True)
    for name, content in (("pscidsal", key), ("lasdicsp", iv + cipher)):
        path = os.path.join(out_dir, name)
        fd = os.open(path + ".tmp", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "wb") as f:
            f.write(base64.b64encode(content))
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
