#!/usr/bin/python3
"""A remote console client written from the wire format alone.

Login: the server sends a 10-byte challenge; the client sends a 32-bit little-endian length and
the user name, then a length and the password, each byte XORed with challenge byte (i mod 10);
the server answers with one byte, 1 accepted or 0 refused.

Exchange: a request is a 32-bit count K, then K times a 32-bit length and the bytes; the first
string is the header ("<service> [1]", 1 meaning one-way). A batch from the server is a 32-bit
count, then per string a 32-bit length (bytes plus one) and the bytes followed by a zero byte.

Usage:
  rcon_client.py PORT USER PASSWORD [--split] [--source ADDRESS] [--request JSON-LIST]... [--requests-file FILE]
                 [--expect-batches N]

Prints one JSON object: {"challenge": [...], "login": 0|1, "batches": [[...], ...], "closed": bool}.
--split sends every byte in its own TCP segment. Each --request is sent, then (unless it is
one-way) the next batch is read; --requests-file adds the requests of a file that holds a JSON list
of them (for requests too long for a command line); --expect-batches reads that many more batches at the end.
--source connects from that local (loopback) address, such as 127.0.0.2.
"""

import json
import os
import socket
import sys
import time

# The wire format's encoding and decoding are the admin's client's (tools/rcon.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rcon import Closed, login_bytes, read_batch, recv_exact, request_bytes  # noqa: E402

HOST = "127.0.0.1"


def send_bytes(sock, data, split):
    if not split:
        sock.sendall(data)
        return
    for i in range(len(data)):
        sock.sendall(data[i:i + 1])
        time.sleep(0.002)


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
        elif argv[i] == "--requests-file":
            i += 1
            with open(argv[i], encoding="utf-8") as f:
                requests.extend(json.load(f))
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
        send_bytes(sock, login_bytes(user, password, challenge), split)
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
