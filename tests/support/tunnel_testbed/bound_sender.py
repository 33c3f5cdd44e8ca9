#!/usr/bin/env python3
"""Sends one UDP datagram to each target from a socket that names its interface, as programs that
pick their way out do, and says what became of it.

    bound_sender.py --device <interface> (--unicast-if | --bind-to-device | --none)
                    [--as-nobody] [--source-port <port>] [--answer] <address>:<port>...

--unicast-if names the interface with IP_UNICAST_IF / IPV6_UNICAST_IF (any user may), and
--bind-to-device with SO_BINDTODEVICE (root only); --none names none. --as-nobody drops to the user
nobody before the socket is made. --source-port binds that port first (a DHCP client's 68).
For each target it prints "sent <target>" or "refused <target> <errno name>"; with --answer it then
waits up to three seconds for an answer and prints "answered <target>" or "unanswered <target>".
"""
import errno
import os
import pwd
import socket
import struct
import sys

IP_UNICAST_IF = 50
IPV6_UNICAST_IF = 76
SO_BINDTODEVICE = 25


def main():
    arguments = sys.argv[1:]
    device = None
    how = None
    as_nobody = False
    source_port = 0
    answer = False
    targets = []
    while arguments:
        word = arguments.pop(0)
        if word == "--device":
            device = arguments.pop(0)
        elif word in ("--unicast-if", "--bind-to-device", "--none"):
            how = word
        elif word == "--as-nobody":
            as_nobody = True
        elif word == "--source-port":
            source_port = int(arguments.pop(0))
        elif word == "--answer":
            answer = True
        else:
            host, _, port = word.rpartition(":")
            targets.append((host.strip("[]"), int(port)))
    if not device or not how or not targets:
        sys.exit(__doc__)
    index = socket.if_nametoindex(device)
    if as_nobody:
        nobody = pwd.getpwnam("nobody")
        os.setgroups([])
        os.setgid(nobody.pw_gid)
        os.setuid(nobody.pw_uid)
    for host, port in targets:
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        sock = socket.socket(family, socket.SOCK_DGRAM)
        sock.settimeout(3)
        if source_port:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            sock.bind(("::" if family == socket.AF_INET6 else "0.0.0.0", source_port))
        if how == "--unicast-if":
            # The kernel takes the index in network byte order, for both families.
            level, option = ((socket.IPPROTO_IP, IP_UNICAST_IF) if family == socket.AF_INET
                             else (socket.IPPROTO_IPV6, IPV6_UNICAST_IF))
            sock.setsockopt(level, option, struct.pack("!I", index))
        elif how == "--bind-to-device":
            sock.setsockopt(socket.SOL_SOCKET, SO_BINDTODEVICE, device.encode())
        target = "%s:%d" % (host, port)
        try:
            sock.sendto(b"tanvex test", (host, port))
        except OSError as e:
            print("refused", target, errno.errorcode.get(e.errno, str(e.errno)), flush=True)
            continue
        print("sent", target, flush=True)
        if answer:
            try:
                sock.recvfrom(2048)
                print("answered", target, flush=True)
            except OSError:
                print("unanswered", target, flush=True)
        sock.close()


if __name__ == "__main__":
    main()
