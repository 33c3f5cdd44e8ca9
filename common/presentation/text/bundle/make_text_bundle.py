#!/usr/bin/env python3
"""Enciphers the shared text bundle for the program's resources.

make_text_bundle.py TEXTS.json OUT_DIR writes OUT_DIR/doki (a 16-byte initialisation vector,
then the AES-256-CBC ciphertext of the compact UTF-8 JSON, PKCS#7 padded) and OUT_DIR/oki (the
32-byte key). Key and vector are derived from the texts, so the output is reproducible.
"""
import hashlib
import json
import os
import sys

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def main():
    source, out_dir = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        texts = json.load(f)
    plain = json.dumps(texts, ensure_ascii=False, separators=(",", ":"), sort_keys=True).encode("utf-8")
    key = hashlib.sha256(b"tanvex-common-texts-key\0" + plain).digest()
    iv = hashlib.sha256(b"tanvex-common-texts-iv\0" + plain).digest()[:16]
    padder = padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    cipher = encryptor.update(padded) + encryptor.finalize()
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "doki"), "wb") as f:
        f.write(iv + cipher)
    with open(os.path.join(out_dir, "oki"), "wb") as f:
        f.write(key)


if __name__ == "__main__":
    main()
