#!/usr/bin/python3
"""A remote console client written from the wire format alone.

Login: the server sends a 10-byte challenge; the client sends a 32-bit little-endian length and
the user name, then a length and the password, each byte XORed with challenge byte (i mod 10);
the server answers with one byte, 1 accepted or 0 refused.

Exchange: a request is a 32-bit count K, then K times a 32-bit length and the bytes; the first
string is the header ("<service> [1]", 1 meaning one-way). A batch from the server is a 32-bit
count, then per string a 32-bit length (bytes plus one) and the bytes followed by a zero byte.

Usage:
  rcon_client.py PORT USER PASSWORD [--split] [--source ADDRESS] [--request JSON-LIST]... [--expect-batches N]

Prints one JSON object: {"challenge": [...], "login": 0|1, "batches": [[...], ...], "closed": bool}.
--split sends every byte in its own TCP segment. Each --request is sent, then (unless it is
one-way) the next batch is read; --expect-batches reads that many more batches at the end.
--source connects from that local (loopback) address, such as 127.0.0.2.
"""

import json
import socket
import struct
import sys
import time

HOST = "127.0.0.1"


class Closed(Exception):
    pass


def recv_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise Closed()
        data += chunk
    return data


def send_bytes(sock, data, split):
    if not split:
        sock.sendall(data)
        return
    for i in range(len(data)):
        sock.sendall(data[i:i + 1])
        time.sleep(0.002)


def u32(value):
    return struct.pack("<I", value)


def scramble(text, challenge):
    return bytes(b ^ challenge[i % 10] for i, b in enumerate(text))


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


def main(argv):
    port, user, password = int(argv[1]), argv[2].encode("latin-1"), argv[3].encode("latin-1")
    split = False
    requests = []
    expect = 0
    source = None
    i = 4
    while i < len(argv):
        if argv[i] == "--split":
            split = True
        elif argv[i] == "--request":
            i += 1
            requests.append(json.loads(argv[i]))
        elif argv[i] == "--source":
            i += 1
            source = (argv[i], 0)
        elif argv[i] == "--expect-batches":
            i += 1
            expect = int(argv[i])
        i += 1

    result = {"challenge": [], "login": None, "batches": [], "closed": False}
    sock = socket.create_connection((HOST, port), timeout=30, source_address=source)
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    try:
        challenge = recv_exact(sock, 10)
        result["challenge"] = list(challenge)
        login = u32(len(user)) + scramble(user, challenge) + u32(len(password)) + scramble(password, challenge)
        send_bytes(sock, login, split)
        result["login"] = recv_exact(sock, 1)[0]
        if result["login"] == 1:
            for req in requests:
                send_bytes(sock, request_bytes(req), split)
                words = req[0].split() if req else []
                one_way = len(words) > 1 and words[1] == "1"
                if not one_way:
                    result["batches"].append(read_batch(sock))
            for _ in range(expect):
                result["batches"].append(read_batch(sock))
        else:
            recv_exact(sock, 1)  # the server closes after refusing
    except Closed:
        result["closed"] = True
    finally:
        sock.close()
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
