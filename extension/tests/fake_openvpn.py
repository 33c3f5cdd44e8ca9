#!/usr/bin/env python3
"""Stands in for openvpn in tests: speaks the management protocol as a client of the socket
given with --management PATH unix --management-client, and plays the script that the
"fake-...: value" lines of the file given with --fake-script choose (the helper leaves the
profile's comments out of what openvpn gets). The profile itself is copied next to that file as
"profile-seen.conf" each time it is read (at the start and at a hard restart), so tests can see
what openvpn was given.

"fake-mode: tcp" plays a client that makes a TCP connection first at each start (its state
TCP_CONNECT before WAIT), and takes a SIGUSR1 as openvpn does: while that connect is under way it
becomes a SIGHUP, which closes the device (said in its log). With "fake-tcp-hang: N" the connect
after the Nth hold release is a real one, to the port "fake-tcp-port" of 127.0.0.1 (a listener of
the test's whose queue is full): it goes on once the listener takes it, and fails as openvpn's
does when it is cut (openvpn then starts over by itself and holds); with "fake-tcp-state-late: yes"
that connect's TCP_CONNECT state line is sent only once the stand-in gets a SIGUSR2.

"fake-mode: gone" plays a server that goes away once the tunnel is up: at a SIGUSR2 the stand-in
starts over as after its ping timer ran out, and from then on no server answers it (it waits)."""
import os
import signal
import socket
import sys
import threading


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

    lock = threading.Lock()

    def send(text):
        with lock:
            sock.sendall((text + "\n").encode("utf-8"))

    send(">INFO:OpenVPN Management Interface Version 5 -- type 'help' for more info")
    send(">HOLD:Waiting for hold release:0")
    got = {}
    holds_released = 0
    state = "CONNECTING"
    asked = False  # a password request of this run is pending
    attempt = 0  # the connect under way (tcp): each start makes a new one

    def set_state(name, rest=",,,,,"):
        nonlocal state
        state = name
        send(">STATE:1,%s%s" % (name, rest))

    def connected_to_server():
        # From here on openvpn runs its main loop: a restart keeps the device.
        set_state("WAIT")
        set_state("AUTH")
        ask()

    def ask():
        nonlocal asked
        asked = True
        send(">PASSWORD:Need 'Auth' username/password")

    def connect_for_real(this):
        tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            tcp.connect(("127.0.0.1", int(settings["tcp-port"])))
        except OSError as e:
            with lock:
                if attempt != this:
                    return
            send(">LOG:1,N,TCP: connect to [AF_INET]127.0.0.1 failed: %s" % e.strerror)
            send(">LOG:1,I,SIGUSR1[connection failed(soft),connection-failed] received, process restarting")
            set_state("RECONNECTING", ",connection-failed,,,,,")
            send(">HOLD:Waiting for hold release:5")
            return
        connections.append(tcp)
        with lock:
            if attempt != this:
                return
        connected_to_server()

    connections = []

    def start_over():
        # A hard restart: openvpn reads its profile again, holds again and asks for the
        # credentials again once released.
        nonlocal got, asked
        read_profile(script)
        got = {}
        asked = False
        set_state("RECONNECTING", ",SIGHUP,,,,,")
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
            set_state("RESOLVE")
            if mode == "gone" and holds_released > 1:
                set_state("WAIT")
                continue
            if mode == "tcp":
                with lock:
                    attempt += 1
                hang = settings.get("tcp-hang") == str(holds_released)
                if hang and settings.get("tcp-state-late") == "yes":
                    # Its state line comes only at a SIGUSR2: the connect is under way before it.
                    signal.signal(signal.SIGUSR2, lambda *_: set_state("TCP_CONNECT"))
                else:
                    set_state("TCP_CONNECT")
                if hang:
                    threading.Thread(target=connect_for_real, args=(attempt,), daemon=True).start()
                    continue
            connected_to_server()
        elif (line.startswith("username ") or line.startswith("password ")) and not asked:
            # The answer to a request of a run before the last restart: openvpn asks again.
            send("ERROR: no password request is pending")
        elif line.startswith("username ") or line.startswith("password "):
            kind, _, rest = line.partition(" ")
            _, _, value = rest.partition(" ")
            got[kind] = unquote(value)
            send("SUCCESS: '%s' entered, but not yet verified" % kind)
            if "username" in got and "password" in got:
                asked = False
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
                        for _ in range(int(settings.get("log-repeat", "1"))):
                            send(">LOG:2,W,%s" % bytes.fromhex(settings["log-hex"]).decode("utf-8"))
                    set_state("CONNECTED", ",SUCCESS,10.8.0.2,192.0.2.1,1194,,")
                    if mode == "gone":
                        def server_gone(*_):
                            set_state("RECONNECTING", ",ping-restart,,,,,")
                            send(">HOLD:Waiting for hold release:0")
                        signal.signal(signal.SIGUSR2, server_gone)
                    if mode == "drop":
                        send(">STATE:4,EXITING,ping-exit,,,,,")
                        sys.exit(0)
                    if mode == "restart" and holds_released == 1:
                        # As openvpn after its ping timer ran out: it restarts, holds again and
                        # asks for the credentials again once released.
                        got = {}
                        asked = False
                        send(">STATE:4,RECONNECTING,ping-restart,,,,,")
                        send(">HOLD:Waiting for hold release:%s" % settings.get("hold-wait", "3"))
                else:
                    send(">PASSWORD:Verification Failed: 'Auth'")
                    send(">STATE:4,EXITING,auth-failure,,,,,")
                    sys.exit(1)
        elif line == "signal SIGUSR1":
            send("SUCCESS: signal SIGUSR1 thrown")
            if state in ("TCP_CONNECT", "RESOLVE"):
                # openvpn's: a restart from outside while it sets its connection up closes all.
                with lock:
                    attempt += 1
                send(">LOG:1,I,SIGHUP[soft,close_context usr1 to hup] received, process restarting")
                start_over()
            else:
                send(">LOG:1,I,SIGUSR1[hard,] received, process restarting")
                got = {}
                asked = False
                set_state("RECONNECTING", ",SIGUSR1,,,,,")
                send(">HOLD:Waiting for hold release:0")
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
