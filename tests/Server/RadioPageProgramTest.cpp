// The radio page on the running server: with no local player (the dedicated server) a message
// ends after its bookkeeping; a hosting game's own player sends through the game server, which
// relays it to that player's team as the player's message; a medic's client marks a teammate's
// call for a medic through the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/ClientReport.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TextPattern.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "tools/playharness/PlayServer.h"

namespace {

// The players of the server that are alive.
std::vector<vosk::zarn::world::IPlayer*> livingPlayers() {
    std::vector<vosk::zarn::world::IPlayer*> living;
    auto* host = vosk::zarn::world::GameObjectHost::get();
    if (vosk::zarn::world::playerManager == nullptr || host == nullptr) return living;
    for (vosk::zarn::world::IPlayer* p : vosk::zarn::world::playerManager->getPlayers())
        if (host->getIsAlive(p)) living.push_back(p);
    return living;
}

}  // namespace

TEST(RadioPageProgram, AHostsOwnPlayerSendsThroughTheGameServerAndTheDedicatedServerSendsNothing) {
    korrin_test::PlayServer server([](const std::filesystem::path& dir) { korrin::test::quickRounds(dir); });
    ASSERT_TRUE(server.started()) << server.out() << server.err();
    korrin_test::PlayClients& clients =
        server.join(std::string("--levelcheck ") + korrin_test::kTinyLevelCheck +
                    " --name Host --clients 2 --teams 1,1 --seconds 40 --send 0:spawn:1:0 --send 1:spawn:1:0");
    ASSERT_TRUE(clients.started()) << clients.error();
    ASSERT_TRUE(server.runUntil([] { return livingPlayers().size() == 2; }, 30.0)) << server.out();

    vosk::qv::menu::Radio* radio = vosk::qv::menu::hudManager->getRadio();
    ASSERT_EQ(vosk::zarn::world::playerManager->getLocalHumanPlayer(), nullptr);
    radio->sendRadioMessage(16);
    EXPECT_EQ(radio->getRecentMessageCount(), 1);

    vosk::zarn::world::IPlayer* sender = livingPlayers()[0];
    vosk::zarn::world::playerManager->setLocalHumanPlayer(sender);
    radio->sendRadioMessage(17);

    // The teammate, a medic, hears the sender's call for a medic: the game marks the sender's record.
    vosk::zarn::world::IPlayer* medic = livingPlayers()[1];
    vosk::zarn::world::playerManager->setLocalHumanPlayer(medic);
    vosk::qv::menu::hudManager->getSpawnInterface()->setSelectedKit(3);
    radio->initControlPointCoordinates();
    ASSERT_FALSE(vosk::qv::getQVPlayer(sender)->getCallForMedic());
    radio->outputLocalMessage(sender, 40);
    EXPECT_TRUE(vosk::qv::getQVPlayer(sender)->getCallForMedic());
    vosk::zarn::world::playerManager->setLocalHumanPlayer(static_cast<vosk::zarn::world::IPlayer*>(nullptr));
    server.run(1.0);

    const std::vector<korrin_test::ClientLine> lines = korrin_test::clientLines(clients.stop());
    ASSERT_EQ(lines.size(), 2u);
    const std::string relayed = std::to_string(sender->getId()) + ":17:b";
    int heard = 0;
    for (const korrin_test::ClientLine& c : lines) {
        const std::string radioField = c.field("radio");
        EXPECT_TRUE(radioField.empty() || radioField == relayed) << c.text;
        heard += radioField == relayed ? 1 : 0;
    }
    EXPECT_EQ(heard, 1) << "the sender's teammate, not the sender";
}
