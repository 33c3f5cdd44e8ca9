#!/usr/bin/env python3
"""Stands in for openvpn in tests: speaks the management protocol as a client of the socket
given with --management PATH unix --management-client, and plays the script that the
"fake-...: value" lines of the file given with --fake-script choose (the helper leaves the
profile's comments out of what openvpn gets). The profile itself is copied next to that file as
"profile-seen.conf" each time it is read (at the start and at a hard restart), so tests can see
what openvpn was given."""
import os
import signal
import socket
import sys


def option(name, count=1):
    i = sys.argv.index(name)
    return sys.argv[i + 1:i + 1 + count]


def unquote(word):
    out, i = [], 1
    while i < len(word) - 1:
        if word[i] == "\\":
            i += 1
        out.append(word[i])
        i += 1
    return "".join(out)


def read_profile(script):
    """Reads the profile, as openvpn does at its start and at each hard restart (SIGHUP)."""
    with open(option("--config")[0], "rb") as f:
        profile = f.read()
    with open(os.path.join(os.path.dirname(script), "profile-seen.conf"), "wb") as f:
        f.write(profile)


def main():
    script = option("--fake-script")[0]
    read_profile(script)
    settings = {}
    with open(script, encoding="utf-8") as f:
        for line in f:
            if line.startswith("fake-"):
                key, _, value = line[len("fake-"):].partition(":")
                settings[key.strip()] = value.strip()
    mode = settings.get("mode", "ok")
    if mode == "exit-early":
        print("Options error: the fake was told to fail", flush=True)
        sys.exit(1)
    user = settings.get("user", "")
    password = bytes.fromhex(settings.get("password-hex", "")).decode("utf-8")
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(option("--management")[0])
    reader = sock.makefile("r", encoding="utf-8", newline="\n")

    def send(text):
        sock.sendall((text + "\n").encode("utf-8"))

    send(">INFO:OpenVPN Management Interface Version 5 -- type 'help' for more info")
    send(">HOLD:Waiting for hold release:0")
    got = {}
    holds_released = 0

    def start_over():
        # A hard restart: openvpn reads its profile again, holds again and asks for the
        # credentials again once released.
        nonlocal got
        read_profile(script)
        got = {}
        send(">STATE:4,RECONNECTING,SIGHUP,,,,,")
        send(">HOLD:Waiting for hold release:0")

    # The same for the signal itself, from whoever may send it.
    signal.signal(signal.SIGHUP, lambda *_: start_over())
    for line in reader:
        line = line.rstrip("\n")
        if settings.get("echo") == "yes":
            # As openvpn logs the commands it gets from verb 4 on: the password's is hidden.
            shown = "password [...]" if line.startswith("password ") else line
            send(">LOG:1,D,MANAGEMENT: CMD '%s'" % shown)
        if line == "hold release":
            holds_released += 1
            send("SUCCESS: hold release succeeded")
            send(">STATE:1,RESOLVE,,,,,,")
            send(">STATE:1,WAIT,,,,,,")
            send(">STATE:1,AUTH,,,,,,")
            send(">PASSWORD:Need 'Auth' username/password")
        elif line.startswith("username ") or line.startswith("password "):
            kind, _, rest = line.partition(" ")
            _, _, value = rest.partition(" ")
            got[kind] = unquote(value)
            send("SUCCESS: '%s' entered, but not yet verified" % kind)
            if "username" in got and "password" in got:
                if mode == "fatal":
                    # What openvpn says when a file it read is not a configuration: it quotes it.
                    send(">FATAL:Options error: Unrecognized option in /etc/shadow:1: root:$y$secret:19000:0")
                    send(">STATE:4,EXITING,root:$y$secret:19000,,,,,")
                    sys.exit(1)
                if got["username"] == user and got["password"] == password:
                    send(">STATE:2,GET_CONFIG,,,,,,")
                    send(">STATE:2,ASSIGN_IP,,10.8.0.2,,,,")
                    send(">LOG:2,I,Initialization Sequence Completed")
                    if "log-hex" in settings:
                        send(">LOG:2,W,%s" % bytes.fromhex(settings["log-hex"]).decode("utf-8"))
                    send(">STATE:3,CONNECTED,SUCCESS,10.8.0.2,192.0.2.1,1194,,")
                    if mode == "drop":
                        send(">STATE:4,EXITING,ping-exit,,,,,")
                        sys.exit(0)
                    if mode == "restart" and holds_released == 1:
                        # As openvpn after its ping timer ran out: it restarts, holds again and
                        # asks for the credentials again once released.
                        got = {}
                        send(">STATE:4,RECONNECTING,ping-restart,,,,,")
                        send(">HOLD:Waiting for hold release:%s" % settings.get("hold-wait", "3"))
                else:
                    send(">PASSWORD:Verification Failed: 'Auth'")
                    send(">STATE:4,EXITING,auth-failure,,,,,")
                    sys.exit(1)
        elif line == "signal SIGHUP":
            send("SUCCESS: signal SIGHUP thrown")
            start_over()
        elif line == "signal SIGTERM":
            send("SUCCESS: signal SIGTERM thrown")
            send(">STATE:5,EXITING,SIGTERM,,,,,")
            sys.exit(0)
        else:
            send("SUCCESS: ok")


if __name__ == "__main__":
    main()
