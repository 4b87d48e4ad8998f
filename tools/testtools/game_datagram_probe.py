#!/usr/bin/python3
"""Checks how a game server takes the game datagrams of its clients, on loopback.

Written from two formats alone. The transport: every datagram starts with a 7-byte little-endian
header (source id; a 16-bit word of sequence bits 0-5, acknowledged sequence bits 6-11 and kind
bits 12-15; a 32-bit acknowledgement mask); a data datagram (kind 15) carries after it a 16-bit
block length and the block; a disconnect (kind 5) is 12 bytes with the 32-bit reason at offset 8.
The game payload (the block): a 6-bit section mask, least significant bit first, then the sections
of the stream managers whose bits are set (0 player actions, 1 game events, 2 ghosts, 3 text,
4 downloads), with no lengths.

Seven clients join, each answering the game's first message, its challenge, as a game client does
(a payload whose game-event section, bit 1, holds one block of one record: a count of 8 bits, a
block index of 5, a resend bit, then the record's type, 21, in 7 bits, three 32-bit content
checksums and a signed 32-bit edition, every field least significant bit first), and answering
the server's ping (kind 7, 13 bytes) with a ping response (kind 8, 17 bytes) that echoes its bytes
8-11 as they came; a client that does not do both is closed at the server's join time. "quiet" sends a payload with mask 0 and later one of
1100 bytes, and must stay;
"ghost" and "download" send a payload with bit 2 or bit 4 and must be told reason 29; "silent1"
and "silent2" send nothing more once they echoed the first ping and must be told reason 10
(time-out); "leave1" and "leave2" leave
10 seconds apart. Every client's payloads from the server must stay within a connecting client's
rate and size: at most 4 a second and 260 bytes each. Prints one line per check, then "ids name=id ..." and the times the leaving
clients left; exit status 0 when every check passes.
"""
import argparse
import socket
import struct
import sys
import time

CONNECT_REQUEST, ACCEPT, DENIED, ACCEPT_ACK, DISCONNECT = 1, 2, 3, 4, 5
PING_REQUEST, PING_RESPONSE, DATA = 7, 8, 15
PROTOCOL = 0x1002
# Linux's socket option for the nanosecond arrival time of each datagram (not named by every Python).
SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def header(source, kind, seq=0, ack=0, mask=0):
    return struct.pack("<BHI", source, (seq & 63) | ((ack & 63) << 6) | ((kind & 15) << 12), mask)


def kind_of(datagram):
    return struct.unpack_from("<H", datagram, 1)[0] >> 12


def section_mask(mask):
    """A payload of the 6-bit mask alone: one byte."""
    return bytes([mask & 63])


def bits(fields):
    """The (value, width) fields one after another, each least significant bit first."""
    out, at = bytearray(), 0
    for value, width in fields:
        for i in range(width):
            if at % 8 == 0:
                out.append(0)
            out[-1] |= ((value >> i) & 1) << (at % 8)
            at += 1
    return bytes(out)


def challenge_response():
    """The payload of the answer to the game's challenge: checksums 0 and edition -1 (a signed
    field is its magnitude shifted up one bit, the sign in the lowest)."""
    return bits([(1 << 1, 6), (1, 8), (0, 5), (0, 1), (21, 7), (0, 32), (0, 32), (0, 32), ((1 << 1) | 1, 32)])


class Client:
    def __init__(self, name, port, version):
        self.name = name
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.setblocking(False)
        # Each datagram's arrival time from the system: a client is drained late while another joins.
        self.sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
        self.server = ("127.0.0.1", port)
        self.version = version
        self.id = None
        self.seq = 0
        self.reason = None  # the reason of the server's disconnect, once told
        # Whether it answers the server's pings (a client echoes bytes 8-11 as they came, which shows
        # the server it reads): a silent client answers them only until the server has taken it in.
        self.echoes = True
        self.payloads = []  # (arrival time (wall clock), block size, section mask) of each data datagram

    def send(self, data):
        self.sock.sendto(data, self.server)

    def join(self, timeout=10.0):
        body = header(1, CONNECT_REQUEST) + b"\0" + struct.pack("<II", PROTOCOL, self.version)
        body += b"\0" * 32 + b"\0" * 32 + b"\0" * 4
        end = time.monotonic() + timeout
        while time.monotonic() < end and self.id is None:
            self.send(body)
            wait = time.monotonic() + 0.5
            while time.monotonic() < wait and self.id is None:
                for data in self.drain():
                    if kind_of(data) == ACCEPT and len(data) == 13:
                        self.id = data[8]
                time.sleep(0.01)
        if self.id is None:
            return False
        # The server takes the connection in (its first data) once the client has echoed its probes;
        # the acknowledgement again after half a second without one.
        while time.monotonic() < end and not self.payloads and self.reason is None:
            self.send(header(self.id, ACCEPT_ACK) + b"\0")
            wait = time.monotonic() + 0.5
            while time.monotonic() < wait and not self.payloads:
                self.drain()
                time.sleep(0.01)
        if self.name.startswith("silent"):
            self.echoes = False
        return bool(self.payloads)

    def drain(self):
        """The datagrams that arrived from the server; a disconnect among them is noted."""
        out = []
        while True:
            try:
                data, ancillary, _, sender = self.sock.recvmsg(2048, socket.CMSG_SPACE(16))
            except BlockingIOError:
                return out
            arrived = time.time()
            for level, kind, value in ancillary:
                if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(value) >= 16:
                    seconds, nanoseconds = struct.unpack_from("qq", value)
                    arrived = seconds + nanoseconds / 1e9
            if sender != self.server or len(data) < 7:
                continue
            if kind_of(data) == DISCONNECT and len(data) == 12 and self.reason is None:
                self.reason = struct.unpack_from("<I", data, 8)[0]
            if kind_of(data) == PING_REQUEST and len(data) == 13 and self.id is not None and self.echoes:
                self.send(header(self.id, PING_RESPONSE) + b"\0" + data[8:12] + struct.pack("<I", 0) + b"\0")
            if kind_of(data) == DATA and len(data) >= 10:
                size = struct.unpack_from("<H", data, 7)[0]
                self.payloads.append((arrived, size, data[9] & 63))
            out.append(data)

    def payload(self, block):
        self.seq = (self.seq + 1) & 63
        self.send(header(self.id, DATA, self.seq) + struct.pack("<H", len(block)) + block)

    def keep_alive(self):
        self.send(header(self.id, PING_REQUEST) + b"\0" + struct.pack("<I", 1) + b"\0")

    def leave(self):
        self.send(header(self.id, DISCONNECT) + b"\0" + struct.pack("<I", 13))


def run_for(seconds, clients, alive):
    """Lets time pass, draining every client and keeping the `alive` ones heard."""
    end = time.monotonic() + seconds
    next_ping = 0.0
    while time.monotonic() < end:
        if time.monotonic() >= next_ping:
            for c in alive:
                c.keep_alive()
            next_ping = time.monotonic() + 1.0
        for c in clients:
            c.drain()
        time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--version", type=int, required=True)
    args = parser.parse_args()

    names = ["quiet", "ghost", "download", "silent1", "silent2", "leave1", "leave2"]
    clients = {n: Client(n, args.port, args.version) for n in names}
    for n in names:
        check(clients[n].join(), "%s joins" % n)
        clients[n].payload(challenge_response())
    if failures:
        return 1
    every = list(clients.values())
    quiet, leave1, leave2 = clients["quiet"], clients["leave1"], clients["leave2"]
    alive = [quiet, clients["ghost"], clients["download"], leave1, leave2]
    print("ids " + " ".join("%s=%d" % (c.name, c.id) for c in every), flush=True)

    quiet.payload(section_mask(0))
    clients["ghost"].payload(section_mask(1 << 2))
    clients["download"].payload(section_mask(1 << 4) + b"\x01\x02\x03")
    run_for(2.0, every, alive)
    check(quiet.reason is None, "a payload with mask 0 leaves the connection open")
    check(clients["ghost"].reason == 29, "a ghost section is answered with reason 29 (%r)" % clients["ghost"].reason)
    check(clients["download"].reason == 29,
          "a download section is answered with reason 29 (%r)" % clients["download"].reason)

    quiet.payload(b"\0" * 1100)
    run_for(1.0, every, alive)
    check(quiet.reason is None, "a payload beyond 1024 bytes is dropped alone")

    leave1.leave()
    print("left leave1 %.3f" % time.monotonic(), flush=True)
    run_for(10.0, every, [quiet, leave2])
    leave2.leave()
    print("left leave2 %.3f" % time.monotonic(), flush=True)

    # The silent clients were last heard at their join: the server gives up on them after its time-out.
    end = time.monotonic() + 60.0
    while time.monotonic() < end and (clients["silent1"].reason is None or clients["silent2"].reason is None):
        run_for(0.5, every, [quiet])
    for n in ("silent1", "silent2"):
        check(clients[n].reason == 10, "%s is told it timed out, reason 10 (%r)" % (n, clients[n].reason))
    check(quiet.reason is None, "the quiet client is still connected")
    # A client that never reports its connection type is sent as a connecting one: its first
    # payload holds the game events alone, none is above 260 bytes and at most 4 come a second
    # (windows of 0.95 s leave room for the loopback's delivery).
    check(bool(quiet.payloads) and quiet.payloads[0][2] == 2,
          "the first payload carries the game events alone (%r)" % quiet.payloads[:1])
    for c in every:
        sizes = [size for _, size, _ in c.payloads]
        check(all(size <= 260 for size in sizes), "%s: no payload above 260 bytes (%r)" % (c.name, sizes))
        times = [t for t, _, _ in c.payloads]
        busiest = max([sum(1 for u in times if t <= u < t + 0.95) for t in times] or [0])
        check(busiest <= 4, "%s: at most 4 payloads a second (%d)" % (c.name, busiest))
    print("payloads quiet %d" % len(quiet.payloads), flush=True)
    quiet.leave()
    print("%d failure(s)" % len(failures), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
