#pragma once
// What every rules test plays in: a player manager holding the players the test adds, a score
// manager, and the test's server as the global game with the host that serves it. At the end the
// players are removed, the managers released and the globals given back as they were.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Engine/WorldObject/PlayerManager.h"
#include "QVScoreSystem/ScoreManager.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace korrin_test {

template <class Player>
class RulesFixture : public ::testing::Test {
protected:
    // From SetUp, before anything plays: the managers, the game and the host (null: left as it is).
    void useRulesGlobals(vosk::qv::IGame& game, vosk::qv::IGameServerHost* host) {
        players = new vosk::zarn::world::PlayerManager();
        vosk::zarn::world::playerManager = players;
        scores = static_cast<vosk::zarn::world::IScoreManager*>(
            vosk::zarn::world::ScoreManager::create(vosk::zarn::world::IID_IScoreManager, nullptr));
        vosk::zarn::world::scoreManager = scores;
        mPreviousGame = vosk::qv::game;
        mPreviousHost = vosk::qv::gameServerHost;
        vosk::qv::game = &game;
        if (host != nullptr) vosk::qv::gameServerHost = host;
    }
    void TearDown() override {
        if (players == nullptr) return;  // SetUp stopped before the managers
        for (auto& p : mPlayers) players->removePlayer(p.get());
        mPlayers.clear();
        vosk::zarn::world::playerManager = nullptr;
        players->release();
        vosk::zarn::world::scoreManager = nullptr;
        scores->release();
        vosk::qv::gameServerHost = mPreviousHost;
        vosk::qv::game = mPreviousGame;
    }
    // A player made of the arguments, in the player manager until the end of the test.
    template <class... Args>
    Player* add(Args&&... args) {
        mPlayers.push_back(std::make_unique<Player>(std::forward<Args>(args)...));
        players->addPlayer(mPlayers.back().get());
        return mPlayers.back().get();
    }

    vosk::zarn::world::PlayerManager* players = nullptr;
    vosk::zarn::world::IScoreManager* scores = nullptr;

private:
    vosk::qv::IGame* mPreviousGame = nullptr;
    vosk::qv::IGameServerHost* mPreviousHost = nullptr;
    std::vector<std::unique_ptr<Player>> mPlayers;
};

}  // namespace korrin_test
