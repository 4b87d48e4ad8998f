#!/usr/bin/python3
"""Stand-in chat server for the tests, written from the IRC line format alone.

Listens on 127.0.0.1 for chat clients and, on a second port, for one controlling connection.
Prints "<chat port> <control port>" as its first line. Users named with --member sit in a
channel without a connection (they only hold their nick); the control connection makes them act.
Ends when the control connection closes, or after --seconds.

  chat_server.py [--member CHANNEL=NICK ...] [--seconds N]

Client lines: NICK, USER, JOIN, PART, PRIVMSG, NAMES, PING, PONG, QUIT. A nick in use gets 433, a
nick that is not one 432; once NICK and USER are in, 001 welcomes the nick. Joining answers with
the JOIN, the names list (353) and its end (366).

Control lines, each answered by one line:
  join NICK CHANNEL | part NICK CHANNEL   a member without connection joins or leaves
  say NICK TARGET TEXT                    a member sends a line to a channel or a nick
  drop                                    every client connection is closed
  clients                                 "open <ids> closed <ids>" (ids count from 1)
  heard                                   the PRIVMSG lines the clients sent, "|"-separated
"""
import selectors
import socket
import sys
import time

SERVER = "stand.in"


class Client:
    def __init__(self, ident, sock):
        self.ident = ident
        self.sock = sock
        self.buffer = b""
        self.nick = None
        self.user = None
        self.welcomed = False


class ChatServer:
    def __init__(self, members):
        self.channels = {}  # name -> ordered list of nicks
        self.virtual = set()
        for channel, nick in members:
            self.channels.setdefault(channel, []).append(nick)
            self.virtual.add(nick)
        self.clients = {}
        self.closed = []
        self.heard = []
        self.next_ident = 1

    def taken(self, nick, asking):
        low = nick.lower()
        if any(v.lower() == low for v in self.virtual):
            return True
        return any(c is not asking and c.nick and c.nick.lower() == low for c in self.clients.values())

    def by_nick(self, nick):
        for client in self.clients.values():
            if client.welcomed and client.nick.lower() == nick.lower():
                return client
        return None

    @staticmethod
    def send(client, line):
        try:
            client.sock.sendall(line.encode("latin-1") + b"\r\n")
        except OSError:
            pass

    def to_channel(self, channel, line, skip=None):
        for nick in self.channels.get(channel, []):
            client = self.by_nick(nick)
            if client is not None and client is not skip:
                self.send(client, line)

    def names(self, client, channel):
        members = self.channels.get(channel, [])
        self.send(client, ":%s 353 %s = %s :%s" % (SERVER, client.nick, channel, " ".join(members)))
        self.send(client, ":%s 366 %s %s :End of /NAMES list." % (SERVER, client.nick, channel))

    def join(self, nick, channel, client=None):
        members = self.channels.setdefault(channel, [])
        if nick not in members:
            members.append(nick)
        self.to_channel(channel, ":%s!%s@%s JOIN %s" % (nick, nick, SERVER, channel))
        if client is not None:
            self.names(client, channel)

    def part(self, nick, channel, reason="Leaving"):
        members = self.channels.get(channel, [])
        if nick in members:
            self.to_channel(channel, ":%s!%s@%s PART %s :%s" % (nick, nick, SERVER, channel, reason))
            members.remove(nick)

    def close(self, client, selector):
        if client.ident not in self.clients:
            return
        del self.clients[client.ident]
        self.closed.append(client.ident)
        for members in self.channels.values():
            if client.nick in members and client.welcomed:
                members.remove(client.nick)
        selector.unregister(client.sock)
        client.sock.close()

    def line(self, client, text, selector):
        words = text.split(" ", 1)
        command = words[0].upper()
        rest = words[1] if len(words) > 1 else ""
        if rest.startswith(":"):
            params = [rest[1:]]
        else:
            head, _, trailing = rest.partition(" :")
            params = head.split()
            if _:
                params.append(trailing)
        if command == "NICK" and params:
            nick = params[0]
            if not nick[0].isalpha() or any(not (ch.isalnum() or ch in "_-[]\\`^{}|") for ch in nick):
                self.send(client, ":%s 432 * %s :Erroneous nickname" % (SERVER, nick))
            elif self.taken(nick, client):
                self.send(client, ":%s 433 * %s :Nickname is already in use" % (SERVER, nick))
            else:
                client.nick = nick
        elif command == "USER" and params:
            client.user = params[0]
        elif command == "PING":
            self.send(client, ":%s PONG %s :%s" % (SERVER, SERVER, params[-1] if params else ""))
        elif command == "QUIT":
            self.close(client, selector)
            return
        elif not client.welcomed:
            pass
        elif command == "JOIN" and params:
            self.join(client.nick, params[0], client)
        elif command == "PART" and params:
            self.part(client.nick, params[0], params[1] if len(params) > 1 else "Leaving")
        elif command == "NAMES" and params:
            self.names(client, params[0])
        elif command == "PRIVMSG" and len(params) >= 2:
            self.heard.append(text)
            self.deliver(client.nick, params[0], params[1], skip=client)
        if not client.welcomed and client.nick and client.user:
            client.welcomed = True
            self.send(client, ":%s 001 %s :Welcome, %s" % (SERVER, client.nick, client.nick))

    def deliver(self, sender, target, text, skip=None):
        line = ":%s!%s@%s PRIVMSG %s :%s" % (sender, sender, SERVER, target, text)
        if target.startswith("#"):
            self.to_channel(target, line, skip)
        else:
            client = self.by_nick(target)
            if client is not None:
                self.send(client, line)

    def control(self, text, selector):
        words = text.split(" ", 3)
        command = words[0]
        if command == "join" and len(words) >= 3:
            self.virtual.add(words[1])
            self.join(words[1], words[2])
        elif command == "part" and len(words) >= 3:
            self.part(words[1], words[2])
        elif command == "say" and len(words) >= 4:
            self.deliver(words[1], words[2], words[3])
        elif command == "drop":
            for client in list(self.clients.values()):
                self.close(client, selector)
        elif command == "clients":
            return "open %s closed %s" % (" ".join(str(i) for i in sorted(self.clients)),
                                          " ".join(str(i) for i in self.closed))
        elif command == "heard":
            return "|".join(self.heard)
        else:
            return "unknown"
        return "ok"


def main():
    members = []
    seconds = 60.0
    args = sys.argv[1:]
    while args:
        flag = args.pop(0)
        if flag == "--member":
            channel, _, nick = args.pop(0).partition("=")
            members.append((channel, nick))
        elif flag == "--seconds":
            seconds = float(args.pop(0))
    server = ChatServer(members)
    selector = selectors.DefaultSelector()
    listeners = []
    for _ in range(2):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        listeners.append(listener)
    chat, control = listeners
    selector.register(chat, selectors.EVENT_READ, "chat")
    selector.register(control, selectors.EVENT_READ, "control")
    print("%d %d" % (chat.getsockname()[1], control.getsockname()[1]), flush=True)
    end = time.monotonic() + seconds
    controller = None
    control_buffer = b""
    while time.monotonic() < end:
        for key, _ in selector.select(timeout=0.2):
            what = key.data
            if what == "chat":
                sock, _ = chat.accept()
                client = Client(server.next_ident, sock)
                server.next_ident += 1
                server.clients[client.ident] = client
                selector.register(sock, selectors.EVENT_READ, client)
            elif what == "control":
                controller, _ = control.accept()
                selector.register(controller, selectors.EVENT_READ, "controller")
            elif what == "controller":
                data = controller.recv(4096)
                if not data:
                    return
                control_buffer += data
                while b"\n" in control_buffer:
                    text, control_buffer = control_buffer.split(b"\n", 1)
                    answer = server.control(text.decode("latin-1").rstrip("\r"), selector)
                    controller.sendall(answer.encode("latin-1") + b"\n")
            else:
                client = what
                try:
                    data = client.sock.recv(4096)
                except OSError:
                    data = b""
                if not data:
                    server.close(client, selector)
                    continue
                client.buffer += data
                while b"\n" in client.buffer and client.ident in server.clients:
                    text, client.buffer = client.buffer.split(b"\n", 1)
                    text = text.rstrip(b"\r").decode("latin-1")
                    if text:
                        server.line(client, text, selector)


if __name__ == "__main__":
    main()
