// Whom a soldier bot takes as its target, on the play harness with the sample's co-operative game:
// a client's soldier in the open 50 m in front of it, never an empty jeep of the client's side
// standing nearer, and not the client when the hut stands between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace fs = std::filesystem;
using korrin_test::kTinyLevelCheck;
using korrin_test::PlayServer;
using korrin_test::replaceInFile;

namespace {

// The first side's spawn points 50 m in front of the second side's (224/6.99/264), on open ground.
constexpr const char* kClientPoint = "224/7.2/314";
constexpr const char* kFireBehaviourId = "4";  // the soldiers' Fire behaviour

// One bot, which the team ratio puts on the second side; the soldiers take no cover (the case is
// the choice of target, not the flight from it), and the commanders get no strategy, so that the
// bot, walking its route even far from every player, is sent nowhere before the client comes. With
// the hut the bot keeps to its feet as well: the jeep would take it out of the hut's shadow.
void prepareSight(const fs::path& dir, bool hut) {
    korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 3", 1);
    korrin_test::withoutCommandersStrategies(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    for (const char* point : {"244/7.03125/236", "248/7.03125/232"})
        replaceInFile(objects, point, std::string(kClientPoint) + "\nObject.rotation 180/0/0");
    // The hut half-way from the bot to the client, square to the line between them.
    if (hut)
        replaceInFile(objects, "256/7.03125/244\nObject.rotation 15/0/0", "224/7.03125/289\nObject.rotation 0/0/0");
    korrin_test::withoutTinysPathMaps(dir);
    replaceInFile(dir / "korrin/Game/AIBehaviours.con",
                  "aiSettings.setVehicleBehaviour Soldier TakeCover BBTakeCoverInfantry BBPTakeCoverInfantry 1 0 "
                  "MoveToUrgency Inhibitors\n",
                  "");
    if (hut)
        replaceInFile(dir / "korrin/Game/AIBehaviours.con",
                      "aiSettings.setVehicleBehaviour Soldier Change BBChange BBPChange 1 0 MoveToUrgency Inhibitors\n",
                      "");
}

struct Sight {
    // The server with its bot in play (and, when `hut`, the hut between it and the client's spawn
    // point); an empty jeep of the first side 28 m from the bot, off the line to the client.
    explicit Sight(bool hut) : server([hut](const fs::path& dir) { prepareSight(dir, hut); }) {
        EXPECT_TRUE(server.started()) << server.out() << server.err();
        server.send("game.setMinNrOfPlayers 0\necho [minimum]\n");
        EXPECT_TRUE(server.waitForOutput("[minimum]")) << server.out();
        EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle SouthUniform")) << server.out();
        server.send("Object.create Jeep\nObject.absolutePosition 210/8/288\nObject.name EmptyJeep\nObject.aiSide 1\n");
    }
    // Whether the bot's active behaviour is the fire within `seconds` of server time.
    bool firesWithin(double seconds) {
        const double limit = server.seconds() + seconds;
        while (server.seconds() < limit)
            if (korrin_test::askServer(server, "AI.getActiveBehaviour 0", asked).find(kFireBehaviourId) == 0)
                return true;
        return false;
    }
    void joinClient() {
        korrin_test::PlayClients& client =
            server.join(std::string("--team 1 --spawn-group 1 --kit 1 --name Target --levelcheck ") + kTinyLevelCheck);
        EXPECT_TRUE(client.started()) << client.error();
        EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle NorthUniform")) << server.out();
    }
    PlayServer server;
    int asked = 0;
};

}  // namespace

// The empty jeep nearer than the client is never a target; the client in the open is, within 30 s.
TEST(EnemySight, AClientInTheOpenIsTheTargetAndTheEmptyJeepNearerNever) {
    Sight sight(false);
    EXPECT_FALSE(sight.firesWithin(20.0)) << sight.server.out();
    sight.joinClient();
    EXPECT_TRUE(sight.firesWithin(30.0)) << sight.server.out();
}

// With the hut between them the bot does not fire at the client.
TEST(EnemySight, TheHutBetweenThemHidesTheClient) {
    Sight sight(true);
    sight.joinClient();
    EXPECT_FALSE(sight.firesWithin(30.0)) << sight.server.out();
}
