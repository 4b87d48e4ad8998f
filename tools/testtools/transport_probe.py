#!/usr/bin/python3
"""Checks a transport server on loopback, written from the datagram format alone.

Every datagram starts with a 7-byte little-endian header: source id (1 byte); a 16-bit word
holding the sequence (bits 0-5), the acknowledged sequence (bits 6-11) and the kind (bits 12-15);
a 32-bit acknowledgement mask. Exit status 0 when every check passes.
"""
import argparse
import socket
import struct
import sys
import time

CONNECT_REQUEST, ACCEPT, DENIED, ACCEPT_ACK, DISCONNECT = 1, 2, 3, 4, 5
PING_REQUEST, PING_RESPONSE, INFO_REQUEST, INFO_REPLY = 7, 8, 9, 10
PROTOCOL = 0x1002

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def header(source, kind, seq=0, ack=0, mask=0):
    return struct.pack("<BHI", source, (seq & 63) | ((ack & 63) << 6) | ((kind & 15) << 12), mask)


def kind_of(datagram):
    return struct.unpack_from("<H", datagram, 1)[0] >> 12


def connect_request(version, password=b"", reconnect=b"", protocol=PROTOCOL, size=84):
    body = header(1, CONNECT_REQUEST) + b"\0" + struct.pack("<II", protocol, version)
    body += password[:31].ljust(32, b"\0") + b"\0" * 32 + reconnect[:4].ljust(4, b"\0")
    assert len(body) == 84
    return body[:size] if size <= 84 else body + b"\0" * (size - 84)


class Peer:
    def __init__(self, port):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.server = ("127.0.0.1", port)

    def send(self, data):
        self.sock.sendto(data, self.server)

    def expect(self, kinds, timeout=5.0):
        """The next datagram of one of the kinds, skipping others (such as the server's pings)."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                data, sender = self.sock.recvfrom(2048)
            except socket.timeout:
                return None
            if sender == self.server and len(data) >= 7 and kind_of(data) in kinds:
                return data

    def silent(self, seconds=0.5):
        """True when nothing but the server's pings arrives for a while."""
        return self.expect({ACCEPT, DENIED, DISCONNECT, PING_RESPONSE, INFO_REPLY}, seconds) is None


def denial(peer, request):
    peer.send(request)
    reply = peer.expect({DENIED, ACCEPT})
    if reply is None or kind_of(reply) != DENIED or len(reply) != 16:
        return None
    return struct.unpack_from("<I", reply, 8)[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--version", type=int, required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--name", default="")
    args = parser.parse_args()
    password = args.password.encode()

    # Server-info: a 136-byte reply to a bare header; limited per source and second.
    info = Peer(args.port)
    info.send(header(0, INFO_REQUEST))
    reply = info.expect({INFO_REPLY})
    check(reply is not None and len(reply) == 136, "info reply is 136 bytes")
    if reply:
        check(reply[0] == 1 and kind_of(reply) == INFO_REPLY, "info reply header: source 1, kind 10")
        name = reply[8:].split(b"\0", 1)[0].decode()
        check(name == args.name, "info reply carries the server name %r" % args.name)
    flood = Peer(args.port)
    for _ in range(10):
        flood.send(header(0, INFO_REQUEST) + b"x" * 9)
    replies = 0
    while flood.expect({INFO_REPLY}, 0.5) is not None:
        replies += 1
    check(1 <= replies <= 2, "a burst of 10 info requests from one source gets at most 2 replies (%d)" % replies)

    # Malformed requests get no answer.
    odd = Peer(args.port)
    odd.send(header(1, CONNECT_REQUEST)[:6])
    odd.send(connect_request(args.version, password, size=83))
    odd.send(connect_request(args.version, password, size=85))
    check(odd.silent(), "short datagrams and connect requests of 83 and 85 bytes get no answer")

    # Two clients accepted with ids 0 and 1; each asks again a second later while it is not
    # answered, as a client does (a second client of one address waits for the first to join, which
    # takes answering the server's ping).
    clients = []
    for expected_id in (0, 1):
        peer = Peer(args.port)
        accept = None
        for _ in range(5):
            peer.send(connect_request(args.version, password))
            accept = peer.expect({ACCEPT, DENIED}, 1.0)
            if accept is not None:
                break
        ok = accept is not None and kind_of(accept) == ACCEPT and len(accept) == 13
        check(ok, "client %d accepted with a 13-byte accept" % expected_id)
        if ok:
            check(accept[8] == expected_id, "accepted id %d (got %d)" % (expected_id, accept[8]))
            peer.send(header(accept[8], ACCEPT_ACK) + b"\0")
            clients.append((peer, accept[8]))
            # A client answers the server's pings, their bytes 8-11 echoed as they came, and pings
            # it every 200 ms: the server answers those with pings of its own until the client has
            # echoed three of them sent in different tenths of a second, and then with responses.
            admitted = False
            for _ in range(10):
                ping = peer.expect({PING_REQUEST, PING_RESPONSE}, 2.0)
                if ping is None or kind_of(ping) == PING_RESPONSE or len(ping) != 13:
                    admitted = ping is not None and kind_of(ping) == PING_RESPONSE
                    break
                peer.send(header(accept[8], PING_RESPONSE) + b"\0" + ping[8:12] + struct.pack("<I", 0) + b"\0")
                time.sleep(0.2)
                peer.send(header(accept[8], PING_REQUEST) + b"\0" + struct.pack("<I", 0) + b"\0")
            check(admitted, "client %d taken in once it echoed the server's pings" % expected_id)
            while peer.expect({PING_REQUEST, PING_RESPONSE}, 0.3) is not None:
                pass  # the answers to its last pings

    # Refusals, each from a fresh address and port.
    check(denial(Peer(args.port), connect_request(args.version, password)) == 2, "third client refused, reason 2")
    if password:
        check(denial(Peer(args.port), connect_request(args.version, b"wrong")) == 17, "wrong password, reason 17")
    check(denial(Peer(args.port), connect_request(args.version - 1, password)) == 23, "older game version, reason 23")
    check(denial(Peer(args.port), connect_request(args.version + 1, password)) == 24, "newer game version, reason 24")
    check(denial(Peer(args.port), connect_request(args.version, password, protocol=PROTOCOL - 1)) == 23,
          "older protocol, reason 23")
    check(denial(Peer(args.port), connect_request(args.version, password, protocol=PROTOCOL + 1)) == 24,
          "newer protocol, reason 24")

    # A ping from a connected client is answered with its time echoed.
    if clients:
        peer, cid = clients[0]
        peer.send(header(cid, PING_REQUEST) + b"\0" + struct.pack("<I", 0x12345678) + b"\0")
        pong = peer.expect({PING_RESPONSE})
        check(pong is not None and len(pong) == 17, "ping answered with a 17-byte response")
        if pong:
            check(struct.unpack_from("<I", pong, 8)[0] == 0x12345678, "ping response echoes the time")
        # A ping with a foreign source id from this address is dropped.
        peer.send(header(cid ^ 1, PING_REQUEST) + b"\0" + struct.pack("<I", 1) + b"\0")
        check(peer.silent(), "a ping naming another client's id is dropped")
        for p, c in clients:
            p.send(header(c, DISCONNECT) + b"\0" + struct.pack("<I", 13))

    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
