// The real server in the test process on the play harness, hosting a co-operative game of the
// sample on the loopback address, a test client of team 1 in it, all on one manual clock. What the bots learn of the client's radio messages and shots, read from the
// server's own objects.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AI/Module/AICollisionHandler.h"
#include "AI/Module/AIMain.h"
#include "AI/Module/AIRadio.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/GameServer.h"
#include "support/TestPaths.h"
#include "WorldObjTemplQV/Projectile.h"
#include "RERiruVodOrez/ClientReport.h"
#include "tools/playharness/PlayServer.h"
#include "tools/testclient/TestClient.h"
#include "tools/testclient/TextEvents.h"

namespace fs = std::filesystem;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
namespace ai = vosk::qv::ai;

namespace {

constexpr uint32_t kTinyLevelCheckValue = 305419896;

// A copy of the sample that hosts a co-operative game, with the level's bots or without them.
void prepareGame(const fs::path& dir, bool bots) {
    korrin_test::replaceInFile(dir / "mods/KORRIN/Settings/ServerSettings.con", "game.serverGamePlayMode GPM_CQ",
                               "game.serverGamePlayMode GPM_COOP");
    if (bots) return;
    const fs::path coop = dir / "korrin/levels/Tiny/coop.con";
    korrin_test::replaceInFile(coop, "game.autoSpawnBots 1", "game.autoSpawnBots 0");
    std::ofstream(coop, std::ios::app) << "\ngame.setMinNrOfPlayers 0\n";
}

// The hosted game on the play harness and the client, stepped together on the clock.
class HostedGame {
public:
    explicit HostedGame(const std::vector<std::string>& requests, bool bots = true)
        : mGame([bots](const fs::path& dir) { prepareGame(dir, bots); }) {
        server = mGame.gameServer();
        korrin_test::JoinOptions join;
        join.port = mGame.port();
        join.levelCheck = kTinyLevelCheckValue;
        join.team = 1;
        join.spawnGroup = 1;
        join.kit = 1;
        join.name = "Scout";
        join.clock = &mGame.clock();
        for (const std::string& text : requests) {
            korrin_test::ClientRequest request;
            if (korrin_test::parseRequest(text, request)) join.requests.push_back(request);
        }
        client = std::make_unique<korrin_test::JoiningClient>(0, join);
    }
    ~HostedGame() {
        mGame.asClients([&] { client.reset(); });
    }
    HostedGame(const HostedGame&) = delete;
    HostedGame& operator=(const HostedGame&) = delete;

    // Frames of the server and passes of the client until the condition holds or the simulated
    // seconds have passed; whether it held.
    template <class Condition>
    bool runUntil(Condition condition, double seconds) {
        return mGame.runUntil(
            [&] {
                mGame.asClients([&] { client->poll(mGame.now(), mGame.now() + std::chrono::seconds(60)); });
                return bool(condition());
            },
            seconds);
    }
    // The client's player on the server: the one player that is no bot's.
    vosk::zarn::world::IPlayer* human() const {
        if (vosk::zarn::world::playerManager == nullptr) return nullptr;
        for (vosk::zarn::world::IPlayer* player : vosk::zarn::world::playerManager->getPlayers())
            if (!player->getIsAIPlayer()) return player;
        return nullptr;
    }

private:
    korrin_test::PlayServer mGame;

public:
    vosk::qv::GameServer* server = nullptr;
    std::unique_ptr<korrin_test::JoiningClient> client;
};

// Where a bot's current equipment stands; false without one.
bool whereIs(ai::Bot* bot, Pos3& at) {
    ai::Information* information = ai::informationManager != nullptr
                                       ? ai::informationManager->getInformation(bot->getCurrentEquipment())
                                       : nullptr;
    if (information == nullptr) return false;
    at = information->getPosition();
    return true;
}

// Every bot of both teams in play in a soldier, and the client alive in its soldier (an object the
// AI knows, not the camera it watches from before it spawns).
bool everyoneInPlay(const HostedGame& game) {
    vosk::zarn::world::IPlayer* human = game.human();
    if (human == nullptr || human->getVehicle() == nullptr || human->getVehicle()->getAIObject() == nullptr ||
        ai::IBotManager::instance == nullptr)
        return false;
    const unsigned int count = ai::IBotManager::instance->getBotCount();
    if (count < 8) return false;
    for (unsigned int i = 0; i < count; ++i) {
        Pos3 at;
        ai::Bot* bot = ai::IBotManager::instance->getBot(i);
        if (bot == nullptr || bot->isDead() || !whereIs(bot, at)) return false;
    }
    return true;
}

float distance(const Pos3& a, const Pos3& b) { return (Vec3(a) - Vec3(b)).getMagnitude(); }

// An administrator makes the client's player a bot while the client holds its throttle down: from
// then on the player's steps take the bot's actions alone (a bot's carry tick 0, the client's count
// on from its first), though the client stays and goes on sending its own.
TEST(BotsInTheGame, AClientsPlayerMadeABotStepsOnTheBotsActionsAlone) {
    HostedGame game({"0:input:c_PIThrottle=1:30"}, false);
    ASSERT_NE(game.server, nullptr);
    const auto inItsSoldier = [&] {
        vosk::zarn::world::IPlayer* human = game.human();
        return human != nullptr && human->getVehicle() != nullptr && human->getVehicle()->getAIObject() != nullptr;
    };
    ASSERT_TRUE(game.runUntil(inItsSoldier, 60.0));
    vosk::zarn::world::IPlayer* human = game.human();
    vosk::qv::ActionBuffer* buffer = vosk::qv::getQVPlayer(human)->getActionBuffer();
    ASSERT_NE(buffer, nullptr);
    game.client->sendRequests();
    ASSERT_TRUE(game.runUntil([&] { return buffer->getLastConsumedIndex() > 0; }, 2.0));
    std::ofstream("bot.con") << "AI.addBot " << human->getName() << " 1 default Personality NoEquipment\n";
    ASSERT_TRUE(vosk::qv::runScript("bot.con"));
    ASSERT_NE(ai::IBotManager::instance, nullptr);
    ASSERT_NE(ai::IBotManager::instance->getBotFromPlayerId(human->getId()), nullptr);
    // What the client had queued before is used up within a few steps.
    game.runUntil([] { return false; }, 0.5);
    int steps = 0, clientActions = 0;
    game.runUntil(
        [&] {
            ++steps;
            clientActions += buffer->getLastConsumedIndex() != 0;
            for (const vosk::qv::ActionBufferEntry& entry : buffer->getActions())
                clientActions += entry.action.tick != 0;
            return false;
        },
        3.0);
    EXPECT_GT(steps, 60);
    EXPECT_EQ(clientActions, 0);
    EXPECT_TRUE(game.client->connected());
}

TEST(BotsInTheGame, TheClientsRadioMessageReachesTheTeamsBotsWithin70Metres) {
    HostedGame game({"0:wait-alive:own", "0:wait:1", "0:radio:own:48"});
    ASSERT_NE(game.server, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return everyoneInPlay(game); }, 60.0));
    // The AI listens for "follow me" from now on; the client's request goes out.
    std::ofstream("listen.con") << "AIRadio.subscribeToMessage RMLocalFollowMe\n";
    ASSERT_TRUE(vosk::qv::runScript("listen.con"));
    ai::AIRadio* radio = ai::AIRadio::m_instance;
    ASSERT_NE(radio, nullptr);
    ASSERT_TRUE(radio->isSubscribed(vosk::qv::menu::RMLocalFollowMe));
    game.client->sendRequests();
    auto heard = [&] {
        for (unsigned int i = 0; i < ai::IBotManager::instance->getBotCount(); ++i)
            if (radio->getMessageStrength(vosk::qv::menu::RMLocalFollowMe, int(i)) > 0.0f) return true;
        return false;
    };
    ASSERT_TRUE(game.runUntil(heard, 5.0));
    const Pos3 sender = game.human()->getVehicle()->getAbsolutePosition();
    int near = 0, far = 0;
    for (unsigned int i = 0; i < ai::IBotManager::instance->getBotCount(); ++i) {
        ai::Bot* bot = ai::IBotManager::instance->getBot(i);
        Pos3 at;
        ASSERT_TRUE(whereIs(bot, at));
        const bool hears = bot->getSide() == 1 && distance(at, sender) <= 70.0f;
        (hears ? near : far) += 1;
        EXPECT_EQ(radio->getMessageStrength(vosk::qv::menu::RMLocalFollowMe, int(bot->getBotId())) > 0.0f, hears)
            << "bot " << bot->getBotId() << " of side " << bot->getSide() << " " << distance(at, sender) << " m away";
        EXPECT_EQ(radio->getMessageStrength(vosk::qv::menu::RMRoger, int(bot->getBotId())), 0.0f);
    }
    EXPECT_GT(near, 0);
    EXPECT_GT(far, 0);
}

TEST(BotsInTheGame, TheClientsShotsAreFireNearTheEnemyBotsOnTheLine) {
    HostedGame game({});
    ASSERT_NE(game.server, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return everyoneInPlay(game); }, 60.0));
    vosk::zarn::world::IPlayer* human = game.human();
    ASSERT_NE(human, nullptr);
    // An enemy bot to aim at.
    ai::Bot* target = nullptr;
    for (unsigned int i = 0; i < ai::IBotManager::instance->getBotCount() && target == nullptr; ++i)
        if (ai::IBotManager::instance->getBot(i)->getSide() == 2) target = ai::IBotManager::instance->getBot(i);
    ASSERT_NE(target, nullptr);
    Pos3 impact;
    ASSERT_TRUE(whereIs(target, impact));
    const Pos3 muzzle = human->getVehicle()->getAbsolutePosition();
    for (unsigned int i = 0; i < ai::IBotManager::instance->getBotCount(); ++i) {
        for (auto& [fire, handle] : ai::IBotManager::instance->getBot(i)->getIncommingFire()) delete fire;
        ai::IBotManager::instance->getBot(i)->getIncommingFire().clear();
    }

    // The client's rifle bullet, as its firearm launches it, lands just short of the enemy.
    const auto* bulletTemplate =
        vosk::zarn::world::objectTemplateManager->getTemplate("RifleBullet", vosk::zarn::world::CID_ProjectileTemplate);
    ASSERT_NE(bulletTemplate, nullptr);
    auto* bullet = static_cast<vosk::zarn::world::Projectile*>(bulletTemplate->createObject());
    ASSERT_NE(bullet, nullptr);
    bullet->setPlayerId(human->getId());
    bullet->setTeam(1);
    bullet->setAbsolutePosition(muzzle);
    ASSERT_NE(ai::IAICollisionHandler::instance, nullptr);
    ai::IAICollisionHandler::instance->handleProjectileFire(bullet);
    bullet->setAbsolutePosition(impact);
    ai::IAICollisionHandler::instance->handleCollision(bullet, nullptr, Vec3(impact));

    int told = 0;
    for (unsigned int i = 0; i < ai::IBotManager::instance->getBotCount(); ++i) {
        ai::Bot* bot = ai::IBotManager::instance->getBot(i);
        Pos3 at;
        ASSERT_TRUE(whereIs(bot, at));
        const bool nearLine = ai::AICollisionHandler::objFireLineDist(at, muzzle, impact) < 10.0f;
        const bool nearShooter = distance(at, muzzle) < 50.0f;
        const size_t expected = bot->getSide() == 2 ? size_t(nearLine) + size_t(nearShooter) : 0;
        ASSERT_EQ(bot->getIncommingFire().size(), expected)
            << "bot " << bot->getBotId() << " of side " << bot->getSide();
        for (const auto& [fire, handle] : bot->getIncommingFire()) {
            EXPECT_FALSE(fire->getHit());
            EXPECT_EQ(handle, 0xFFFFFFFFu);
            EXPECT_EQ(fire->getOrigin().x, muzzle.x);
        }
        told += int(expected);
    }
    EXPECT_GT(told, 0);

    // A bot's tracked projectile destroyed in flight: the AI frames that follow let go of it.
    auto* main = dynamic_cast<ai::AIMain*>(ai::IAIMain::instance);
    ASSERT_NE(main, nullptr);
    ai::AICollisionHandler* handler = main->getCollisionHandler();
    handler->addBotProjectile(int(target->getBotId()), bullet, Vec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(handler->isBotProjectileActive(int(target->getBotId())));
    bullet->immediateDestroy();
    game.runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(handler->isBotProjectileActive(int(target->getBotId())));
}

}  // namespace
