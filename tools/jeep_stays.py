#!/usr/bin/python3
"""The bots' stays in the driver's seat of Tiny's jeep, on the real server.

Runs a built korrinsrv on a copy of the sample game playing Tiny co-operatively (quick rounds and
spawn waves, the first side's base spawn points 10 m from the jeep), with one headless test client
of the first side standing where it spawned: at its base's spawn points, 10 m from the jeep
("near"), or at the airfield, some 160 m from it ("far"). Each run lasts the given seconds from the client's joining;
then the server is stopped with "quit". The stays come from the server's own lines, stamped with
the time they arrive: "entervehicle Jeep" and "exitvehicle Jeep" followed by the bot's line of its
changed equipment (the bot's id and name) open and close a stay; an exit followed by "dead exit"
and "Bot dead: " with the driver's name is its death; "destroying object of template Jeep" marks
the open stays as cut by the jeep's destruction. The server's lines do not tell a bot's orders, so a stay whose order ended
is not told apart. The jeep's hit points come from the client, as a game client sees them: it
reads the jeep's replicated state with the real jeep's networkable component (--vehicles) and
reports its hit points each time they change, with the seconds since it connected; the server
writes "player is connected" as it sends the client the event the client's "readyat" tells, so the
server's lines are placed on the client's seconds by that. A stay's jeep had the hit points the
client read last before the entry (a blow within the last ghost update before it, some 50 ms, is
not counted); where the client had no record of that jeep then (never sent, out of the client's
scope, or a new round's jeep under the id of an earlier one not yet sent) the stay says "not
seen". A stay's way in is "spawned" for a bot seated by its spawn, "ordered" for one its commander had
sent somewhere when it got in (the commander's "Was ordered" line of its change), and "choice"
otherwise. Prints a table of the stays for each run, the shortest and the median, the stays under 3 s
that neither death nor destruction cut, the entries into a jeep below 30 % of its hit points (of
every way in), the most times one bot got into the same jeep within a minute and the jeeps the
spawner made from the start (the round's first included). The drives: while it plays, the script asks
the server's console every half second for the jeeps ("Object.listObjectsOfTemplate Jeep") and
where each stands (its "Object.absolutePosition" before an "echo @jeep<id>"); a stay drove as far
as the farthest any jeep got during it from where that jeep stood at the stay's first answer (one
jeep at a time runs: the others are wrecks), and a drive is a stay of 20 m or more. After the games,
one line each for the entries a game, the jeeps made a game, the drives a game, the entries that
ended with the driver dead in the jeep, and the low entries and short uncut stays of all games.
"-j N" plays N games at once, each on a port of its own. With JEEP_STAYS_LOG=PATH in the environment
each game's server lines, stamped with the seconds from the client's joining, are written to
PATH.<port>.

Usage: tools/jeep_stays.py [build folder] [seconds] [-j N] [near|far ...]
       (default: build-release-gcc, 480 seconds, one game at a time, near and far)
"""
import math
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL_CHECK = "305419896"  # Tiny's level check, as the test clients give it
SHORTEST = 3.0
WINDOW = 60.0
LEAST_SHARE = 0.3  # of its hit points, the least a jeep is entered at
DRIVE = 20.0  # metres: a stay that took its jeep this far is a drive
ASK_EVERY = 0.5  # seconds between the questions of where the jeeps are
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


def quick_settings(game, port, more=""):
    """The copy's server settings: its port on the loopback address, quick rounds and spawns."""
    settings = os.path.join(game, "mods/KORRIN/Settings/ServerSettings.con")
    with open(settings) as f:
        text = f.read()
    text = re.sub(r"(?m)^game\.setServerPort .*$", "game.setServerPort %d" % port, text)
    text += ("\ngame.setServerIP 127.0.0.1\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n"
             "game.serverSpawnTime 1\ngame.serverSpawnDelay 1\n" + more)
    with open(settings, "w") as f:
        f.write(text)
    return settings


def end_game(work, *processes):
    """Kills what still runs of a game's processes and removes its copy."""
    for process in processes:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
    shutil.rmtree(work, ignore_errors=True)


def prepare(game, port):
    settings = quick_settings(game, port)
    replace(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP")
    objects = os.path.join(game, "korrin/levels/Tiny/StaticObjects.con")
    for point in ("244/7.03125/236", "248/7.03125/232"):
        replace(objects, point, "272/7.52/250")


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


def ask_where_the_jeeps_are(server, lines, until):
    """Every half second until `until`: the jeeps' object ids, then where each of the last listed stands."""
    ids = []
    while time.monotonic() < until and server.poll() is None:
        text = "Object.listObjectsOfTemplate Jeep\necho @jeeps\n"
        for jeep in ids:
            text += "Object.active id%s\nObject.absolutePosition\necho @jeep%s\n" % (jeep, jeep)
        try:
            server.stdin.write(text)
            server.stdin.flush()
        except (BrokenPipeError, ValueError):
            return
        time.sleep(ASK_EVERY)
        with lines.lock:
            listed = [line for _, line in lines.lines[-400:]]
        last = max((i for i, line in enumerate(listed) if line.startswith("@jeeps")), default=None)
        if last is not None:
            first = max((i for i, line in enumerate(listed[:last]) if line.startswith("@jeeps")), default=-1)
            ids = [m.group(1) for line in listed[first + 1:last] for m in [LISTED_JEEP.search(line)] if m]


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
        with lines.lock:
            jeep_template = next((m.group(1) for _, line in lines.lines for m in [JEEP_TEMPLATE.match(line)] if m),
                                 None)
        if jeep_template is None:
            sys.exit("korrinsrv named no template Jeep")
        client = subprocess.Popen([client_program, "--port", str(port), "--team", "1", "--spawn-group",
                                   str(SPAWN_GROUPS[where]), "--kit", "1", "--name", "Stander", "--levelcheck",
                                   LEVEL_CHECK, "--seconds", str(seconds + 60), "--content", game, "--soldier",
                                   "NorthUniform", "--vehicles", jeep_template + ":Jeep"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if not lines.wait_for("player is connected", 60):
            sys.exit("the client did not connect")
        with lines.lock:
            start = next(t for t, line in lines.lines if "player is connected" in line)
        ask_where_the_jeeps_are(server, lines, start + seconds)
        time.sleep(max(0.0, start + seconds - time.monotonic()))
        end = time.monotonic()
        # The client leaves at once and reports.
        client.terminate()
        try:
            report, _ = client.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            client.kill()
            report, _ = client.communicate()
        server.stdin.write("quit\n")
        server.stdin.flush()
        try:
            server.wait(60)
        except subprocess.TimeoutExpired:
            server.kill()
        lines.thread.join(10)
        if os.environ.get("JEEP_STAYS_LOG"):
            with lines.lock, open("%s.%d" % (os.environ["JEEP_STAYS_LOG"], port), "w") as log:
                log.writelines("%.3f %s\n" % (t - start, line) for t, line in lines.lines)
        with lines.lock:
            # The lines before the client joined tell which jeep stands; the stays are those after.
            stays = stays_of([(t - start, line) for t, line in lines.lines if t <= end])
            where_they_were = places_of([(t - start, line) for t, line in lines.lines if t <= end])
            jeeps = jeeps_made(line for t, line in lines.lines if t <= end)
        seen, ready = vehicles_of(report)
        for stay in stays:
            stay["hit points"] = hit_points_at(seen.get(stay["jeep"]), stay["from"] + ready)
            stay["drove"] = drove(stay, where_they_were, end - start)
        return stays, jeeps
    finally:
        end_game(work, client, server)


CHANGED = re.compile(r"^STREAM_DEBUG: (\d+) (.+) has changed equipment\.$")
DEAD = re.compile(r"^STREAM_DEBUG: Bot dead: (.+)$")
ALIVE = re.compile(r"^STREAM_DEBUG: Bot (\d+) alive '")
# The commander's word on a bot that changed its equipment: whether it had sent the bot somewhere.
ORDERED = re.compile(r"^STREAM_DEBUG: (Was ordered|Free Changed|Not ordered|Otherwise) (\d+) ")
SPAWN_FRAMES = 0.1  # seconds: an entry this near the bot's coming alive was its spawn
JEEP_MADE = re.compile(r"^STREAM_DEBUG: Adding descriptor for object of templateJeep id (\d+)")
JEEP_TEMPLATE = re.compile(r"^STREAM_DEBUG: Template id: (\d+) named Jeep$")
LISTED_JEEP = re.compile(r' with ID (\d+) of template "Jeep" ')
# The console's answers and echoes end no line: a place runs into the echo after it.
NUMBER = r"(-?[0-9.]+(?:e[-+]?[0-9]+)?)"
PLACE = re.compile(NUMBER + "/" + NUMBER + "/" + NUMBER + r"@jeep(\d+)")


def places_of(lines):
    """Where the console said each jeep stood: object id to (seconds, x, z) in turn, from each place
    followed by its "@jeep<id>" (a jeep gone answers no place)."""
    places = {}
    for t, line in lines:
        for place in PLACE.finditer(line):
            places.setdefault(place.group(4), []).append((t, float(place.group(1)), float(place.group(3))))
    return places


def drove(stay, places, end):
    """How far the stay took its jeep: the most any jeep got, during the stay, from where it stood
    at its first answer in it (metres, horizontally)."""
    until = stay["from"] + stay["seconds"] if stay["seconds"] is not None else end
    most = 0.0
    for track in places.values():
        during = [(x, z) for t, x, z in track if stay["from"] <= t <= until]
        if during:
            most = max([most] + [math.hypot(x - during[0][0], z - during[0][1]) for x, z in during])
    return most


def jeeps_made(lines):
    """How many jeeps the server made in the given lines."""
    return sum(1 for line in lines if JEEP_MADE.match(line))


def vehicles_of(report):
    """The client's vehicles field, by network id: the most hit points and the changes in turn,
    (seconds, hit points or None where it was out of the client's scope), of every vehicle that had
    the id; and the client's seconds when it was told the simulation had started."""
    fields = {}
    for line in report.splitlines():
        if line.startswith("client "):
            for part in line.split(" | "):
                name, _, value = part.partition(" ")
                fields.setdefault(name, value)
    words = fields.get("vehicles", "").split()
    seen = {}
    for i in range(0, len(words) - 2, 3):
        changes = []
        for item in words[i + 2].split(","):
            at, _, value = item.partition(":")
            if value:
                changes.append((float(at), None if value == "out" else int(value)))
            elif item.startswith("+") and changes:
                # The client kept no more changes: nothing is known of the vehicle after the last.
                changes.append((changes[-1][0], None))
        # A later vehicle under the same id follows the one before it.
        seen[words[i]] = (int(words[i + 1][len("max"):]), seen.get(words[i], (0, []))[1] + changes)
    ready = float(fields.get("readyat", "0") or 0)
    return seen, max(ready, 0.0)


def hit_points_at(vehicle, at):
    """(hit points, most) of the vehicle as the client read it last before `at`; None when it had
    no record of it then."""
    if vehicle is None:
        return None
    most, changes = vehicle
    before = [value for t, value in changes if t <= at]
    return (before[-1], most) if before and before[-1] is not None else None


def stays_of(lines):
    """A bot's exit from the jeep is "exitvehicle Jeep", "Alive exit", then its changed equipment; a
    driver's death is "exitvehicle Jeep", "dead exit", then "Bot dead: " and its name. A bot whose
    "Bot <id> alive '<name>'" came within the frames around its entry (the spawn seats it, the line
    follows a frame later) was spawned into the seat by a spawn point that seats a bot in the
    vehicle parked by it: it did not choose the jeep. A bot whose commander's line of its change,
    within the frames around its entry, says "Was ordered" got in while sent somewhere."""
    stays, seated = [], {}
    pending = None  # ("enter", "exit" or "death", time) until the bot's line names it
    jeep = "?"
    alive = {}  # bot id to the time of its last "alive" line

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
        changed, dead, spawned = CHANGED.match(line), DEAD.match(line), ALIVE.match(line)
        word = ORDERED.match(line)
        if word and word.group(2) in seated and t - seated[word.group(2)]["from"] < SPAWN_FRAMES:
            seated[word.group(2)]["ordered"] = word.group(1) == "Was ordered"
        if spawned:
            alive[spawned.group(1)] = t
            if spawned.group(1) in seated and t - seated[spawned.group(1)]["from"] < SPAWN_FRAMES:
                seated[spawned.group(1)]["spawned"] = True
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
                               "destroyed": False, "spawned": at - alive.get(bot, -SPAWN_FRAMES) < SPAWN_FRAMES,
                               "ordered": False}
                stays.append(seated[bot])
            elif kind == "exit" and bot in seated:
                close(bot, at, False)
    return stays


def short_uncut(stays):
    return [s for s in stays if s["seconds"] is not None and s["seconds"] < SHORTEST and not s["died"] and
            not s["destroyed"]]


def low_entries(stays):
    return [s for s in stays if s["hit points"] is not None and s["hit points"][0] < LEAST_SHARE * s["hit points"][1]]


def table(where, seconds, stays, jeeps):
    out = ["%s: %d s, the client %s the jeep" % (where, seconds, "10 m from" if where == "near" else "160 m from"),
           "driver, got in at (s), stayed (s), jeep, its hit points then (share), way in, died, jeep destroyed, drove (m)"]
    for s in stays:
        stayed = "%.2f" % s["seconds"] if s["seconds"] is not None else "(still in)"
        out.append("%s, %.2f, %s, %s, %s, %s, %d, %d, %.1f" % (s["driver"], s["from"], stayed, s["jeep"],
                                                               hit_points_text(s["hit points"]), way_in(s),
                                                               s["died"], s["destroyed"], s.get("drove", 0.0)))
    ended = [s["seconds"] for s in stays if s["seconds"] is not None]
    short = short_uncut(stays)
    most = 0
    for i, s in enumerate(stays):
        same = [o for o in stays[i:] if o["driver"] == s["driver"] and o["jeep"] == s["jeep"] and
                o["from"] - s["from"] <= WINDOW]
        most = max(most, len(same))
    out.append("%d jeeps made; %d drives of %.0f m or more; %d entries ended with the driver dead in the jeep" % (
        jeeps, len(drives(stays)), DRIVE, len(died(stays))))
    if ended:
        out.append("%d stays, shortest %.2f s, median %.2f s" % (len(stays), min(ended), statistics.median(ended)))
    else:
        out.append("%d stays" % len(stays))
    out.append("%d under %.0f s not cut by death or destruction; one bot into the same jeep at most %d times "
               "within %.0f s" % (len(short), SHORTEST, most, WINDOW))
    low = low_entries(stays)
    unseen = sum(1 for s in stays if s["hit points"] is None)
    out.append("%d entries into a jeep below %.0f %% of its hit points%s; %d with the jeep not seen by the client" % (
        len(low), LEAST_SHARE * 100, "".join(" (%s at %.2f s, %s: %s)" % (
            s["driver"], s["from"], way_in(s), hit_points_text(s["hit points"])) for s in low), unseen))
    return "\n".join(out)


def drives(stays):
    return [s for s in stays if s.get("drove", 0.0) >= DRIVE]


def died(stays):
    return [s for s in stays if s["died"]]


def summary(games):
    """The figures of all games, each game a (stays, jeeps made) pair in the order played."""
    entries = [len(stays) for stays, _ in games]
    jeeps = [made for _, made in games]
    driven = [len(drives(stays)) for stays, _ in games]
    dead = [len(died(stays)) for stays, _ in games]
    return "\n".join([
        "%d games: bot driver entries a game %s (fewest %d, %d in all)" % (
            len(games), ", ".join(map(str, entries)), min(entries), sum(entries)),
        "jeeps made a game %s (%.2f on average)" % (", ".join(map(str, jeeps)), sum(jeeps) / len(jeeps)),
        "drives of %.0f m or more a game %s (fewest %d)" % (DRIVE, ", ".join(map(str, driven)), min(driven)),
        "entries ended with the driver dead in the jeep a game %s (%d of %d, %.0f %%)" % (
            ", ".join(map(str, dead)), sum(dead), sum(entries), 100.0 * sum(dead) / max(sum(entries), 1)),
        "%d entries below %.0f %% of the hit points, %d stays under %.0f s not cut by death or destruction" % (
            sum(len(low_entries(stays)) for stays, _ in games), LEAST_SHARE * 100,
            sum(len(short_uncut(stays)) for stays, _ in games), SHORTEST)])


def way_in(stay):
    return "spawned" if stay["spawned"] else "ordered" if stay["ordered"] else "choice"


def hit_points_text(seen):
    return "not seen" if seen is None else "%d/%d (%.2f)" % (seen[0], seen[1], seen[0] / seen[1] if seen[1] else 0.0)


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args.pop(0)) if args and os.path.isdir(args[0]) else os.path.join(ROOT,
                                                                                               "build-release-gcc")
    seconds = int(args.pop(0)) if args and args[0].isdigit() else 480
    at_once = 1
    if args and args[0] == "-j":
        if len(args) < 2 or not args[1].isdigit() or int(args[1]) < 1:
            sys.exit("-j takes the number of games played at once")
        at_once = int(args[1])
        args = args[2:]
    runs = args or ["near", "far"]
    for where in runs:
        if where not in SPAWN_GROUPS:
            sys.exit("a run is near or far, not %r" % where)
    with ThreadPoolExecutor(max_workers=at_once) as pool:
        played = [pool.submit(run, build, seconds, where) for where in runs]
        games = []
        for where, game in zip(runs, played):
            stays, jeeps = game.result()
            games.append((stays, jeeps))
            print(table(where, seconds, stays, jeeps), flush=True)
            print(flush=True)
    print(summary(games), flush=True)


if __name__ == "__main__":
    main()
