#!/usr/bin/env python3
"""tools/jeep_stays.py's reading, on lines shaped as korrinsrv and korrin_testclient write them: a
bot's entry and exit make a stay, a driver's death ends it as died; a bot whose alive line comes a
frame after its entry was seated by its spawn, one whose commander's line of the change says it
was ordered got in while sent somewhere, the others by choice; the client's seconds are
the server's lines' seconds plus its readyat; a stay's jeep has the hit points the client read last
before the entry, and is not seen out of the client's scope, before its first record, or before a
new round's jeep under the same id was sent; every entry below 30 % of the hit points is counted,
with its way in; a stay drove as far as its jeep got from where the console's first answer in the
stay placed it (a wreck standing beside it, and the answers before and after the stay, count
for nothing), 20 m or more making a drive; the jeeps made are counted, and the figures of several
games summed up, with the drives and the drivers dead in the jeep."""
import os
import sys

# The script under test, given by its path, imported from its folder (no compiled copy left there).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
import jeep_stays  # noqa: E402
failures = []


def check(name, got, wanted):
    if got != wanted:
        failures.append("%s: got %r, wanted %r" % (name, got, wanted))


SERVER = [
    (-0.6, "STREAM_DEBUG: Adding descriptor for object of templateJeep id 593 controlPointId 0 with 5 Unique properties"),
    # Carl Ridge gets in by choice at 10 s (his commander sent him nowhere) and out at 20 s.
    (10.0, "STREAM_DEBUG: entervehicle Jeep"),
    (10.0, "STREAM_DEBUG: 4 Carl Ridge has changed equipment."),
    (10.0, "STREAM_DEBUG: Free Changed 4 Carl Ridge"),
    # The console's answers of where the jeeps stand run into its echoes: jeep 113 is driven 21.4 m
    # from where it stood at 10.2 s (it stood nearer its start before), jeep 120, a wreck, stands.
    (9.7, "@jeeps250/7.7/256@jeep113"),
    (10.2, "@jeeps260/7.7/256@jeep113230/7.1/240@jeep120"),
    (15.0, "@jeeps270.5/7.7/256@jeep113"),
    (19.8, "@jeeps281/7.7/260@jeep113230/7.1/240@jeep120"),
    (20.0, "STREAM_DEBUG: exitvehicle Jeep"),
    (20.0, "STREAM_DEBUG: Alive exit"),
    (20.0, "STREAM_DEBUG: 4 Carl Ridge has changed equipment."),
    (25.0, "@jeeps300/7.7/256@jeep113"),
    # Dora South is spawned into the seat at 30 s (her alive line a frame later; her commander's
    # word on an earlier change of another bot's counts for nothing) and dies in it.
    (30.0, "STREAM_DEBUG: trying to spawn object of template SouthUniform"),
    (30.0, "STREAM_DEBUG: entervehicle SouthUniform"),
    (30.0, "STREAM_DEBUG: entervehicle Jeep"),
    (30.0, "STREAM_DEBUG: 6 Dora South has changed equipment."),
    (30.03, "STREAM_DEBUG: Bot 6 alive 'Dora South'"),
    (30.03, "STREAM_DEBUG: Was ordered 4 Carl Ridge"),
    # Dora South drives it 5 m.
    (31.0, "@jeeps300/7.7/256@jeep113"),
    (36.0, "@jeeps300/7.7/251@jeep113"),
    (36.5, "STREAM_DEBUG: exitvehicle Jeep"),
    (36.5, "STREAM_DEBUG: dead exit"),
    (36.5, "STREAM_DEBUG: Bot dead: Dora South"),
    # Aldo North, alive for long, gets in at 40 s while his commander has sent him somewhere (he
    # was ordered); the jeep is out of the client's scope.
    (35.0, "STREAM_DEBUG: Bot 2 alive 'Aldo North'"),
    (40.0, "STREAM_DEBUG: entervehicle Jeep"),
    (40.0, "STREAM_DEBUG: 2 Aldo North has changed equipment."),
    (40.0, "STREAM_DEBUG: Change. 2"),
    (40.0, "STREAM_DEBUG: Was ordered 2 Aldo North"),
    (44.0, "STREAM_DEBUG: exitvehicle Jeep"),
    (44.0, "STREAM_DEBUG: Alive exit"),
    (44.0, "STREAM_DEBUG: 2 Aldo North has changed equipment."),
    # A new round's jeep takes the id 593: Carl Ridge gets in at 60 s, before it was sent, and at 70 s.
    (59.5, "STREAM_DEBUG: Adding descriptor for object of templateJeep id 593 controlPointId 0 with 5 Unique properties"),
    (60.0, "STREAM_DEBUG: entervehicle Jeep"),
    (60.0, "STREAM_DEBUG: 4 Carl Ridge has changed equipment."),
    (65.0, "STREAM_DEBUG: exitvehicle Jeep"),
    (65.0, "STREAM_DEBUG: Alive exit"),
    (65.0, "STREAM_DEBUG: 4 Carl Ridge has changed equipment."),
    (70.0, "STREAM_DEBUG: entervehicle Jeep"),
    (70.0, "STREAM_DEBUG: 4 Carl Ridge has changed equipment."),
]
# On the client's seconds (readyat 0.65): the first jeep at 300, hit down to 80 just before Carl
# Ridge's entry at 10.65, then to 60, out of scope at 38 and wrecked; the new one read at 61.
REPORT = ("client 0 | events 26 | readyat 0.65 | soldier 700 | vehicles 593 max300 0.70:300,10.60:80,25.00:60,"
          "38.00:out,60.15:out 593 max300 61.00:300 | playerteams 0:t1/v2\n")

stays = jeep_stays.stays_of(SERVER)
check("stays", [(s["driver"], s["from"], s["seconds"], s["died"], jeep_stays.way_in(s)) for s in stays],
      [("Carl Ridge", 10.0, 10.0, False, "choice"), ("Dora South", 30.0, 6.5, True, "spawned"),
       ("Aldo North", 40.0, 4.0, False, "ordered"), ("Carl Ridge", 60.0, 5.0, False, "choice"),
       ("Carl Ridge", 70.0, None, False, "choice")])
seen, ready = jeep_stays.vehicles_of(REPORT)
check("readyat", ready, 0.65)
for stay in stays:
    stay["hit points"] = jeep_stays.hit_points_at(seen.get(stay["jeep"]), stay["from"] + ready)
check("hit points at entry", [s["hit points"] for s in stays], [(80, 300), (60, 300), None, None, (300, 300)])
places = jeep_stays.places_of(SERVER)
for stay in stays:
    stay["drove"] = jeep_stays.drove(stay, places, 80.0)
check("drove", [round(s["drove"], 1) for s in stays], [21.4, 5.0, 0.0, 0.0, 0.0])
jeeps = jeep_stays.jeeps_made(line for _, line in SERVER)
check("jeeps made", jeeps, 2)
table = jeep_stays.table("near", 80, stays, jeeps)
check("the jeeps line", [line for line in table.splitlines() if "jeeps made" in line],
      ["2 jeeps made; 1 drives of 20 m or more; 1 entries ended with the driver dead in the jeep"])
check("a stay's line", table.splitlines()[2], "Carl Ridge, 10.00, 10.00, 593, 80/300 (0.27), choice, 0, 0, 21.4")
check("the count of low entries", table.splitlines()[-1],
      "2 entries into a jeep below 30 % of its hit points (Carl Ridge at 10.00 s, choice: 80/300 (0.27)) "
      "(Dora South at 30.00 s, spawned: 60/300 (0.20)); 2 with the jeep not seen by the client")
# Two games: this one, and one without a stay whose jeep stood from the start.
check("the figures of all games", jeep_stays.summary([(stays, jeeps), ([], 1)]).splitlines(),
      ["2 games: bot driver entries a game 5, 0 (fewest 0, 5 in all)", "jeeps made a game 2, 1 (1.50 on average)",
       "drives of 20 m or more a game 1, 0 (fewest 0)",
       "entries ended with the driver dead in the jeep a game 1, 0 (1 of 5, 20 %)",
       "2 entries below 30 % of the hit points, 0 stays under 3 s not cut by death or destruction"])

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("jeep_stays reading: %d stays read as they were" % len(stays))
