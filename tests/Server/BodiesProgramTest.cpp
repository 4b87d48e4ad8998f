// The sample's bodies and movers on the play harness: on the co-operative Tiny, whose path-finding
// maps are loaded, the jeep's AI template learns its armour's hit points, its physics node's mass and
// the volume of its 2 x 1.2 x 4 box from the first jeep; a soldier standing at the first base stands
// where the soldiers' map lets him, and a jeep placed in the lake is told to stand nowhere valid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "tools/playharness/PlayServer.h"

namespace bodies_program {

namespace fs = std::filesystem;
namespace ai = vosk::qv::ai;
using korrin::test::contains;
using korrin_test::PlayServer;

// The AI object of the object the console made last.
ai::AIObject* lastMade() {
    vosk::zarn::world::IObject* object =
        vosk::zarn::world::objectManager != nullptr ? vosk::zarn::world::objectManager->getActiveObject() : nullptr;
    return object != nullptr ? dynamic_cast<ai::AIObject*>(object->getAIObject()) : nullptr;
}

TEST(BodiesProgram, TheJeepsTemplateLearnsItsBodyAndMoversStandWherePathFindingLetsThem) {
    PlayServer server([](const fs::path& dir) { korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 1", 0); });
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out();
    int asked = 0;
    ASSERT_EQ(korrin_test::askServer(server, "AI.getNVehicles", asked), "4") << server.out();

    // A jeep in the lake: the land vehicles' map holds no water, so it stands nowhere valid.
    const size_t before = server.out().size();
    korrin_test::askServer(server, "Object.create Jeep 448/4.2/448", asked);
    EXPECT_TRUE(contains(server.out().substr(before), "(Jeep) is spawn on a invalid pathfinding position 448/4.2/448"))
        << server.out().substr(before);
    ai::AIObject* jeep = lastMade();
    ASSERT_NE(jeep, nullptr);
    vosk::zarn::Pos3 valid(0, 0, 0);
    EXPECT_FALSE(static_cast<ai::AIObjectMobile*>(jeep->getPlugIn(ai::AOKMobile))->getValidPosition(valid));

    const auto* body = static_cast<const ai::AITemplatePhysical*>(jeep->getTemplate()->getPlugIn(ai::AOKPhysical));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isInitiatedFromObject());
    EXPECT_FLOAT_EQ(body->getMaxHealth(), 300.0f);
    EXPECT_FLOAT_EQ(body->getMass(), 1200.0f);
    EXPECT_FLOAT_EQ(body->getVolume(), 9.6f);
    EXPECT_EQ(body->getStrType(), ai::CSTLightArmour);

    // A soldier at the first base's spawn point stands on the soldiers' map.
    korrin_test::askServer(server, "Object.create NorthUniform 244/7.1/236", asked);
    ai::AIObject* soldier = lastMade();
    ASSERT_NE(soldier, nullptr);
    const auto* walker = static_cast<const ai::AIObjectMobile*>(soldier->getPlugIn(ai::AOKMobile));
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->getVehicleNumber(), 0);
    ASSERT_TRUE(walker->getValidPosition(valid));
    EXPECT_FLOAT_EQ(valid.x, 244.0f);
    EXPECT_FLOAT_EQ(valid.z, 236.0f);
    EXPECT_FALSE(contains(server.out(), "has invalid vehicle number")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0);
}

}  // namespace bodies_program
