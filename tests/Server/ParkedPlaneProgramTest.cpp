// The parked plane on the play harness: Tiny's plane, placed on the airfield with nobody in it,
// rests on its body's box. Over two simulated minutes of the co-operative game, without bots and
// with one (a bot of the second side, which plays far from the airfield), it settles onto the ground
// within a few centimetres of its place, falls asleep there within ten seconds and stays asleep,
// keeps its hit points and its upright stance; the server prints no upside-down damage and no
// clipped acceleration, and no landing report once it sleeps. (Resting, its box keeps a contact
// speed of 0.41 m/s into the ground, with the mean elasticity 1.4 of the jeep's metal and the
// airfield; the wake-up took that for motion, so the plane never slept, and the tail's lift from
// that speed pitched it until it rocked and tipped over within a minute.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace parked_plane_program {

namespace fs = std::filesystem;
namespace world = vosk::zarn::world;
using korrin_test::PlayServer;

// Where StaticObjects.con places the plane, and the height of its centre resting on the airfield
// (the ground at 6.09375, the box 0.75 below its centre).
constexpr float kPlacedX = 150.0f, kPlacedY = 6.9f, kPlacedZ = 150.0f;
constexpr float kRestingY = 6.09375f + 0.75f;

class ParkedPlane : public testing::TestWithParam<int> {};

TEST_P(ParkedPlane, RestsWhereItIsPlacedAndTakesNoDamage) {
    const int bots = GetParam();
    PlayServer server(
        [bots](const fs::path& dir) { korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 1", bots); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    server.send("game.debugDamage 1\n");
    world::IObject* plane = nullptr;
    ASSERT_TRUE(server.runUntil(
        [&] {
            plane = world::objectManager != nullptr ? world::objectManager->getObjectFromNameHash("plane1") : nullptr;
            return plane != nullptr;
        },
        10.0))
        << server.out();
    world::IPhysicsNode* node = plane->getPhysicsNode();
    ASSERT_NE(node, nullptr);
    auto* armour = static_cast<world::IArmor*>(plane->queryComponent(world::IID_IArmor, world::IID_IArmor));
    ASSERT_NE(armour, nullptr);
    const float hitPoints = armour->getHitPoints();

    // Settled once the first ten seconds are over: asleep, at the resting height.
    float farthest = 0.0f, lowest = kPlacedY, leastUp = 1.0f, settledOff = 0.0f;
    int awakeSettled = 0;
    size_t settledFrom = 0;
    for (int second = 1; second <= 120; ++second) {
        server.run(1.0);
        const vosk::zarn::Pos3& at = plane->getAbsolutePosition();
        farthest = std::max(farthest, std::hypot(at.x - kPlacedX, at.z - kPlacedZ));
        lowest = std::min(lowest, at.y);
        leastUp = std::min(leastUp, plane->getAbsoluteTransformation().m[5]);
        if (second < 10) continue;
        if (second == 10) settledFrom = server.out().size();
        awakeSettled += node->isSleeping() ? 0 : 1;
        settledOff = std::max(settledOff, std::fabs(at.y - kRestingY));
    }
    EXPECT_LT(farthest, 0.01f);
    EXPECT_GT(lowest, kRestingY - 0.02f);
    EXPECT_LT(settledOff, 0.01f);
    EXPECT_GT(leastUp, 0.9999f);
    EXPECT_EQ(awakeSettled, 0);
    EXPECT_EQ(armour->getHitPoints(), hitPoints);
    const std::string& out = server.out();
    // Settling on the ground is a landing, reported until the plane sleeps; then no more.
    for (const auto& [line, from] :
         {std::pair<const char*, size_t>{"Up side down damage", 0}, {"clipped", 0}, {"Damage (land)", settledFrom}}) {
        const size_t found = out.find(line, from);
        EXPECT_EQ(found, std::string::npos) << out.substr(found == std::string::npos ? 0 : found, 200);
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

INSTANTIATE_TEST_SUITE_P(Bots, ParkedPlane, testing::Values(0, 1));

}  // namespace parked_plane_program
