#!/usr/bin/env python3
"""Watches the interfaces of its network namespace whose names start with the first argument and
prints a line for every IPv6 packet that arrives on them from the other end, but those that stay
on the link: link-local sources and neighbour discovery. It prints "ready" once it watches."""
import ipaddress
import socket
import sys

ETH_P_IPV6 = 0x86DD
PACKET_OUTGOING = 4


def main():
    prefix = sys.argv[1]
    sock = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_IPV6))
    print("ready", flush=True)
    while True:
        frame, (interface, _, kind, _, _) = sock.recvfrom(65535)
        if not interface.startswith(prefix) or kind == PACKET_OUTGOING or len(frame) < 14 + 40:
            continue
        packet = frame[14:]
        source = ipaddress.IPv6Address(packet[8:24])
        destination = ipaddress.IPv6Address(packet[24:40])
        following = packet[6]
        if source.is_link_local:
            continue
        if following == 58 and len(packet) > 40 and 133 <= packet[40] <= 137:
            continue
        print("ipv6", source, "->", destination, "next", following, flush=True)


if __name__ == "__main__":
    main()
