"""A small client of strongSwan's VICI socket: enough to hand EAP secrets to a responder.

Packets are a 4-byte big-endian length, a type byte, a name (for commands and events) and a
message of key/values, lists and sections.
"""

import socket
import struct

CMD_REQUEST, CMD_RESPONSE, CMD_UNKNOWN = 0, 1, 2
EVENT_CONFIRM, EVENT_UNKNOWN, EVENT = 5, 6, 7
SECTION_START, SECTION_END, KEY_VALUE, LIST_START, LIST_ITEM, LIST_END = 1, 2, 3, 4, 5, 6


class ViciError(Exception):
    pass


def _short(text):
    data = text.encode() if isinstance(text, str) else bytes(text)
    if len(data) > 255:
        raise ViciError("name longer than 255 bytes")
    return bytes([len(data)]) + data


def _value(value):
    data = value.encode() if isinstance(value, str) else bytes(value)
    if len(data) > 65535:
        raise ViciError("value longer than 65535 bytes")
    return struct.pack(">H", len(data)) + data


def encode_message(message):
    """`message`: a dict of str/bytes values, lists of them and nested dicts."""
    out = b""
    for key, value in message.items():
        if isinstance(value, dict):
            out += bytes([SECTION_START]) + _short(key) + encode_message(value) + bytes([SECTION_END])
        elif isinstance(value, (list, tuple)):
            out += bytes([LIST_START]) + _short(key)
            for item in value:
                out += bytes([LIST_ITEM]) + _value(item)
            out += bytes([LIST_END])
        else:
            out += bytes([KEY_VALUE]) + _short(key) + _value(value)
    return out


def decode_message(data):
    """The inverse of encode_message (values come back as bytes)."""
    stack = [{}]
    current_list = None
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(data):
            raise ViciError("message cut short")
        chunk = data[pos:pos + n]
        pos += n
        return chunk

    while pos < len(data):
        kind = take(1)[0]
        if kind == SECTION_START:
            name = take(take(1)[0]).decode()
            section = {}
            stack[-1][name] = section
            stack.append(section)
        elif kind == SECTION_END:
            if len(stack) == 1:
                raise ViciError("section end without start")
            stack.pop()
        elif kind == KEY_VALUE:
            name = take(take(1)[0]).decode()
            stack[-1][name] = take(struct.unpack(">H", take(2))[0])
        elif kind == LIST_START:
            name = take(take(1)[0]).decode()
            current_list = stack[-1][name] = []
        elif kind == LIST_ITEM:
            if current_list is None:
                raise ViciError("list item outside a list")
            current_list.append(take(struct.unpack(">H", take(2))[0]))
        elif kind == LIST_END:
            current_list = None
        else:
            raise ViciError("unknown element type %d" % kind)
    if len(stack) != 1:
        raise ViciError("section never ended")
    return stack[0]


class Session:
    def __init__(self, path, timeout=10.0):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ViciError("charon closed the connection")
            data += chunk
        return data

    def request(self, command, message=None):
        """Sends a command and returns its answer; an answer with success = no raises."""
        body = bytes([CMD_REQUEST]) + _short(command) + encode_message(message or {})
        self.sock.sendall(struct.pack(">I", len(body)) + body)
        while True:
            packet = self._read(struct.unpack(">I", self._read(4))[0])
            if packet[0] == CMD_UNKNOWN:
                raise ViciError("charon does not know the command %s" % command)
            if packet[0] != CMD_RESPONSE:
                continue  # an event of another subscription
            answer = decode_message(packet[1:])
            if answer.get("success", b"yes") != b"yes":
                raise ViciError("%s: %s" % (command, answer.get("errmsg", b"refused").decode(errors="replace")))
            return answer


def load_eap_secret(path, key_id, login, password):
    """Loads (or replaces) the EAP secret `key_id` of `login`."""
    with Session(path) as s:
        s.request("load-shared", {"id": key_id, "type": "EAP", "data": password, "owners": [login]})
