// The jeep that Tiny's spawner makes, in the sample's conquest on the play harness (the first side's
// spawn points moved beside the jeep's entry, so that a client can take it): parked at its spawner
// with nobody near, it keeps its full hit points for ten minutes, and the bots' knowledge of it finds
// the spawner that made it. Then a client drives it 150 m or more from the spawner and leaves the
// game: the jeep keeps its hit points while its time (the spawner's 30 s) runs down and then loses
// the spawner's damage when lost, 5 hit points a second. In the co-operative game, where the bots
// know the jeep, their knowledge of it finds the spawner that made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "QVMaterialSystem/IArmor.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "tools/playharness/PlayServer.h"

namespace spawned_jeep_play {

namespace fs = std::filesystem;
namespace world = vosk::zarn::world;
using korrin_test::PlayClients;
using korrin_test::PlayServer;

// The first side's spawn points of Tiny, moved a metre from the entry of the jeep on the base's
// level ground.
void spawnBesideTheJeep(const fs::path& dir) {
    korrin_test::jeepOnTheBasesGround(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string text = korrin::test::readFile(objects);
    for (const char* point : {"244/7.03125/236", "248/7.03125/232"})
        text.replace(text.find(point), std::string(point).size(), "260.4/7.03125/258.2");
    std::ofstream(objects) << text;
}

// The jeep standing in the level (a root of the template Jeep) made last, or null.
world::IObject* newestJeep() {
    world::IObject* newest = nullptr;
    if (world::objectManager == nullptr) return nullptr;
    for (const auto& [id, object] : world::objectManager->getAllRegisteredObjects())
        if (object != nullptr && object->getParent() == nullptr && object->getTemplate() != nullptr &&
            object->getTemplate()->getName() == "Jeep" && !object->isObjectDestroyed())
            newest = object;
    return newest;
}

// The object of the id while it stands (not destroyed), or null.
world::IObject* standing(unsigned id) {
    if (world::objectManager == nullptr) return nullptr;
    const auto& objects = world::objectManager->getAllRegisteredObjects();
    const auto found = objects.find(id);
    return found != objects.end() && !found->second->isObjectDestroyed() ? found->second : nullptr;
}

world::IObject* jeepSpawner() {
    if (world::objectManager == nullptr) return nullptr;
    for (const auto& [id, object] : world::objectManager->getObjectSpawnerMap())
        if (object != nullptr && object->getTemplate() != nullptr && object->getTemplate()->getName() == "JeepSpawner")
            return object;
    return nullptr;
}

// The hit points of the object of the id, NaN once it is gone.
float hitPoints(unsigned id) {
    world::IObject* object = standing(id);
    auto* armour = object != nullptr
                       ? static_cast<world::IArmor*>(object->queryComponent(world::IID_IArmor, world::IID_IArmor))
                       : nullptr;
    return armour != nullptr ? armour->getHitPoints() : NAN;
}

float horizontalDistance(world::IObject* a, world::IObject* b) {
    const vosk::zarn::Pos3 &p = a->getAbsolutePosition(), &q = b->getAbsolutePosition();
    return std::hypot(p.x - q.x, p.z - q.z);
}

TEST(SpawnedJeep, ParkedItKeepsItsHitPointsDrivenAwayAndLeftItLosesThemOnceItsTimeIsOut) {
    PlayServer server(spawnBesideTheJeep);
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    world::IObject* first = nullptr;
    ASSERT_TRUE(server.runUntil([&] { return (first = newestJeep()) != nullptr; }, 60.0)) << server.out();
    const unsigned jeep = first->getId();
    world::IObject* spawner = jeepSpawner();
    ASSERT_NE(spawner, nullptr);
    const float full = hitPoints(jeep);
    ASSERT_EQ(full, 300.0f);

    // Ten minutes parked (a lost jeep would be down to nothing in a minute and a half).
    float least = full;
    for (int second = 0; second < 600 && standing(jeep) != nullptr; ++second) {
        server.run(1.0);
        least = std::min(least, hitPoints(jeep));
    }
    ASSERT_NE(standing(jeep), nullptr) << "the parked jeep is gone at " << server.seconds() << " s";
    EXPECT_EQ(least, full) << "the parked jeep, " << horizontalDistance(standing(jeep), spawner)
                           << " m from its spawner";

    // A client takes the jeep, drives it away (some 190 m over open ground) and gets out; then it
    // leaves the game. (The map starts again when the first player comes into the running game: the
    // jeep it drives is the new one.)
    server.send("game.setMinNrOfPlayers 0\n");
    korrin::test::quickWaves(server);
    PlayClients& driver = server.join(std::string("--team 1 --spawn-group 1 --kit 1 --name Driver --levelcheck ") +
                                      korrin_test::kTinyLevelCheck +
                                      " --send 0:wait-alive:own --send 0:input:c_PIUse=1:0.2 --send 0:wait:1.5"
                                      " --send 0:input:c_PIThrottle=1:35 --send 0:wait:5 --send 0:input:c_PIUse=1:0.2");
    ASSERT_TRUE(driver.started()) << driver.error();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: entervehicle Jeep", 1, 120)) << server.out();
    ASSERT_NE(newestJeep(), nullptr);
    const unsigned driven = newestJeep()->getId();
    spawner = jeepSpawner();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: exitvehicle Jeep", 1, 80)) << server.out();
    driver.stop();
    ASSERT_NE(standing(driven), nullptr);
    const float away = horizontalDistance(standing(driven), spawner);
    ASSERT_GE(away, 150.0f);
    // Its time runs from the last check that found it occupied: full a little short of 30 s after,
    // down by about 5 hit points a second once the time is out.
    server.run(28.0);
    EXPECT_EQ(hitPoints(driven), full) << away << " m away";
    server.run(42.0);
    const float after70 = hitPoints(driven);
    EXPECT_LT(after70, full - 150.0f) << away << " m away";
    EXPECT_GT(after70, full - 250.0f) << away << " m away";
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

TEST(SpawnedJeep, TheBotsKnowledgeOfTheJeepFindsItsSpawner) {
    PlayServer server([](const fs::path& dir) {
        korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                                   "game.serverGamePlayMode GPM_COOP");
    });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    vosk::qv::ai::AIObject* known = nullptr;
    ASSERT_TRUE(server.runUntil(
        [&] {
            world::IObject* jeep = newestJeep();
            known = jeep != nullptr ? dynamic_cast<vosk::qv::ai::AIObject*>(jeep->getAIObject()) : nullptr;
            return known != nullptr;
        },
        60.0))
        << server.out();
    world::IObject* spawner = jeepSpawner();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(static_cast<world::IObject*>(known->getWorldObjectSpawner()), spawner);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace spawned_jeep_play
