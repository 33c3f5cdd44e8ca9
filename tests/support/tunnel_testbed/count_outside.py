#!/usr/bin/env python3
"""Watches the interfaces of its network namespace whose names start with the first argument and
prints a line for every IPv4 and IPv6 packet that arrives on them from the other end, but those that
stay on the link (link-local sources, neighbour discovery) and those to or from the addresses given
after --except (the tunnel's server: its own packets are the only ones that may leave outside the
tunnel). A line ends with the destination port of a UDP or TCP packet. It prints "ready" once it
watches.

    count_outside.py <interface prefix> [--except <address>]...
"""
import ipaddress
import socket
import sys

ETH_P_ALL = 0x0003
ETH_P_IP = 0x0800
ETH_P_IPV6 = 0x86DD
PACKET_OUTGOING = 4


def main():
    prefix = sys.argv[1]
    excepted = set()
    arguments = sys.argv[2:]
    while arguments:
        if arguments[0] != "--except" or len(arguments) < 2:
            sys.exit("usage: count_outside.py <interface prefix> [--except <address>]...")
        excepted.add(ipaddress.ip_address(arguments[1]))
        arguments = arguments[2:]
    sock = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
    print("ready", flush=True)
    while True:
        frame, (interface, protocol, kind, _, _) = sock.recvfrom(65535)
        if not interface.startswith(prefix) or kind == PACKET_OUTGOING:
            continue
        packet = frame[14:]
        if protocol == ETH_P_IP and len(packet) >= 20:
            source = ipaddress.IPv4Address(packet[12:16])
            destination = ipaddress.IPv4Address(packet[16:20])
            following = packet[9]
            family = "ipv4"
            payload = packet[(packet[0] & 0x0F) * 4:]
        elif protocol == ETH_P_IPV6 and len(packet) >= 40:
            source = ipaddress.IPv6Address(packet[8:24])
            destination = ipaddress.IPv6Address(packet[24:40])
            following = packet[6]
            family = "ipv6"
            payload = packet[40:]
            if source.is_link_local:
                continue
            if following == 58 and len(packet) > 40 and 133 <= packet[40] <= 137:
                continue
        else:
            continue
        if source in excepted or destination in excepted:
            continue
        port = ""
        if following in (6, 17) and len(payload) >= 4:
            port = " port %d" % int.from_bytes(payload[2:4], "big")
        print("%s %s -> %s next %d%s" % (family, source, destination, following, port), flush=True)


if __name__ == "__main__":
    main()
