#!/usr/bin/env python3
"""Answers every UDP datagram that reaches <address>:<port> (a DHCP server's port, say) with one of
its own, and prints a line "<source> asked" for each. It prints "ready" once it listens.

    udp_answerer.py <address> <port>
"""
import socket
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    address, port = sys.argv[1], int(sys.argv[2])
    sock = socket.socket(socket.AF_INET6 if ":" in address else socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((address, port))
    print("ready", flush=True)
    while True:
        data, source = sock.recvfrom(2048)
        print("%s asked" % source[0], flush=True)
        sock.sendto(b"ack " + data[:32], source)


if __name__ == "__main__":
    main()
