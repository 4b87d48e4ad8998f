#!/usr/bin/env python3
"""Writes the seeds of network_server_fuzz (fuzz/corpus/network_server_fuzz/) in the input format
ServerFuzz.cpp's opening comment gives: a set-up byte, then records of a control byte, a clock move,
a 16-bit length and a datagram. Each seed is a handshake or a part of one as a client or a forger
sends it.

usage: make_server_seeds.py [folder]   (default: the corpus folder of the repository)
"""
import os
import struct
import sys

# The control byte's bits (ServerFuzz.cpp).
REPLY, SOCKET, UPDATE, BUFFER_BACK, SEND = 8, 16, 32, 64, 128
# Datagram kinds (TransportPackets.h).
REQUEST, ACK, DISCONNECT, PING, PONG, INFO, DATA = 1, 4, 5, 7, 8, 9, 15
PROTOCOL_VERSION = 0x1002
WINDOW_MS = 100


def header(source_id, kind, sequence=0, ack=0, mask=0):
    return struct.pack("<BHI", source_id, (sequence & 63) | ((ack & 63) << 6) | (kind << 12), mask)


def request(password=b"", reconnect=b"", version=0):
    body = header(1, REQUEST) + b"\0" + struct.pack("<II", PROTOCOL_VERSION, version)
    body += password.ljust(32, b"\0") + bytes(32) + reconnect.ljust(4, b"\0")
    assert len(body) == 84
    return body


def ack(wire_id=0):
    return header(wire_id, ACK) + b"\0"


def ping(wire_id=0):
    return header(wire_id, PING) + b"\0" + bytes(5)


def echo(wire_id=0, cookie=0):
    return header(wire_id, PONG) + b"\0" + struct.pack("<I", cookie) + bytes(5)


def data(wire_id, sequence, block):
    return header(wire_id, DATA, sequence) + struct.pack("<H", len(block)) + block


def disconnect(wire_id, reason=0):
    return header(wire_id, DISCONNECT) + b"\0" + struct.pack("<I", reason)


def record(control, clock_ms, datagram):
    code = clock_ms if clock_ms < 200 else 199 + clock_ms // 500
    return struct.pack("<BBH", control, code, len(datagram)) + datagram


def slots(n):
    return (n - 1) << 3


def proof(source, first=b""):
    """Source `source` asks, acknowledges its accept and echoes the probes of three windows (a ping
    of its own a window later asks for the next): the server takes it in."""
    out = first or record(source, 0, request())
    out += record(source | REPLY, 0, ack())
    for window in range(3):
        out += record(source | REPLY, 0, echo())
        if window < 2:
            out += record(source | REPLY | UPDATE, WINDOW_MS, ping())
    return out


SEEDS = {
    "connect_request": bytes([slots(4)]) + record(0, 0, request()) + record(2, 5, request(version=7)) +
    record(4, 5, request()),
    # Acknowledgements and pings of peers without a connection: each draws one probe.
    "acknowledgement": bytes([slots(4)]) + record(0, 0, request()) + record(0 | REPLY, 5, ack()) +
    record(3, 5, ack(2)) + record(5 | SOCKET, 5, ping(1)),
    # A peer that echoes its probes of three windows takes a slot; it echoes the connection's own
    # probe, pings and leaves.
    "echo": bytes([slots(4)]) + proof(0) + record(0 | REPLY | UPDATE, 10, echo()) +
    record(0 | REPLY | SOCKET, 10, ping()) + record(0 | REPLY, 10, disconnect(0)) + record(UPDATE, 50, b""),
    # Wrong echoes: one from a stranger, then a prover's, past the guesses it may make, and a right
    # echo after them (it starts again).
    "wrong_echo": bytes([slots(2)]) + record(1, 0, echo(0, 0xDEADBEEF)) + record(0, 0, request()) +
    record(0 | REPLY, 0, ack()) + record(0 | REPLY, 0, echo()) +
    b"".join(record(0, 1, echo(0, 0x01020304 + i)) for i in range(9)) + record(0 | REPLY, 0, echo()),
    # Data: from a stranger (dropped), then from a peer that proved itself, read through the
    # socket, handed to the game, buffered back and sent; a time-out after.
    "data": bytes([slots(2)]) + record(2, 0, data(0, 1, b"early")) + proof(2) +
    record(2 | REPLY | SOCKET | BUFFER_BACK | SEND, 10, data(0, 1, b"hello")) +
    record(2 | REPLY | BUFFER_BACK | SEND, 10, data(0, 2, b"again")) + record(UPDATE | SEND, 6000, b""),
    # A join password: wrong ones until the address is not answered, then the right one from
    # another address, which proves itself.
    "password": bytes([1 | slots(2)]) + b"".join(record(0, 1, request(b"no")) for _ in range(6)) +
    proof(2, record(2, 0, request(b"pw"))),
    # A reconnect slot held and a banned address.
    "reconnect_and_ban": bytes([2 | 4 | slots(2)]) + record(6, 0, request()) + record(6 | REPLY, 0, ack()) +
    proof(0, record(0, 0, request(reconnect=b"rc"))) + proof(2) + record(4, 0, request()),
    "info": bytes([slots(1)]) + record(1, 0, header(1, INFO) + b"xyz") + record(1 | SOCKET, 0, header(1, INFO) + b"xyz"),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "corpus", "network_server_fuzz")
    os.makedirs(folder, exist_ok=True)
    for name, seed in SEEDS.items():
        assert len(seed) <= 1024, name
        with open(os.path.join(folder, name), "wb") as f:
            f.write(seed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
