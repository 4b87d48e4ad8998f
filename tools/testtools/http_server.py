#!/usr/bin/python3
"""Stand-in HTTP server for the tests, on Python's own HTTP request parsing (http.server).

Listens on 127.0.0.1 for HTTP clients and, on a second port, for one controlling connection.
Prints "<http port> <control port>" as its first line. Every request that parses is recorded and
answered with the one reply the options give; a request that does not parse is counted as bad and
answered 400 by the parser. Ends when the control connection closes, or after --seconds.

  http_server.py [--body TEXT | --reply-file PATH | --silent] [--seconds N]

  --body TEXT        "200 OK" with TEXT as a body of its Content-Length (the default: an empty body)
  --reply-file PATH  the bytes of PATH as they stand, status line and head included
  --silent           the request is read and never answered (the connection is held open)

Control lines, each answered by one line:
  count   "requests <n> bad <m>"
  last    the last request: its request line, then each header as "Name: value", "|"-separated,
          then "|" and its body
"""
import http.server
import socket
import sys
import threading
import time


class State:
    def __init__(self, reply, silent):
        self.reply = reply
        self.silent = silent
        self.lock = threading.Lock()
        self.requests = []
        self.bad = 0
        self.stop = threading.Event()


def handler_for(state):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def send_error(self, code, message=None, explain=None):
            with state.lock:
                state.bad += 1
            super().send_error(code, message, explain)

        def answer(self):
            length = int(self.headers.get("Content-Length", "0") or "0")
            body = self.rfile.read(length) if length > 0 else b""
            head = [self.requestline] + ["%s: %s" % (k, v) for k, v in self.headers.items()]
            with state.lock:
                state.requests.append("|".join(head) + "|" + body.decode("latin-1"))
            if state.silent:
                state.stop.wait()
                return
            self.wfile.write(state.reply)
            self.wfile.flush()
            self.close_connection = True

        do_GET = do_HEAD = do_POST = answer

    return Handler


def control(state, listener):
    connection, _ = listener.accept()
    for line in connection.makefile("rb"):
        command = line.decode("latin-1").strip()
        with state.lock:
            if command == "count":
                answer = "requests %d bad %d" % (len(state.requests), state.bad)
            elif command == "last":
                answer = state.requests[-1] if state.requests else ""
            else:
                answer = "unknown"
        connection.sendall(answer.replace("\r", "\\r").replace("\n", "\\n").encode("latin-1") + b"\n")
    state.stop.set()


def main():
    reply = b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"
    silent = False
    seconds = 60.0
    args = sys.argv[1:]
    while args:
        flag = args.pop(0)
        if flag == "--body":
            body = args.pop(0).encode("latin-1")
            reply = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n" % len(body) + body
        elif flag == "--reply-file":
            with open(args.pop(0), "rb") as f:
                reply = f.read()
        elif flag == "--silent":
            silent = True
        elif flag == "--seconds":
            seconds = float(args.pop(0))
    state = State(reply, silent)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(state))
    server.daemon_threads = True
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("%d %d" % (server.server_address[1], listener.getsockname()[1]), flush=True)
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    threading.Thread(target=control, args=(state, listener), daemon=True).start()
    state.stop.wait(seconds)
    state.stop.set()
    server.shutdown()


if __name__ == "__main__":
    main()
