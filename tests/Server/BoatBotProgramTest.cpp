// A bot in the sample's boat on the play harness: a co-operative copy of Tiny whose boat floats at
// the south side of the lake, a player the game makes becomes a bot with the boat as its equipment,
// and a test client's soldier stands either on the shore beside the lake (the bot is served at full
// detail and drives the boat through its engine) or 190 metres away (medium detail: the entry
// carries the hull over the water itself).
// And a landing: the boat at its mooring on the east shore, a bot made in it and handed the landing
// list of the lake's west beach, as the commander of the lake's area hands it, with the client's
// soldier far off (the bot is served at medium or light detail and the boat is carried with its
// physics off) or by the lake (full detail: the boat is driven on its engine and runs aground on
// its hull's collision): the boat runs onto the beach, its driver gets out there and walks on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPhysics.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
using korrin::test::contains;
using korrin::test::readFile;
using korrin_test::answerTo;
using korrin_test::PlayServer;

namespace {

// The boat starts 16 metres south of the lake's middle (448/448), its nose to the north, and is
// sent 32 metres ahead; the lake's water lies at 4, the boat's clearance at medium detail is 0.5.
constexpr float kLakeX = 448.0f, kStartZ = 432.0f, kGoalZ = 464.0f;
constexpr float kWaterLevel = 4.0f, kClearance = 0.5f;
// The boat's hull height (its floating bundle's), which its driven body floats within of the water.
constexpr float kDraught = 0.8f;
// How often the test asks where the boat carried at medium detail is (the driven boat, which
// manoeuvres about the point as it comes, is asked once a second).
constexpr double kBoatPoll = 0.25;

// Co-operative play for four players whose game the test starts once its client has joined, with a
// spawn wave every second and commanders without strategies; both spawn points of the first side's
// base moved to the place given, unless it is empty.
void boatGameForFour(const fs::path& dir, const std::string& spawnAt) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    korrin_test::replaceInFile(settings, "game.serverGamePlayMode GPM_CQ", "game.serverGamePlayMode GPM_COOP");
    korrin_test::replaceInFile(settings, "game.serverMaxPlayers 16", "game.serverMaxPlayers 4");
    korrin::test::quickRoundsOnCue(dir);
    korrin_test::withoutCommandersStrategies(dir);
    if (spawnAt.empty()) return;
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    for (const char* base : {"244/7.03125/236", "248/7.03125/232"})
        korrin_test::replaceInFile(objects,
                                   std::string("Object.create SpawnPointBase1\nObject.absolutePosition ") + base,
                                   "Object.create SpawnPointBase1\nObject.absolutePosition " + spawnAt);
}

// The boat moved south on the lake, the base's spawn points on the boat's row (at the ground's
// height), and no path maps.
void cooperativeByTheLake(const fs::path& dir, const std::string& spawnAt) {
    boatGameForFour(dir, spawnAt);
    korrin_test::replaceInFile(dir / "korrin/levels/Tiny/StaticObjects.con",
                               "Object.absolutePosition 464/4/448\nObject.rotation -90/0/0",
                               "Object.absolutePosition 448/4/432\nObject.rotation 20/0/0");
    korrin_test::withoutTinysPathMaps(dir);
}

// Tiny as it ships (the boat moored by the east shore, the path maps), without the boat crew's and
// the airfield's spawn points.
void cooperativeAtTheMooring(const fs::path& dir, const std::string& spawnAt) {
    boatGameForFour(dir, spawnAt);
    korrin_test::removeBoatCrew(dir);
    korrin_test::withoutTheAirfieldSpawn(dir);
}

bool position(const std::string& text, float& x, float& y, float& z) {
    std::istringstream at(text);
    char slash = 0;
    return bool(at >> x >> slash >> y >> slash >> z);
}

struct BoatBot {
    explicit BoatBot(const std::string& spawnAt)
        : BoatBot([&](const fs::path& dir) { cooperativeByTheLake(dir, spawnAt); }) {}
    explicit BoatBot(const std::function<void(const fs::path&)>& prepare)
        : server(prepare), clients(server.join(std::string("--team 1 --spawn-group 1 --kit 1 --levelcheck ") +
                                               korrin_test::kTinyLevelCheck + " --name Watcher")) {
        // The sides' soldiers would take cover, which the soldiers' interpreter cannot carry out
        // yet: it is weighed 0 here.
        server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n");
    }
    // The player "Skipper" of side 1 made a bot in the boat once the client's soldier is in play;
    // its id, or -1.
    int add(const std::string& side = "1", const std::string& at = "448/6/428") {
        if (!server.started() || !clients.started() || !korrin::test::startOnceJoined(server) ||
            !server.waitForOutput("\nSTREAM_DEBUG: Bot 2 alive '"))
            return -1;
        server.send("game.createAIPlayer Skipper " + side + " KTAssault " + at + "\n");
        std::istringstream id(answerTo(server, "AI.addBot Skipper " + side + " default Personality boat1\n", asked));
        int bot = -1;
        return id >> bot ? bot : -1;
    }
    std::string vehicle(int id) { return answerTo(server, "AI.getBotVehicle " + std::to_string(id) + "\n", asked); }
    bool botPosition(int id, float& x, float& y, float& z) {
        return position(answerTo(server, "AI.getBotPosition " + std::to_string(id) + "\n", asked), x, y, z);
    }
    void send(int id) {
        std::ostringstream order;
        order << "AI.botMoveTo 10 " << kLakeX << "/0/" << kGoalZ << " " << id << "\n";
        server.send(order.str());
    }
    void quit() {
        lines = korrin_test::clientLines(clients.stop());
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 0) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
        EXPECT_FALSE(contains(server.err(), "cannot interpret")) << server.err();
        EXPECT_FALSE(contains(server.out(), "cannot interpret")) << server.out();
    }
    PlayServer server;
    korrin_test::PlayClients& clients;
    std::vector<korrin_test::ClientLine> lines;
    int asked = 0;
};

// Near the client the bot drives the boat across the lake on its engine: it floats all the way
// and halts within 15 metres of the point.
TEST(BoatBotProgram, ABotDrivesTheBoatAcrossTheLake) {
    BoatBot boat("408/5.7/432");
    const int id = boat.add();
    ASSERT_GE(id, 0) << boat.server.out();
    EXPECT_EQ(answerTo(boat.server, "AI.getBotVehicle " + std::to_string(id) + "\n", boat.asked), "Boat")
        << boat.server.out();
    boat.send(id);
    float x = 0.0f, y = 0.0f, z = 0.0f, closest = 1e9f, lowest = 1e9f, highest = -1e9f;
    for (int second = 0; second < 60 && closest > 15.0f; ++second) {
        boat.server.run(1.0);
        ASSERT_TRUE(boat.botPosition(id, x, y, z)) << boat.server.out();
        closest = std::min(closest, std::hypot(kLakeX - x, kGoalZ - z));
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_LT(closest, 15.0f) << x << "/" << y << "/" << z << "\n" << boat.server.out();
    // On the water all the way: around the surface, never on the lake bed (below 2.5 here).
    EXPECT_GT(lowest, 3.0f);
    EXPECT_LT(highest, 5.0f);
    // Arrived, it stays near the point.
    boat.server.run(3.0);
    ASSERT_TRUE(boat.botPosition(id, x, y, z));
    EXPECT_LT(std::hypot(kLakeX - x, kGoalZ - z), 15.0f) << x << "/" << y << "/" << z;
    boat.quit();
}

// 190 metres from the client's soldier the bot is served at medium detail: the boat is carried
// towards the point with its hull exactly its clearance above the water.
TEST(BoatBotProgram, FarFromThePlayersTheBoatIsCarriedOnTheWater) {
    BoatBot boat("258/6.43/432");
    const int id = boat.add();
    ASSERT_GE(id, 0) << boat.server.out();
    boat.send(id);
    float x = 0.0f, y = 0.0f, z = 0.0f, closest = 1e9f;
    bool carried = false;
    for (const double end = boat.server.seconds() + 30.0; closest > 15.0f && boat.server.seconds() < end;) {
        boat.server.run(kBoatPoll);
        ASSERT_TRUE(boat.botPosition(id, x, y, z)) << boat.server.out();
        closest = std::min(closest, std::hypot(kLakeX - x, kGoalZ - z));
        if (z > kStartZ + 1.0f) {
            carried = true;
            EXPECT_EQ(y, kWaterLevel + kClearance) << x << "/" << y << "/" << z;
        }
    }
    EXPECT_TRUE(carried) << boat.server.out();
    EXPECT_LT(closest, 15.0f) << x << "/" << y << "/" << z;
    boat.quit();
}

// The landing at the lake's west beach (LakeBeach, 418/436 to 448/460, its beach the west side),
// at each detail. The bot, made in the moored boat, is handed the beach-landing list (the boat's map,
// vehicle 2; the soldiers', 0). It takes the boat over the water (floating wherever the boat's map
// holds its place once off its mooring: carried, its hull exactly the clearance above the surface;
// driven, within the hull's draught of it) into the zone and on onto the beach, where the boat touches
// land (carried: its own map refuses its place; driven: its hull meets the ground) on ground a
// soldier's map accepts, and the driver gets out there, in the zone on ground the soldiers' map
// leaves free. The hull is never under the ground. Sent on 25 metres inland, he walks there.
void landOnTheBeach(const std::string& spawnAt, ai::BotLodLevel detail) {
    BoatBot boat([&](const fs::path& dir) { cooperativeAtTheMooring(dir, spawnAt); });
    const int id = boat.add("2", "476/4/448");
    ASSERT_GE(id, 0) << boat.server.out();
    ASSERT_EQ(boat.vehicle(id), "Boat") << boat.server.out();
    ai::IBotManager* bots = ai::IBotManager::instance;
    auto* bot = bots != nullptr ? dynamic_cast<ai::BotMain*>(bots->getBotFromId(unsigned(id))) : nullptr;
    const ai::AILandingZoneManager* zones = ai::AILandingZoneManager::getInstance();
    ai::AILandingZone* beach = zones != nullptr ? zones->getAILandingZone("LakeBeach") : nullptr;
    const ai::IAIPathfinding* maps = ai::IAIPathfinding::instance;
    ASSERT_TRUE(bot != nullptr && beach != nullptr && maps != nullptr);
    vosk::zarn::world::IObject* hull = bot->getPlayer()->getPlayer()->getVehicle();
    ASSERT_TRUE(hull != nullptr);
    const vosk::zarn::Pos3 moored = hull->getAbsolutePosition();
    bot->setWaypoints(new ai::WPBeachLanding(beach, 5.0f, 2, bot));

    std::string vehicle = "Boat";
    // The largest distance of the hull from its height afloat, on the boat's map, and how far it may
    // lie: none for the carried boat, the hull's draught (the floating bundle's hull height) driven.
    float afloatOff = 0.0f;
    const bool driven = detail == ai::BLLFull;
    const float afloatHeight = driven ? kWaterLevel : kWaterLevel + kClearance;
    int otherDetail = 0;      // polls at another detail than the case's
    float overGround = 1e9f;  // the lowest height of the hull's middle over the ground under it
    // Whether the hull's collision met the ground at a poll: what the physics tells the AI as
    // touching land (the carried boat's physics is off, its response does not test).
    bool touchedGround = false;
    const ai::IAIEnvironment* ground = ai::IAIEnvironment::instance;
    ASSERT_TRUE(ground != nullptr);
    const vosk::zarn::world::IResponsePhysics* response = hull->getResponsePhysics();
    for (const double end = boat.server.seconds() + 90.0; vehicle == "Boat" && boat.server.seconds() < end;) {
        // The hull's contact with the beach is looked for more often: it may last only a few steps.
        for (int part = 0; part < 5; ++part) {
            boat.server.run(kBoatPoll / 5.0);
            vosk::zarn::Vec3 contact;
            touchedGround = touchedGround || (response != nullptr && response->getIsIntersectingTerrain(contact));
        }
        vehicle = boat.vehicle(id);
        const vosk::zarn::Pos3& at = hull->getAbsolutePosition();
        if (std::hypot(at.x - moored.x, at.z - moored.z) > 1.0f &&
            maps->isValidPosition(2, vosk::zarn::Pos2(at.x, at.z)))
            afloatOff = std::max(afloatOff, std::fabs(at.y - afloatHeight));
        otherDetail += vehicle == "Boat" && bot->getLodLevel() != detail ? 1 : 0;
        overGround = std::min(overGround, at.y - ground->getHeight(at.x, at.z));
    }
    const vosk::zarn::Pos3 landed = hull->getAbsolutePosition();
    // Never under the ground, wherever it went.
    EXPECT_GT(overGround, 0.0f);
    ASSERT_NE(vehicle, "Boat") << landed.x << "/" << landed.y << "/" << landed.z << "\n" << boat.server.out();
    EXPECT_EQ(otherDetail, 0);
    if (driven) {
        EXPECT_LT(afloatOff, kDraught);
        EXPECT_TRUE(touchedGround);
    } else {
        EXPECT_EQ(afloatOff, 0.0f);
    }
    EXPECT_TRUE(beach->isInZone(landed)) << landed.x << "/" << landed.z;
    EXPECT_FALSE(maps->isValidPosition(2, vosk::zarn::Pos2(landed.x, landed.z))) << landed.x << "/" << landed.z;
    EXPECT_TRUE(maps->isValidPosition(0, vosk::zarn::Pos2(landed.x, landed.z))) << landed.x << "/" << landed.z;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ASSERT_TRUE(boat.botPosition(id, x, y, z));
    EXPECT_TRUE(beach->isInZone(vosk::zarn::Pos2(x, z))) << x << "/" << z;
    EXPECT_TRUE(maps->isValidPosition(0, vosk::zarn::Pos2(x, z))) << x << "/" << z;

    // Ashore he walks on inland, until he is as near as a bot counts as arrived: the order's 5 metres
    // and the distance at which it drops the points of its path.
    constexpr float kInlandX = 395.0f, kInlandZ = 448.0f;
    const float arrived = 5.0f + bot->getMaxPathPosRemovalDistance();
    std::ostringstream order;
    order << "AI.botMoveTo 5 " << kInlandX << "/0/" << kInlandZ << " " << id << "\n";
    boat.server.send(order.str());
    float nearest = 1e9f;
    for (const double end = boat.server.seconds() + 40.0; nearest > arrived && boat.server.seconds() < end;) {
        boat.server.run(1.0);
        ASSERT_TRUE(boat.botPosition(id, x, y, z));
        nearest = std::min(nearest, std::hypot(kInlandX - x, kInlandZ - z));
    }
    EXPECT_LT(nearest, arrived) << x << "/" << y << "/" << z << "\n" << boat.server.out();
    boat.quit();
}

// The client's soldier at its base, some 280 metres from the beach: light detail.
TEST(BoatBotProgram, CarriedAtLightDetailTheBoatLandsItsDriverOnTheBeach) { landOnTheBeach("", ai::BLLLight); }

// The client's soldier some 170 to 210 metres from the boat on its way: medium detail.
TEST(BoatBotProgram, CarriedAtMediumDetailTheBoatLandsItsDriverOnTheBeach) {
    landOnTheBeach("258/6.43/432", ai::BLLMedium);
}

// The client's soldier some 140 metres south of the lake, within 150 metres of the boat all the
// way: full detail, the boat on its engine and its physics. (Nearer the beach the first side's bots,
// who spawn with the client, would shoot the landed driver before he walks on.)
TEST(BoatBotProgram, DrivenAtFullDetailTheBoatLandsItsDriverOnTheBeach) {
    landOnTheBeach("470/8.143/310", ai::BLLFull);
}

}  // namespace
