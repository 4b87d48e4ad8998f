#!/usr/bin/python3
"""Asks a server's All-Seeing Eye query port and computes master verification answers.

Written from the wire format alone. A status reply: the 4 bytes "EYE1", then counted texts (a
length byte that counts itself, then the text), numbers as counted decimal texts: game, game
port, host name, game type, map, version, passworded, players, maximum players; then rules as
pairs of counted texts up to an empty text (the single byte 1); then players, each a flags byte
(1 name, 2 team, 4 skin, 8 score, 16 ping, 32 time) and a counted text per flag set, up to the
end. A reply longer than 1363 bytes comes in pieces: "EYE" and a digit from "1", body bytes, and
a 4-byte little-endian group id, the same in every piece; a body that fills its last piece whole
gets a piece more of a single zero byte.

  status PORT [--address A] [--source S] [--query TEXT]
      prints the reply as JSON: the fields, "pieces" (each piece's length) and "groups" (their ids)
  answer --builds N CHALLENGE_HEX
      prints the answer to an 8-byte challenge after N builds of the verification table, with the
      constants of src/plugins/ostrel/AseHandshake.h
"""
import argparse
import json
import os
import re
import select
import socket
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
HANDSHAKE = os.path.join(HERE, "..", "..", "src", "plugins", "ostrel", "AseHandshake.h")


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def byte(self):
        if self.at >= len(self.data):
            raise ValueError("reply ends at byte %d" % self.at)
        value = self.data[self.at]
        self.at += 1
        return value

    def text(self):
        length = self.byte()
        if length == 0:
            raise ValueError("length byte 0 at byte %d" % (self.at - 1))
        end = self.at + length - 1
        if end > len(self.data):
            raise ValueError("text at byte %d runs past the end" % self.at)
        value = self.data[self.at:end].decode("latin-1")
        self.at = end
        return value

    def number(self):
        value = self.text()
        if not re.fullmatch(r"-?(0|[1-9][0-9]*)", value):
            raise ValueError("not a number: %r" % value)
        return int(value)


def parse(reply):
    if reply[:4] != b"EYE1":
        raise ValueError("no EYE1 at the start")
    r = Reader(reply[4:])
    out = {"game": r.text(), "port": r.number(), "hostname": r.text(), "gametype": r.text(), "map": r.text(),
           "version": r.text(), "passworded": r.number(), "players": r.number(), "maxplayers": r.number()}
    rules = []
    while True:
        key = r.text()
        if key == "":
            break
        rules.append([key, r.text()])
    out["rules"] = rules
    players = []
    names = ["name", "team", "skin", "score", "ping", "time"]
    while r.at < len(r.data):
        flags = r.byte()
        if flags == 0 or flags > 63:
            raise ValueError("bad player flags %d" % flags)
        players.append({names[b]: r.text() for b in range(6) if flags & (1 << b)})
        players[-1]["flags"] = flags
    out["playerlist"] = players
    return out


def join(pieces):
    """The reply of a list of datagrams; the piece lengths and group ids."""
    if len(pieces) == 1 and len(pieces[0]) <= 1363:
        return pieces[0], [len(pieces[0])], []
    body, groups = b"", []
    for k, piece in enumerate(pieces):
        if piece[:4] != b"EYE" + bytes([ord("1") + k]):
            raise ValueError("piece %d begins %r" % (k + 1, piece[:4]))
        groups.append(struct.unpack("<I", piece[-4:])[0])
        if len(piece) == 9 and piece[4] == 0:
            break
        body += piece[4:-4]
    return b"EYE1" + body, [len(p) for p in pieces], groups


def status(args):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    if args.source:
        s.bind((args.source, 0))
    s.sendto(args.query.encode("latin-1"), (args.address, args.port))
    pieces = []
    wait = 5.0
    while select.select([s], [], [], wait)[0]:
        data = s.recv(65536)
        pieces.append(data)
        wait = 0.5
        if len(pieces) == 1 and len(data) <= 1363:
            break
        if len(data) < 1364:
            break
    if not pieces:
        print(json.dumps({"error": "no reply"}))
        return 1
    try:
        reply, lengths, groups = join(pieces)
        out = parse(reply)
    except ValueError as e:
        print(json.dumps({"error": str(e)}))
        return 1
    out["pieces"], out["groups"] = lengths, groups
    print(json.dumps(out))
    return 0


def constants():
    with open(HANDSHAKE, encoding="utf-8") as f:
        text = f.read()
    return {name: int(value, 16) for name, value in re.findall(r"constexpr uint32_t (k\w+) = 0x([0-9A-Fa-f]+)u;", text)}


def answer(args):
    c = constants()
    mask = 0xFFFFFFFF
    state = c["kGeneratorSeed"]
    for _ in range(args.builds):
        table = [[r] * 8 for r in range(256)]
        for r in range(256):
            for col in range(8):
                state = (state * c["kGeneratorMultiplier"] + c["kGeneratorIncrement"]) & mask
                j = r + ((state >> 16) & 0x7FFF) % (256 - r)
                table[r][col], table[j][col] = table[j][col], table[r][col]
    challenge = bytes.fromhex(args.challenge)
    if len(challenge) != 8:
        print("the challenge is 8 bytes", file=sys.stderr)
        return 2
    first, second = c["kAnswerStartFirst"], c["kAnswerStartSecond"]
    for x in challenge:
        row = bytes(table[(first & 0xFF) ^ x])
        w0, w1 = struct.unpack("<II", row)
        first, second = ((first >> 8) ^ w0 ^ (((second << 24) + c["kAnswerAddendFirst"]) & mask),
                         (second >> 8) ^ w1 ^ (((first << 24) + c["kAnswerAddendSecond"]) & mask))
    print((first + second) & mask)
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    s = sub.add_parser("status")
    s.add_argument("port", type=int)
    s.add_argument("--address", default="127.0.0.1")
    s.add_argument("--source")
    s.add_argument("--query", default="s")
    a = sub.add_parser("answer")
    a.add_argument("--builds", type=int, default=1)
    a.add_argument("challenge")
    args = p.parse_args()
    return status(args) if args.command == "status" else answer(args)


if __name__ == "__main__":
    sys.exit(main())
