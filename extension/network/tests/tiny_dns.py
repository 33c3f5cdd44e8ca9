#!/usr/bin/env python3
"""A name server for the tunnel tests. It answers every A question on UDP port 53 of every
address of its network namespace: with 198.51.100.2 when the question came from inside the tunnel
(a source address in the network given as the first argument), with 198.51.100.1 otherwise. It
prints "ready" once it listens, then a line "<name> inside|outside" for every question."""
import ipaddress
import socket
import sys


def question_end(data):
    i = 12
    labels = []
    while i < len(data) and data[i] != 0:
        length = data[i]
        labels.append(data[i + 1:i + 1 + length].decode("ascii", "replace"))
        i += 1 + length
    return ".".join(labels), i + 5


def main():
    inside = ipaddress.ip_network(sys.argv[1])
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("0.0.0.0", 53))
    print("ready", flush=True)
    while True:
        data, peer = sock.recvfrom(4096)
        if len(data) < 17:
            continue
        name, end = question_end(data)
        if end > len(data):
            continue
        qtype = int.from_bytes(data[end - 4:end - 2], "big")
        where = "inside" if ipaddress.ip_address(peer[0]) in inside else "outside"
        print(name, where, flush=True)
        question = data[12:end]
        header = data[:2] + b"\x81\x80\x00\x01"
        if qtype == 1:
            address = bytes([198, 51, 100, 2 if where == "inside" else 1])
            answer = b"\xc0\x0c\x00\x01\x00\x01" + (5).to_bytes(4, "big") + b"\x00\x04" + address
            reply = header + b"\x00\x01\x00\x00\x00\x00" + question + answer
        else:
            reply = header + b"\x00\x00\x00\x00\x00\x00" + question
        sock.sendto(reply, peer)


if __name__ == "__main__":
    main()
