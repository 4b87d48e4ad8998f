// The faces the frame reaches without a cross cast, on the play harness: with bots playing the
// co-operative game of the sample (soldiers with their kits, vehicles, spawn points, cameras,
// projectiles), every registered object answers its soldier face, its player-object face, its
// shooter face, whether it is a firearm and whether its response is the rigid body's, its physics
// node its engine and spring faces, every player its game record, and the running game its server
// face, as a dynamic_cast of the same pointer answers them.
// A class that takes one of these faces and does not answer it with itself fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>

#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/WorldPhysics/ProjectileShooter.h"
#include "Engine/WorldPhysics/Response.h"
#include "RERiruVodOrez/ClientReport.h"
#include "WorldObjTemplQV/FireArms.h"
#include "tools/playharness/PlayServer.h"

namespace faces_program {

namespace fs = std::filesystem;
namespace world = vosk::zarn::world;
using korrin_test::PlayServer;

TEST(Faces, EveryObjectPlayerAndTheGameAnswerTheirFacesAsACrossCastDoes) {
    PlayServer server([](const fs::path& dir) { korrin_test::playWithBots(dir, "game.serverAlliedTeamRatio 1", 4); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    int soldiers = 0;
    auto countSoldiers = [&] {
        soldiers = 0;
        for (const auto& [id, object] : world::objectManager->getAllRegisteredObjects())
            soldiers += dynamic_cast<world::SoldierFace*>(object) != nullptr ? 1 : 0;
        return soldiers >= 4;
    };
    ASSERT_TRUE(server.runUntil(countSoldiers, 60.0)) << soldiers << " soldiers\n" << server.out();
    server.run(5.0);  // the bots move, shoot and pick up

    int objects = 0, playerObjects = 0, firearms = 0, shooters = 0, rigidBodies = 0, engines = 0;
    for (const auto& [id, object] : world::objectManager->getAllRegisteredObjects()) {
        SCOPED_TRACE(testing::Message() << "object " << id << " " << object->getName());
        EXPECT_EQ(object->getSoldierFace(), dynamic_cast<world::SoldierFace*>(object));
        EXPECT_EQ(object->getPlayerObject(), dynamic_cast<world::IPlayerObject*>(object));
        EXPECT_EQ(object->getProjectileShooter(), dynamic_cast<const world::IProjectileShooter*>(object));
        EXPECT_EQ(world::FireArms::of(object), dynamic_cast<world::FireArms*>(object));
        world::IResponsePhysics* response = object->getResponsePhysics();
        EXPECT_EQ(world::ResponsePhysics::of(response), dynamic_cast<world::ResponsePhysics*>(response));
        if (world::IPhysicsNode* node = object->getPhysicsNode()) {
            EXPECT_EQ(node->getEngineFeedback(), dynamic_cast<world::IEngineFeedback*>(node));
            EXPECT_EQ(node->getSpringFeedback(), dynamic_cast<world::ISpringFeedback*>(node));
            engines += node->getEngineFeedback() != nullptr ? 1 : 0;
        }
        firearms += world::FireArms::of(object) != nullptr ? 1 : 0;
        shooters += object->getProjectileShooter() != nullptr ? 1 : 0;
        rigidBodies += world::ResponsePhysics::of(response) != nullptr ? 1 : 0;
        ++objects;
        playerObjects += object->getPlayerObject() != nullptr ? 1 : 0;
    }
    EXPECT_GT(objects, soldiers);
    EXPECT_GT(playerObjects, soldiers);
    EXPECT_GE(firearms, soldiers);  // each kit carries a firearm at least
    EXPECT_GE(rigidBodies, soldiers);
    EXPECT_GT(shooters, 0);
    EXPECT_GT(engines, 0);

    int records = 0;
    for (world::IPlayer* player : world::playerManager->getPlayers()) {
        SCOPED_TRACE(testing::Message() << "player " << player->getId());
        EXPECT_EQ(player->getGamePlayer(), dynamic_cast<world::IGamePlayer*>(player));
        records += player->getGamePlayer() != nullptr ? 1 : 0;
    }
    EXPECT_GE(records, 4);

    ASSERT_NE(world::currentGame, nullptr);
    EXPECT_NE(world::currentGameServer(), nullptr);
    EXPECT_EQ(world::currentGameServer(),
              dynamic_cast<world::IWorldGameServer*>(world::currentGame->queryInterface(vosk::qv::IID_IGameServer)));
}

}  // namespace faces_program
