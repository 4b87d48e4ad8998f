// The sample game's object templates and the tiny level's static objects on the real server: the
// level loads without an unknown command or an error line, the object grid's box is the one the
// static objects with collision span, the hut gets its mesh from StandardMesh/hut.sm (with that
// file damaged the server says so and goes on without the hut's mesh), and the watchtower is a
// level-of-detail object with two levels and a selector; the lamp is a light template, the smoke
// puff a sprite particle template, the debris a mesh particle template whose emitter the level load
// pre-caches, and the sun a lens flare whose occlusion quad the object commands reach; the four kits
// answer their kit types and hold the helmet.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/CommandOutput.h"
#include "ServerProcess.h"
#include "support/TestPaths.h"
#include "support/TextCount.h"

using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;
using korrin::test::Typist;

namespace {

const char* const kLines = "ObjectGrid.getMinMaxObject\necho |\nObject.active hut1\nObject.geometry.scale\nquit\n";

TEST(SampleObjectsProgram, TinyPlacesItsStaticObjects) {
    ServerProcess server;
    RunResult r = server.run("", kLines);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_FALSE(contains(r.out, "WARNING: Couldn't create geometry")) << r.out;
    // The ammunition crate and the jeep with its turret, engine and wheels replicate: they get
    // their networkable components (the start-up transcript shows the jeep's descriptor).
    EXPECT_FALSE(contains(r.out, "Failed to create")) << r.out;
    EXPECT_FALSE(contains(r.out, "networkable info")) << r.out;
    for (const char* name :
         {"AmmoCrate",       "Barrel",         "Hut",       "Jeep",           "JeepEntry",  "JeepTurret",
          "JeepEngine",      "JeepWheel",      "Boat",      "BoatHull",       "BoatEngine", "Plane",
          "PlaneEngine",     "PlaneGear",      "PlaneWing", "PlaneRightWing", "PlaneTail",  "MultiPlayerFreeCamera",
          "Watchtower_high", "Watchtower_low", "Watchtower"})
        EXPECT_TRUE(contains(r.out, std::string(" named ") + name + "\n")) << name << r.out;
    // StaticObjects.con puts the crate, the barrel and the hut on the base's ground at 7.03125,
    // the plane at 150/6.9/150 and the boat on the lake at 464/4/448; the jeep comes from its
    // spawner once the game runs, after the box is made; the level's own crates and its ground have
    // no collision and stay out of the box. The hut's mesh instance answers its scale.
    EXPECT_TRUE(contains(r.out, "\n150/4/150 464/7.65/448|1/1/1*** Game will exit! ***")) << r.out;
}

// The text between the first two "|" marks the echo lines print.
std::string betweenMarks(const std::string& out) {
    const size_t first = out.find('|');
    const size_t second = first == std::string::npos ? first : out.find('|', first + 1);
    return second == std::string::npos ? std::string() : out.substr(first + 1, second - first - 1);
}

// A new player-control object template writes its four lines after the create line and warns of
// its type without a word; its flags add up; the boat, the jeep and the plane are vehicles, and the jeep's printed script read on
// a fresh server (under another name) prints the same text.
TEST(SampleObjectsProgram, TheJeepIsAVehicleWhoseScriptReadsBack) {
    ServerProcess server;
    RunResult r = server.run("",
                             "ObjectTemplate.create PlayerControlObject p1\necho |\nObjectTemplate.printScript p1\n"
                             "echo |\nObjectTemplate.pcoFlags 1\nObjectTemplate.pcoFlags 4\nObjectTemplate.pcoFlags\n"
                             "echo |\nEditor.listAllVehicles\necho |\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out,
                         "|ObjectTemplate.create PlayerControlObject p1\n"
                         "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\nObjectTemplate.GUIIndex 0\n"
                         "ObjectTemplate.setVehicleCategory VCLand\nObjectTemplate.disableSpawnPointsOnEnter 0\n|5|"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "STREAM_WARNING: Error: 20 is an unknown VehicleType")) << r.out;
    EXPECT_TRUE(contains(r.out, "|Boat\nJeep\nJeepGunner\nPlane\np1\n|")) << r.out;

    RunResult printed = server.run("", "echo |\nObjectTemplate.printScript Jeep\necho |\nquit\n");
    const std::string jeep = betweenMarks(printed.out);
    ASSERT_TRUE(contains(jeep, "ObjectTemplate.create PlayerControlObject Jeep\n")) << printed.out;
    std::string renamed = jeep;
    renamed.replace(renamed.find(" Jeep\n"), 6, " Jeep2\n");
    {
        std::ofstream file(server.dir() / "jeep2.con");
        file << renamed;
    }
    RunResult again = server.run("", "Console.run jeep2.con\necho |\nObjectTemplate.printScript Jeep2\necho |\nquit\n");
    EXPECT_FALSE(contains(again.out, "Unknown object or method!")) << again.out;
    EXPECT_EQ(betweenMarks(again.out), renamed) << again.out;
}

TEST(SampleObjectsProgram, TheWatchtowerIsALevelOfDetailObject) {
    ServerProcess server;
    RunResult r = server.run("",
                             "ObjectTemplate.active Watchtower\nObjectTemplate.listTemplates\necho |\n"
                             "ObjectTemplate.lodSelector\necho |\nObject.active watchtower1\nObject.template\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_FALSE(contains(r.out, "No lod selector template")) << r.out;
    EXPECT_TRUE(
        contains(r.out, "\n0 Watchtower_high\n1 Watchtower_low\n|TowerDistance|Watchtower*** Game will exit! ***"))
        << r.out;
}

// The lamp is a light template; hosting on a dedicated server switched the particles off, and the
// switch answers so until a script turns it back on.
TEST(SampleObjectsProgram, TheLampIsALightThatSavesItsAmbientColour) {
    ServerProcess server;
    RunResult r = server.run("",
                             "ObjectTemplate.printScript Lamp\necho |\nDebug.enableParticles\necho |\n"
                             "Debug.enableParticles 1\nDebug.enableParticles\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_TRUE(contains(
        r.out,
        "\nObjectTemplate.create Light Lamp\nObjectTemplate.setAmbient 0.1/0.2/0.3\n|0|1*** Game will exit! ***"))
        << r.out;
}

// The smoke puff is a sprite particle template: its blend factor was set before its time to live,
// so the build that the factor made leaves the time to live as the script gave it. The time to live
// is written again after the blend factor, whose line builds the template when it is read back.
TEST(SampleObjectsProgram, TheSmokePuffIsASpriteParticleTemplateThatSavesItsSettings) {
    ServerProcess server;
    RunResult r = server.run("", "ObjectTemplate.printScript SmokePuff\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "\nObjectTemplate.create SpriteParticle SmokePuff\n"
                         "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\n"
                         "ObjectTemplate.sizeOverTime 0/1|100/3\n"
                         "ObjectTemplate.initRotation CRD_NONE/1/0/0\n"
                         "ObjectTemplate.destBlendMode BMOne\n"
                         "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\n"
                         "ObjectTemplate.colorRGBAOverTime 0/128/128/128/255|100/128/128/128/0\n"
                         "*** Game will exit! ***"))
        << r.out;
}

// The smoke emitter gives the puffs off and is pre-cached with the level; the smoke effect starts
// it when a player gets in and stops it when one gets out.
TEST(SampleObjectsProgram, TheSmokeEffectIsABundleOfAnEmitterThatSaveTheirSettings) {
    ServerProcess server;
    RunResult r = server.run("",
                             "ObjectTemplate.printScript SmokeEmitter\necho |\n"
                             "ObjectTemplate.printScript SmokeEffect\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_DEBUG: PreCaching template: SmokeEmitter")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "\nObjectTemplate.create Emitter SmokeEmitter\n"
                         "ObjectTemplate.template SmokePuff\n"
                         "ObjectTemplate.looping 1\n"
                         "ObjectTemplate.intensity CRD_UNIFORM/5/10/0\n"
                         "ObjectTemplate.intensityOverTime 0/1|100/0\n"
                         "ObjectTemplate.startRotation CRD_NONE/1/0/0\n"
                         "|ObjectTemplate.create EffectBundle SmokeEffect\n"
                         "rem -------------------------------------\n"
                         "ObjectTemplate.addTemplate SmokeEmitter\n"
                         "ObjectTemplate.setStartOnEffects 8\n"
                         "ObjectTemplate.setStopOnEffects 64\n"
                         "ObjectTemplate.timeToLive CRD_NONE/0/0/0\n"
                         "rem -------------------------------------\n"
                         "*** Game will exit! ***"))
        << r.out;
}

// The debris is a mesh particle template and its emitter gives it off: the level load pre-caches
// both, each making one particle whose physics node the node manager takes, and destroys them. The
// template saves its five settings in the writer's order.
TEST(SampleObjectsProgram, TheDebrisIsAMeshParticleTemplateThatSavesItsSettings) {
    ServerProcess server;
    RunResult r = server.run("",
                             "ObjectTemplate.printScript Debris\necho |\nObjectTemplate.printScript DebrisEmitter\n"
                             "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Unknown object or method!")) << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_FALSE(contains(r.out, "No physicsNodeManager allocated.")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "\nSTREAM_DEBUG: PreCaching template: Debris\n"
                         "STREAM_DEBUG: PreCaching template: DebrisEmitter\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out,
                         "\nObjectTemplate.create Particle Debris\n"
                         "ObjectTemplate.timeToLive CRD_UNIFORM/1/2/0\n"
                         "ObjectTemplate.gravityModifier CRD_NONE/2/0/0\n"
                         "ObjectTemplate.sizeModifier 1/1/1\n"
                         "ObjectTemplate.sizeOverTime 0/1|100/0.2\n"
                         "ObjectTemplate.alphaOverTime 0/1|100/0\n"
                         "|ObjectTemplate.create Emitter DebrisEmitter\n"
                         "ObjectTemplate.template Debris\n"
                         "ObjectTemplate.startRotation CRD_NONE/1/0/0\n"
                         "*** Game will exit! ***"))
        << r.out;
}

// A particle of the debris made in the same frame as the ball, both high above the ground, falls
// under twice the gravity (the ball, a point with little drag, under the plain one) and is gone
// once its life of at most two seconds is over.
TEST(SampleObjectsProgram, DebrisFallsUnderTwiceTheGravityAndEndsWithItsLife) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // Typed together, the lines run in one frame.
    EXPECT_TRUE(contains(typed("Object.create ball\nObject.name fallingBall\nObject.absolutePosition 250/50/256\n"
                               "Object.create Debris\nObject.name fallingDebris\nObject.absolutePosition 256/50/256"),
                         "id"));
    float ballDrop = 0.0f, debrisDrop = 0.0f;
    for (int i = 0; i < 200 && ballDrop < 0.3f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // "x/y/z" of each, joined by a "/".
        std::string both = typed(
            "Object.active fallingBall\nObject.absolutePosition\necho /\nObject.active fallingDebris\n"
            "Object.absolutePosition");
        std::replace(both.begin(), both.end(), '/', ' ');
        std::istringstream numbers(both);
        float ball[3] = {}, debris[3] = {};
        ASSERT_TRUE(numbers >> ball[0] >> ball[1] >> ball[2] >> debris[0] >> debris[1] >> debris[2]) << both;
        EXPECT_EQ(debris[0], 256.0f);
        ballDrop = 50.0f - ball[1];
        debrisDrop = 50.0f - debris[1];
    }
    ASSERT_GE(ballDrop, 0.3f) << server.out();
    EXPECT_GT(debrisDrop, 1.8f * ballDrop) << debrisDrop << " " << ballDrop;
    EXPECT_LT(debrisDrop, 2.2f * ballDrop) << debrisDrop << " " << ballDrop;
    std::string active;
    for (int i = 0; i < 600 && active != "NoObject"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        active = typed("Object.active fallingDebris\nObject.active");
    }
    EXPECT_EQ(active, "NoObject");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
    EXPECT_FALSE(contains(server.out(), "ERROR")) << server.out();
}

// The sun placed high above the tiny level is a registered lens flare with its geometry: its
// occlusion quad answers while it is the active object and not while a crate is. Its template
// writes no script. The skid-mark settings answer although nothing on the server makes tracks.
TEST(SampleObjectsProgram, TheSunIsALensFlareWithAnOcclusionQuadAndSkidMarksAnswer) {
    ServerProcess server;
    RunResult r = server.run("",
                             "Object.active sun1\nObject.occlusionQuadVisible\necho |\n"
                             "Object.setOcclusionQuadWidthHeight 10 20\necho |\nObject.occlusionQuadVisible 1\n"
                             "Object.occlusionQuadVisible\necho |\nObject.active campCrate\n"
                             "Object.occlusionQuadVisible\necho |\nObject.setOcclusionQuadWidthHeight 10 20\n"
                             "echo |\nObjectTemplate.printScript Sun\necho |\nlensFlare.enable\necho |\n"
                             "skidMark.numSkidMarks 7\nskidMark.setMaterialTrigLevels 40 0.9 0.1 0.8 0.4\n"
                             "skidMark.setMaterialSkidMarkExtraWidth 33 1\nskidMark.numSkidMarks\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    EXPECT_TRUE(contains(r.out, "\nSTREAM_DEBUG: Template id: 14 named Sun\n")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "\nSTREAM_WARNING: Lensflare makescript not supported!\n"
                         "0||1|Unknown object or method!|Unknown object or method!||1|7*** Game will exit! ***"))
        << r.out;
}

// The four kits of the levels' kit lists: each answers its own kit type while it is active (before
// the template administration's type), lies still, keeps the item type -1 of the soldiers that
// carry it, replicates as a kit, keeps its team and its health bar icons; it holds the helmet, a
// kit part on the head bone, to which the item settings do not apply, and the rifle, a medic kit
// also the medic's pack.
TEST(SampleObjectsProgram, TheKitsAnswerTheirTypeAndHoldTheHelmet) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    struct Kit {
        const char* name;
        const char* type;
        const char* team;
        const char* ai;  // the AI's kit template
    };
    const Kit kits[] = {{"NorthAssaultKit", "KTAssault", "1", "AssaultKit"},
                        {"NorthMedicKit", "KTMedic", "1", "MedicKit"},
                        {"SouthAssaultKit", "KTAssault", "2", "AssaultKit"},
                        {"SouthMedicKit", "KTMedic", "2", "MedicKit"}};
    for (const Kit& k : kits) {
        SCOPED_TRACE(k.name);
        typed(std::string("ObjectTemplate.active ") + k.name);
        const std::pair<const char*, std::string> answers[] = {
            {"ObjectTemplate.type", k.type},
            {"ObjectTemplate.itemType", "-1"},
            {"ObjectTemplate.yawSpeed", "0"},
            {"ObjectTemplate.networkableInfo", "KitInfo"},
            {"ObjectTemplate.kitTeam", k.team},
            {"ObjectTemplate.timeToLiveAftherDeath", "30"},
            {"ObjectTemplate.healthBarIcon", "Hud/Kits/health_bar.tga"},
            {"ObjectTemplate.healthBarFullIcon", "Hud/Kits/health_bar_full.tga"},
            {"ObjectTemplate.printScript",
             std::string("ObjectTemplate.create Kit ") + k.name +
                 "\nObjectTemplate.setNetworkableInfo KitInfo\nObjectTemplate.aiTemplate " + k.ai +
                 "\nrem -------------------------------------\n"
                 "ObjectTemplate.addTemplate Helmet\nObjectTemplate.addTemplate Rifle\n" +
                 (k.type == std::string("KTMedic") ? "ObjectTemplate.addTemplate MedPack\n" : "") +
                 "rem -------------------------------------"},
        };
        for (const auto& [line, answer] : answers) EXPECT_EQ(typed(line), answer) << line;
    }
    typed("ObjectTemplate.active Helmet");
    EXPECT_EQ(typed("ObjectTemplate.type"), "KitPart");
    EXPECT_EQ(typed("ObjectTemplate.boneName"), "Bip01_Head");
    EXPECT_EQ(typed("ObjectTemplate.itemType"), "Unknown object or method!");
    EXPECT_FALSE(contains(server.out(), "ERROR")) << server.out();
    EXPECT_FALSE(contains(server.out(), "unknown kittype")) << server.out();
}

TEST(SampleObjectsProgram, ADamagedHutFileIsReportedAndTheLevelGoesOn) {
    ServerProcess server;
    int status = 0;
    korrin_test::commandOutput("/usr/bin/python3 " + korrin_test::sourceDir() +
                                   "/tools/testtools/mesh_files.py badhut colliders " +
                                   (server.dir() / "StandardMesh/hut.sm").string(),
                               &status);
    ASSERT_EQ(status, 0);
    RunResult r = server.run("", kLines);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out,
                         "\nSTREAM_WARNING: Invalid StandardMesh file \"hut\": more colliders than the file "
                         "holds\nSTREAM_WARNING: Couldn't create geometry \"hut\" when creating object of "
                         "template \"Hut\""))
        << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
    // The hut stands without a mesh; the other objects are all there.
    EXPECT_TRUE(contains(r.out, "\n150/4/150 464/7.65/448|Unknown object or method!*** Game will exit! ***")) << r.out;
}

// A jeep whose mass is no number: the load says so once, naming the command and the text, and
// the template keeps its mass of 1 rather than one that would zero or poison its physics.
TEST(SampleObjectsProgram, AJeepMassThatIsNoNumberIsRefusedOnceAtLoad) {
    ServerProcess server;
    const std::filesystem::path jeep = server.dir() / "objects/Vehicles/Jeep.con";
    std::string text = korrin::test::readFile(jeep);
    const size_t at = text.find("ObjectTemplate.mass 1200\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 24, "ObjectTemplate.mass nan");
    std::ofstream(jeep, std::ios::trunc) << text;
    RunResult r = server.run("", "ObjectTemplate.active Jeep\necho |\nObjectTemplate.mass\necho |\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(korrin_test::occurrences(r.out,
                                       "\nSTREAM_WARNING: objectTemplate.mass: \"nan\" refused: not a finite "
                                       "number; nothing is set"),
              1)
        << r.out;
    EXPECT_EQ(betweenMarks(r.out), "1") << r.out;
    EXPECT_FALSE(contains(r.out, "ERROR")) << r.out;
}

}  // namespace
