#!/usr/bin/python3
"""Test file server for the engine's remote file system, written from the protocol alone.

Serves a folder over TCP on 127.0.0.1. Requests are a 4-byte little-endian signed code and
their fields; replies follow at once (integers 4 bytes, booleans 1 byte, 64-bit values 8 bytes,
strings as a 4-byte length and the bytes). Prints the port it listens on as its first line,
serves one client after another until --clients have come and gone, then exits.

  remote_fs_server.py ROOT [--version MAJOR.MINOR] [--log FILE] [--clients N]
                           [--misbehave garbage|oversize|hangup|bigcount]
"""
import os
import shutil
import socket
import struct
import sys

CONNECT, ADD_LISTENER, REMOVE_LISTENER, UPDATE, OPEN, CLOSE = 10000, 10002, 10003, 10004, 10005, 10006
EXISTS, DELETE, MOVE, COPY, READ_FILE, WRITE_FILE, FIND, INFO, FULL = range(10007, 10016)
READ, WRITE, SKIP, AVAILABLE, CAN_READ, CAN_WRITE, SIZE, SEEK, POSITION = range(10016, 10025)


class Closed(Exception):
    pass


class Conn:
    def __init__(self, sock):
        self.sock = sock

    def take(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise Closed()
            data += chunk
        return data

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def boolean(self):
        return self.take(1) != b"\0"

    def string(self):
        return self.take(self.u32()).decode("latin-1")

    def send(self, data):
        self.sock.sendall(data)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def boolean(v):
    return b"\1" if v else b"\0"


def string(s):
    raw = s.encode("latin-1")
    return u32(len(raw)) + raw


def info_record(name, path):
    st = os.stat(path)
    return (string(name) + boolean(os.path.isdir(path)) + u32(st.st_size) +
            struct.pack("<QQQ", int(st.st_ctime), int(st.st_atime), int(st.st_mtime)))


class Server:
    def __init__(self, root, version, log, misbehave):
        self.root = os.path.abspath(root)
        self.version = version
        self.log = log
        self.misbehave = misbehave
        self.handles = {}
        self.next_handle = 1
        self.listeners = {}
        self.next_listener = 9
        self.seen = {}

    def path(self, name):
        name = name.replace("\\", "/").lstrip("/")
        full = os.path.normpath(os.path.join(self.root, name))
        if full != self.root and not full.startswith(self.root + os.sep):
            raise PermissionError(name)
        return full

    def note(self, text):
        if self.log:
            with open(self.log, "a") as f:
                f.write(text + "\n")

    def folder_stamp(self, folder):
        stamp = 0
        for root, _dirs, files in os.walk(self.path(folder)):
            for f in files:
                stamp = max(stamp, os.stat(os.path.join(root, f)).st_mtime_ns)
        return stamp

    def serve(self, c):
        while True:
            code = c.i32()
            handler = getattr(self, "rq_%d" % code, None)
            if handler is None:
                self.note("unknown %d" % code)
                return
            if code != CONNECT and self.misbehave == "hangup":
                return
            if code != CONNECT and self.misbehave == "garbage":
                c.send(b"\xff" * 64)
                return
            handler(c)

    def rq_10000(self, c):
        major, minor = c.u32(), c.u32()
        self.note("connect %d.%d" % (major, minor))
        c.send(u32(self.version[0]) + u32(self.version[1]))

    def rq_10002(self, c):
        folder, recursive, flags = c.string(), c.boolean(), c.u32()
        ident = self.next_listener
        self.next_listener += 1
        self.listeners[ident] = folder
        self.seen[ident] = self.folder_stamp(folder)
        self.note("listen %s %d %d -> %d" % (folder, recursive, flags, ident))
        c.send(boolean(True) + u32(ident))

    def rq_10003(self, c):
        ident = c.u32()
        self.listeners.pop(ident, None)
        self.note("unlisten %d" % ident)

    def rq_10004(self, c):
        changed = [7]  # an id nobody registered: the client must ignore it
        for ident, folder in sorted(self.listeners.items()):
            stamp = self.folder_stamp(folder)
            if stamp != self.seen[ident]:
                self.seen[ident] = stamp
                changed.append(ident)
        c.send(u32(len(changed)) + b"".join(u32(i) for i in changed))

    def rq_10005(self, c):
        name, mode, access, flags = c.string(), c.i32(), c.i32(), c.u32()
        self.note("open %s %d %d %d" % (name, mode, access, flags))
        try:
            p = self.path(name)
            exists = os.path.exists(p)
            if mode == 2 and not exists or mode == 1 and exists:
                raise FileNotFoundError(name)
            if mode in (0, 1, 3):
                os.makedirs(os.path.dirname(p), exist_ok=True)
            if mode == 0 or mode == 1 or not exists:
                open(p, "wb").close()
            f = open(p, "r+b" if access != 0 else "rb")
        except OSError:
            c.send(boolean(False))
            return
        handle = self.next_handle
        self.next_handle += 1
        self.handles[handle] = (f, access)
        c.send(boolean(True) + u32(handle))

    def rq_10006(self, c):
        handle = c.u32()
        self.note("close %d" % handle)
        f = self.handles.pop(handle, None)
        if f:
            f[0].close()

    def answer_path(self, c, test):
        try:
            c.send(boolean(test()))
        except OSError:
            c.send(boolean(False))

    def rq_10007(self, c):
        name = c.string()
        self.answer_path(c, lambda: os.path.exists(self.path(name)))

    def rq_10008(self, c):
        name = c.string()
        self.answer_path(c, lambda: os.remove(self.path(name)) is None)

    def rq_10009(self, c):
        a, b = c.string(), c.string()
        self.answer_path(c, lambda: os.rename(self.path(a), self.path(b)) is None)

    def rq_10010(self, c):
        a, b, fail = c.string(), c.string(), c.boolean()

        def copy():
            if fail and os.path.exists(self.path(b)):
                return False
            shutil.copyfile(self.path(a), self.path(b))
            return True
        self.answer_path(c, copy)

    def rq_10011(self, c):
        name, maximum = c.string(), c.u32()
        try:
            data = open(self.path(name), "rb").read(maximum)
        except OSError:
            c.send(boolean(False))
            return
        if self.misbehave == "oversize":
            data = data + b"x" * 100
        c.send(boolean(True) + u32(len(data)) + data)

    def rq_10012(self, c):
        name, truncate, size = c.string(), c.boolean(), c.u32()
        data = c.take(size)
        try:
            p = self.path(name)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb" if truncate else "ab") as f:
                f.write(data)
            c.send(boolean(len(data) > 0))
        except OSError:
            c.send(boolean(False))

    def rq_10013(self, c):
        folder, recursive = c.string(), c.boolean()
        records = []
        try:
            base = self.path(folder)
            for root, dirs, files in os.walk(base):
                for n in sorted(dirs + files, key=str.lower):
                    full = os.path.join(root, n)
                    records.append(info_record(os.path.relpath(full, base).replace(os.sep, "/"), full))
                if not recursive:
                    break
        except OSError:
            pass
        count = 0x7FFFFFFF if self.misbehave == "bigcount" else len(records)
        c.send(u32(count) + b"".join(records))

    def rq_10014(self, c):
        name = c.string()
        try:
            c.send(boolean(True) + info_record(name, self.path(name)))
        except OSError:
            c.send(boolean(False))

    def rq_10015(self, c):
        name = c.string()
        try:
            p = self.path(name)
            c.send(boolean(True) + string(p) if os.path.exists(p) else boolean(False))
        except OSError:
            c.send(boolean(False))

    def handle(self, c):
        f, access = self.handles[c.u32()]
        return f, access

    def rq_10016(self, c):
        f, access = self.handle(c)
        wanted = c.u32()
        self.note("read %d" % wanted)
        data = f.read(wanted) if access != 2 else b""
        if self.misbehave == "oversize":
            data = data + b"y" * 10
        c.send(u32(len(data)) + data)

    def rq_10017(self, c):
        f, access = self.handle(c)
        size = c.u32()
        data = c.take(size)
        self.note("write %d" % size)
        if access == 0:
            c.send(u32(0))
            return
        f.write(data)
        c.send(u32(len(data)))

    def rq_10018(self, c):
        f, _ = self.handle(c)
        n = c.u32()
        f.seek(n, 1)
        c.send(boolean(True))

    def rq_10019(self, c):
        f, _ = self.handle(c)
        pos = f.tell()
        size = os.fstat(f.fileno()).st_size
        c.send(u32(max(0, size - pos)))

    def rq_10020(self, c):
        _, access = self.handle(c)
        c.send(boolean(access in (0, 1)))

    def rq_10021(self, c):
        _, access = self.handle(c)
        c.send(boolean(access in (1, 2)))

    def rq_10022(self, c):
        f, _ = self.handle(c)
        f.flush()
        c.send(u32(os.fstat(f.fileno()).st_size))

    def rq_10023(self, c):
        f, _ = self.handle(c)
        origin, offset = c.i32(), c.i32()
        size = os.fstat(f.fileno()).st_size
        target = {0: offset, 1: f.tell() + offset, 2: size + offset}.get(origin, -1)
        ok = 0 <= target <= size
        if ok:
            f.seek(target)
        c.send(boolean(ok))

    def rq_10024(self, c):
        f, _ = self.handle(c)
        c.send(u32(f.tell()))


def main(argv):
    root = argv[1]
    opts = argv[2:]
    version = (4, 0)
    if "--version" in opts:
        major, minor = opts[opts.index("--version") + 1].split(".")
        version = (int(major), int(minor))
    log = opts[opts.index("--log") + 1] if "--log" in opts else None
    clients = int(opts[opts.index("--clients") + 1]) if "--clients" in opts else 1
    misbehave = opts[opts.index("--misbehave") + 1] if "--misbehave" in opts else None
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    listener.settimeout(60)
    print(listener.getsockname()[1], flush=True)
    server = Server(root, version, log, misbehave)
    for _ in range(clients):
        try:
            sock, _addr = listener.accept()
        except socket.timeout:
            break
        sock.settimeout(60)
        try:
            server.serve(Conn(sock))
        except (Closed, OSError, KeyError, struct.error):
            pass
        sock.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
