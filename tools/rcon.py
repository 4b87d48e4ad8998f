#!/usr/bin/python3
"""korrinsrv's remote console client.

usage: tools/rcon.py [--host HOST] [--port PORT] USER [COMMAND]...

Logs in as USER on the server's remote console (TCP, port 4711 unless --port names another;
host 127.0.0.1 unless --host names another) and runs console commands there, one line each:
the COMMANDs given, each with its results printed, or else every line read from standard input
until its end. The password is read from the environment variable KORRIN_RCON_PASSWORD, or
asked for on the terminal, so that it never stands on a command line; without a terminal (a
pipe, a service) it is the first line of standard input, and the lines after it are the commands.

Lines the server pushes on its own (admin.enableConsoleInfoServer) are printed as they come.
Exit status: 0 when every line was sent and answered, 1 when the login was refused, 2 on a usage
or connection error.

The wire format, as the server speaks it:
  Login: the server sends a 10-byte challenge; the client sends a 32-bit little-endian length and
  the user name, then a length and the password, each byte XORed with challenge byte (i mod 10);
  the server answers with one byte, 1 accepted or 0 refused (and closes). Name and password are
  at most 32 bytes each.
  Exchange: a request is a 32-bit count K, then K times a 32-bit length and the bytes; the first
  string is the header ("<service> [1]", 1 meaning no answer is wanted). The service
  "ConsoleMessage" runs each further string as a command line. A batch from the server is a
  32-bit count, then per string a 32-bit length (bytes plus one) and the bytes followed by a zero
  byte.
"""

import getpass
import os
import select
import socket
import struct
import sys

DEFAULT_PORT = 4711
CHALLENGE_SIZE = 10
MAX_LOGIN_FIELD = 32
PASSWORD_VARIABLE = "KORRIN_RCON_PASSWORD"


class Closed(Exception):
    """The server closed the connection."""


def recv_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise Closed()
        data += chunk
    return data


def u32(value):
    return struct.pack("<I", value)


def scramble(text, challenge):
    return bytes(b ^ challenge[i % CHALLENGE_SIZE] for i, b in enumerate(text))


def login_bytes(user, password, challenge):
    return u32(len(user)) + scramble(user, challenge) + u32(len(password)) + scramble(password, challenge)


def request_bytes(strings):
    out = u32(len(strings))
    for s in strings:
        raw = s.encode("latin-1")
        out += u32(len(raw)) + raw
    return out


def read_batch(sock):
    (count,) = struct.unpack("<I", recv_exact(sock, 4))
    strings = []
    for _ in range(count):
        (length,) = struct.unpack("<I", recv_exact(sock, 4))
        raw = recv_exact(sock, length)
        if length < 1 or raw[-1] != 0:
            raise ValueError("batch string without its closing zero byte")
        strings.append(raw[:-1].decode("latin-1"))
    return strings


def print_batch(strings):
    for s in strings:
        text = s.rstrip("\n")
        if text:
            print(text, flush=True)


def has_terminal():
    try:
        with open("/dev/tty", "rb"):
            return True
    except OSError:
        return False


def ask_password(user):
    """The password asked for on the terminal; without one, the first line of standard input.

    That line is read byte by byte, so that the lines after it are still there for run_lines.
    None when the input ends before a password."""
    if has_terminal():
        return getpass.getpass("Password for %s: " % user)
    line = b""
    while True:
        byte = os.read(sys.stdin.fileno(), 1)
        if not byte or byte == b"\n":
            break
        line += byte
    password = line.decode("latin-1").rstrip("\r")
    return password if byte or password else None


def usage(message):
    sys.stderr.write("rcon.py: %s\nusage: tools/rcon.py [--host HOST] [--port PORT] USER [COMMAND]...\n" % message)
    return 2


def run_lines(sock, source):
    """Sends each line read from the file descriptor as it comes, and prints every batch."""
    pending = b""
    waiting = 0  # requests sent and not answered yet
    open_input = True
    while open_input or waiting > 0:
        watched = [sock] + ([source] if open_input else [])
        readable, _, _ = select.select(watched, [], [], None if open_input else 10)
        if not readable:
            sys.stderr.write("rcon.py: no answer from the server\n")
            return 2
        if sock in readable:
            print_batch(read_batch(sock))
            waiting = max(waiting - 1, 0)
        if open_input and source in readable:
            chunk = os.read(source, 4096)
            if not chunk:
                open_input = False
                if pending.strip():
                    chunk = b"\n"
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                command = line.decode("latin-1").strip()
                if command:
                    sock.sendall(request_bytes(["ConsoleMessage", command]))
                    waiting += 1
    return 0


def main(argv):
    host, port, words = "127.0.0.1", DEFAULT_PORT, []
    i = 1
    while i < len(argv):
        if argv[i] in ("--host", "--port") and i + 1 < len(argv):
            if argv[i] == "--host":
                host = argv[i + 1]
            elif argv[i + 1].isdigit():
                port = int(argv[i + 1])
            else:
                return usage("bad port %r" % argv[i + 1])
            i += 2
        elif argv[i] in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        else:
            words.append(argv[i])
            i += 1
    if not words:
        return usage("no user name")
    user = words[0].encode("latin-1")
    commands = words[1:]
    password = os.environ.get(PASSWORD_VARIABLE)
    if password is None:
        password = ask_password(words[0])
        if password is None:
            return usage("no password: set %s, or give it as the first line of standard input" % PASSWORD_VARIABLE)
    password = password.encode("latin-1")
    if len(user) > MAX_LOGIN_FIELD or len(password) > MAX_LOGIN_FIELD:
        return usage("the server takes user names and passwords of at most %d bytes" % MAX_LOGIN_FIELD)

    try:
        sock = socket.create_connection((host, port), timeout=30)
    except OSError as e:
        sys.stderr.write("rcon.py: cannot connect to %s port %d: %s\n" % (host, port, e.strerror or e))
        return 2
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    logged_in = False
    try:
        challenge = recv_exact(sock, CHALLENGE_SIZE)
        sock.sendall(login_bytes(user, password, challenge))
        if recv_exact(sock, 1)[0] != 1:
            sys.stderr.write("rcon.py: login refused\n")
            return 1
        logged_in = True
        sock.settimeout(None)
        if commands:
            for command in commands:
                sock.sendall(request_bytes(["ConsoleMessage", command]))
                print_batch(read_batch(sock))
            return 0
        return run_lines(sock, sys.stdin.fileno())
    except (Closed, ConnectionResetError):
        if logged_in:
            sys.stderr.write("rcon.py: the server closed the connection\n")
            return 2
        # An address with too many failed logins is turned away before the challenge.
        sys.stderr.write("rcon.py: the server closed the connection before the login was answered\n")
        return 1
    except OSError as e:
        sys.stderr.write("rcon.py: %s\n" % e)
        return 2
    finally:
        sock.close()


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except KeyboardInterrupt:
        sys.exit(2)
