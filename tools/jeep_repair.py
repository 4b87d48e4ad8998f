#!/usr/bin/python3
"""A player drives his damaged jeep to his side's supply depot, on the real server.

Runs a built korrinsrv on a copy of the sample game playing Tiny in conquest (no bots). The jeep
spawner's abandonment rule brings the jeep down to about the given hit points of its 300 (left
empty off its spawner it loses 10 a second from 1 s after it is made, until the console sets the
loss to 0), before the client joins. The copy's spawner stands on the base's level ground (the
jeep at 260/256 facing +x), the first side's spawn points a metre from the jeep's entry and the
first side's depot straight ahead of the jeep at the given distance. One headless test client of the first side gets in as
the jeep's driver, holds full throttle for the given seconds, brakes for 0.6 s and stays. The
client reads the jeep's hit points as a game client does (--vehicles); the server's console says
where the jeep stands every half second. Prints, per drive, the hit points when the driver got in,
the least distance from the depot and the hit points 10 s after the jeep first came within 3 m of
it, and "above half" or "NOT above half".

Usage: tools/jeep_repair.py [build folder] [HITPOINTS:METRES:THROTTLE_SECONDS ...]
       (default: build-release-gcc, 130:5:1.5 132:8:2.0 136:16:4.2 140:26:6.9 143:30:8.0;
       three drives at once)
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jeep_stays  # noqa: E402

ROOT = jeep_stays.ROOT
JEEP_X, JEEP_Z = 260.0, 256.0
REACH = 3.0
REPAIR_TIME = 10.0
BRAKE = 0.6
LOSS, LOSS_AFTER = 10.0, 1.0  # hit points a second the jeep loses, from this many seconds after it is made
FULL = 300.0
PLACE = re.compile(jeep_stays.NUMBER + "/" + jeep_stays.NUMBER + "/" + jeep_stays.NUMBER + r"@jeep(\d+)")


def prepare(game, port, depot_x):
    jeep_stays.quick_settings(game, port, "game.setMinNrOfPlayers 0\n")
    # The jeep, left alone off its spawner from the start, loses its hit points fast until the
    # console stops it.
    jeep_stays.replace(os.path.join(game, "objects/ObjectSpawners/ObjectSpawners.con"),
                       "ObjectTemplate.distance 0.5\nObjectTemplate.damageWhenLost 5\n",
                       "ObjectTemplate.distance -1\nObjectTemplate.damageWhenLost %g\nObjectTemplate.timeToLive %g\n"
                       % (LOSS, LOSS_AFTER))
    objects = os.path.join(game, "korrin/levels/Tiny/StaticObjects.con")
    # The drives run on the base's level ground: the level's spawner stands on the rise toward the hill.
    jeep_stays.replace(objects, "Object.create JeepSpawner\nObject.absolutePosition 280/8.245/256\n",
                       "Object.create JeepSpawner\nObject.absolutePosition %g/7.9/%g\n" % (JEEP_X, JEEP_Z))
    for point in ("244/7.03125/236", "248/7.03125/232"):
        jeep_stays.replace(objects, point, "260.4/7.03125/258.2")
    jeep_stays.replace(objects, "Object.create NorthDepot\nObject.absolutePosition 240/7.03125/240\n",
                       "Object.create NorthDepot\nObject.absolutePosition %g/7.5/%g\n" % (depot_x, JEEP_Z))


def drive(build, hit_points, metres, throttle):
    server_program = os.path.join(build, "src/Server/korrinsrv")
    client_program = os.path.join(build, "tests/tools/testclient/korrin_testclient")
    work = tempfile.mkdtemp()
    server = client = None
    depot_x = JEEP_X + metres
    try:
        game = os.path.join(work, "game")
        shutil.copytree(os.path.join(ROOT, "sample"), game, symlinks=True)
        port = jeep_stays.free_port()
        prepare(game, port, depot_x)
        server = subprocess.Popen([server_program], cwd=game, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, errors="replace", bufsize=1)
        lines = jeep_stays.Lines(server.stdout)
        if not lines.wait_for("Server is up and running", 120):
            sys.exit("korrinsrv gave no ready line")
        server.stdin.write("game.spawnWaveTime 1\n")
        server.stdin.flush()
        with lines.lock:
            template = next((m.group(1) for _, line in lines.lines for m in [jeep_stays.JEEP_TEMPLATE.match(line)]
                             if m), None)
        if template is None:
            sys.exit("korrinsrv named no template Jeep")
        if not lines.wait_for("Adding descriptor for object of templateJeep", 60):
            sys.exit("korrinsrv made no jeep")
        with lines.lock:
            made = next(t for t, line in lines.lines if "Adding descriptor for object of templateJeep" in line)
        time.sleep(max(0.0, made + LOSS_AFTER + (FULL - hit_points) / LOSS - time.monotonic()))
        server.stdin.write("ObjectTemplate.active JeepSpawner\nObjectTemplate.damageWhenLost 0\n")
        server.stdin.flush()
        client = subprocess.Popen(
            [client_program, "--port", str(port), "--team", "1", "--spawn-group", "1", "--kit", "1", "--name",
             "Driver", "--levelcheck", jeep_stays.LEVEL_CHECK, "--seconds", "60", "--content", game, "--soldier",
             "NorthUniform", "--vehicles", template + ":Jeep", "--send", "0:wait-alive:own", "--send",
             "0:input:c_PIUse=1:0.2", "--send", "0:wait:1.5", "--send", "0:input:c_PIThrottle=1:%g" % throttle,
             "--send", "0:input:c_PIThrottle=-1:%g" % BRAKE, "--send", "0:wait:%g" % (REPAIR_TIME + 2.0), "--send",
             "0:input:c_PIUse=1:0.2"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if not lines.wait_for("entervehicle Jeep", 90):
            sys.exit("the driver did not get into the jeep")
        with lines.lock:
            start = next(t for t, line in lines.lines if "player is connected" in line)
            entered = next(t for t, line in lines.lines if "entervehicle Jeep" in line)
        # Where the jeep stands, every half second, until 10 s after it first came within reach.
        arrived = None
        ids = []
        until = entered + 40.0
        while time.monotonic() < until and server.poll() is None:
            text = "Object.listObjectsOfTemplate Jeep\necho @jeeps\n"
            for jeep in ids:
                text += "Object.active id%s\nObject.absolutePosition\necho @jeep%s\n" % (jeep, jeep)
            server.stdin.write(text)
            server.stdin.flush()
            time.sleep(jeep_stays.ASK_EVERY)
            with lines.lock:
                listed = [line for _, line in lines.lines[-200:]]
                ids = sorted({m.group(1) for line in listed for m in [jeep_stays.LISTED_JEEP.search(line)] if m})
                places = [(t, float(p.group(1)), float(p.group(3))) for t, line in lines.lines
                          for p in PLACE.finditer(line)]
            if arrived is None:
                arrived = next((t for t, x, z in places if math.hypot(x - depot_x, z - JEEP_Z) <= REACH), None)
                if arrived is not None:
                    until = arrived + REPAIR_TIME + 6.0
        client.terminate()
        report, _ = client.communicate(timeout=60)
        server.stdin.write("quit\n")
        server.stdin.flush()
        server.wait(60)
        seen, ready = jeep_stays.vehicles_of(report)
        least = min((math.hypot(x - depot_x, z - JEEP_Z) for _, x, z in places), default=float("nan"))
        jeep = max(seen.values(), key=lambda v: len(v[1]), default=None)
        # What the client read of the jeep until it took it out of its ghosts (the driver got in).
        before = [] if jeep is None else jeep[1][:next((i for i, (_, v) in enumerate(jeep[1]) if v is None),
                                                      len(jeep[1]))]
        at_entry = (before[-1][1], jeep[0]) if before else None
        # The driver's own jeep is his control object, no ghost: the client reads its hit points
        # again once he has got out, 10 s or more after it came within reach.
        after = None
        if arrived is not None and jeep is not None:
            due = arrived - start + ready + REPAIR_TIME
            after = next(((t - due + REPAIR_TIME, v) for t, v in jeep[1] if t >= due and v is not None), None)
        return at_entry, least, arrived is not None and arrived - entered, after
    finally:
        jeep_stays.end_game(work, client, server)


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args.pop(0)) if args and os.path.isdir(args[0]) else os.path.join(ROOT,
                                                                                               "build-release-gcc")
    drives = [tuple(float(v) for v in a.split(":")) for a in args] or [(130, 5, 1.5), (132, 8, 2.0), (136, 16, 4.2),
                                                                       (140, 26, 6.9), (143, 30, 8.0)]
    with ThreadPoolExecutor(max_workers=3) as pool:
        results = [pool.submit(drive, build, *d) for d in drives]
        for (hit_points, metres, throttle), result in zip(drives, results):
            at_entry, least, took, after = result.result()
            print("%g hit points, depot %g m ahead: %s at entry, %.2f m from the depot at least, %s, %s: %s" % (
                hit_points, metres, at_entry[0] if at_entry else "not seen", least,
                "within %.0f m %.1f s after getting in" % (REACH, took) if took is not False else
                "never within %.0f m" % REACH, "%d read %.1f s after that" % (after[1], after[0]) if after else
                "not read", "above half" if after and after[1] > 150 else "NOT above half"), flush=True)


if __name__ == "__main__":
    main()
