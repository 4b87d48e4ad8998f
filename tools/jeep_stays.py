#!/usr/bin/python3
"""The bots' stays in the driver's seat of Tiny's jeep, on the real server.

Runs a built korrinsrv on a copy of the sample game playing Tiny co-operatively (quick rounds and
spawn waves, the first side's base spawn points 10 m from the jeep), with one headless test client
of the first side standing where it spawned: at the base, 10 m from the jeep ("near"), or at the
airfield, some 160 m from it ("far"). Each run lasts the given seconds from the client's joining;
then the server is stopped with "quit". The stays come from the server's own lines, stamped with
the time they arrive: "entervehicle Jeep" and "exitvehicle Jeep" followed by the bot's line of its
changed equipment (the bot's id and name) open and close a stay; an exit followed by "dead exit"
and "Bot dead: " with the driver's name is its death; "destroying object of template Jeep" marks
the open stays as cut by the jeep's destruction. The server's lines do not tell a bot's orders, so a stay whose order ended
is not told apart. Prints a table of the stays for each run, the shortest and the median, the stays
under 3 s that neither death nor destruction cut, and the most times one bot got into the same
jeep within a minute.

Usage: tools/jeep_stays.py [build folder] [seconds] [near|far ...]
       (default: build-release-gcc, 480 seconds, near and far)
"""
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL_CHECK = "305419896"  # Tiny's level check, as the test clients give it
SHORTEST = 3.0
WINDOW = 60.0
SPAWN_GROUPS = {"near": 1, "far": 4}


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def replace(path, old, new):
    with open(path) as f:
        text = f.read()
    if old not in text:
        sys.exit("%s holds no %r" % (path, old))
    with open(path, "w") as f:
        f.write(text.replace(old, new))


def prepare(game, port):
    settings = os.path.join(game, "mods/KORRIN/Settings/ServerSettings.con")
    replace(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP")
    with open(settings) as f:
        text = f.read()
    text = re.sub(r"(?m)^game\.setServerPort .*$", "game.setServerPort %d" % port, text)
    text += ("\ngame.setServerIP 127.0.0.1\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n"
             "game.serverSpawnTime 1\ngame.serverSpawnDelay 1\n")
    with open(settings, "w") as f:
        f.write(text)
    objects = os.path.join(game, "korrin/levels/Tiny/StaticObjects.con")
    for point in ("244/7.03125/236", "248/7.03125/232"):
        replace(objects, point, "252/7.4/250")


class Lines:
    """The server's output lines, each with the monotonic time it arrived."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip("\n")))

    def wait_for(self, text, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            with self.lock:
                if any(text in line for _, line in self.lines):
                    return True
            time.sleep(0.1)
        return False


def run(build, seconds, where):
    server_program = os.path.join(build, "src/Server/korrinsrv")
    client_program = os.path.join(build, "tests/tools/testclient/korrin_testclient")
    for program in (server_program, client_program):
        if not os.access(program, os.X_OK):
            sys.exit("build it first (targets korrinsrv and korrin_testclient): %s is missing" % program)
    work = tempfile.mkdtemp()
    server = client = None
    try:
        game = os.path.join(work, "game")
        shutil.copytree(os.path.join(ROOT, "sample"), game, symlinks=True)
        port = free_port()
        prepare(game, port)
        server = subprocess.Popen([server_program], cwd=game, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, errors="replace", bufsize=1)
        lines = Lines(server.stdout)
        if not lines.wait_for("Server is up and running", 120):
            sys.exit("korrinsrv gave no ready line")
        server.stdin.write("game.spawnWaveTime 1\n")
        server.stdin.flush()
        client = subprocess.Popen([client_program, "--port", str(port), "--team", "1", "--spawn-group",
                                   str(SPAWN_GROUPS[where]), "--kit", "1", "--name", "Stander", "--levelcheck",
                                   LEVEL_CHECK, "--seconds", str(seconds + 60)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not lines.wait_for("player is connected", 60):
            sys.exit("the client did not connect")
        start = time.monotonic()
        time.sleep(seconds)
        end = time.monotonic()
        server.stdin.write("quit\n")
        server.stdin.flush()
        try:
            server.wait(60)
        except subprocess.TimeoutExpired:
            server.kill()
        lines.thread.join(10)
        with lines.lock:
            # The lines before the client joined tell which jeep stands; the stays are those after.
            return stays_of([(t - start, line) for t, line in lines.lines if t <= end])
    finally:
        for process in (client, server):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


CHANGED = re.compile(r"^STREAM_DEBUG: (\d+) (.+) has changed equipment\.$")
DEAD = re.compile(r"^STREAM_DEBUG: Bot dead: (.+)$")
JEEP_MADE = re.compile(r"^STREAM_DEBUG: Adding descriptor for object of templateJeep id (\d+)")


def stays_of(lines):
    """A bot's exit from the jeep is "exitvehicle Jeep", "Alive exit", then its changed equipment; a
    driver's death is "exitvehicle Jeep", "dead exit", then "Bot dead: " and its name."""
    stays, seated = [], {}
    pending = None  # ("enter", "exit" or "death", time) until the bot's line names it
    jeep = "?"

    def close(bot, at, died):
        stay = seated.pop(bot)
        stay["seconds"] = at - stay["from"]
        stay["died"] = died

    for t, line in lines:
        made = JEEP_MADE.match(line)
        if made:
            jeep = made.group(1)
        if line == "STREAM_DEBUG: entervehicle Jeep":
            pending = ("enter", t)
        elif line == "STREAM_DEBUG: exitvehicle Jeep":
            pending = ("exit", t)
        elif line == "STREAM_DEBUG: dead exit" and pending is not None and pending[0] == "exit":
            pending = ("death", pending[1])
        elif line == "STREAM_DEBUG: destroying object of template Jeep":
            for stay in seated.values():
                stay["destroyed"] = True
        changed, dead = CHANGED.match(line), DEAD.match(line)
        if dead and pending is not None and pending[0] == "death":
            bot = next((b for b, stay in seated.items() if stay["driver"] == dead.group(1)), None)
            if bot is not None:
                close(bot, pending[1], True)
            pending = None
        if changed and pending is not None and pending[0] != "death":
            bot, name = changed.group(1), changed.group(2)
            kind, at = pending
            pending = None
            if kind == "enter" and bot not in seated and at >= 0.0:
                seated[bot] = {"driver": name, "from": at, "seconds": None, "jeep": jeep, "died": False,
                               "destroyed": False}
                stays.append(seated[bot])
            elif kind == "exit" and bot in seated:
                close(bot, at, False)
    return stays


def table(where, seconds, stays):
    out = ["%s: %d s, the client %s the jeep" % (where, seconds, "10 m from" if where == "near" else "160 m from"),
           "driver, got in at (s), stayed (s), jeep, died, jeep destroyed"]
    for s in stays:
        stayed = "%.2f" % s["seconds"] if s["seconds"] is not None else "(still in)"
        out.append("%s, %.2f, %s, %s, %d, %d" % (s["driver"], s["from"], stayed, s["jeep"], s["died"],
                                                 s["destroyed"]))
    ended = [s["seconds"] for s in stays if s["seconds"] is not None]
    short = [s for s in stays if s["seconds"] is not None and s["seconds"] < SHORTEST and not s["died"] and
             not s["destroyed"]]
    most = 0
    for i, s in enumerate(stays):
        same = [o for o in stays[i:] if o["driver"] == s["driver"] and o["jeep"] == s["jeep"] and
                o["from"] - s["from"] <= WINDOW]
        most = max(most, len(same))
    if ended:
        out.append("%d stays, shortest %.2f s, median %.2f s" % (len(stays), min(ended), statistics.median(ended)))
    else:
        out.append("%d stays" % len(stays))
    out.append("%d under %.0f s not cut by death or destruction; one bot into the same jeep at most %d times "
               "within %.0f s" % (len(short), SHORTEST, most, WINDOW))
    return "\n".join(out)


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args.pop(0)) if args and os.path.isdir(args[0]) else os.path.join(ROOT,
                                                                                               "build-release-gcc")
    seconds = int(args.pop(0)) if args and args[0].isdigit() else 480
    runs = args or ["near", "far"]
    for where in runs:
        if where not in SPAWN_GROUPS:
            sys.exit("a run is near or far, not %r" % where)
    for where in runs:
        print(table(where, seconds, run(build, seconds, where)), flush=True)
        print(flush=True)


if __name__ == "__main__":
    main()
