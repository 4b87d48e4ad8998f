#pragma once
// The game's player record as the player manager sees it, for tests: an engine player with
// score-board values, a remote and a bot flag, and its class for the class manager.
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObject/Player.h"
#include "RERiruVodOrez/QVPlayer.h"

namespace player_manager_test {

using namespace vosk::zarn;

constexpr uint32_t kRecordClass = 50154;

class Record : public world::Player, public vosk::qv::QVPlayer {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Record>(iid, outer); }
    int32_t addRef() override { return world::Player::addRef(); }
    int32_t release() override { return world::Player::release(); }
    IBase* queryInterface(uint32_t iid) const override { return world::Player::queryInterface(iid); }
    uint32_t getClassID() const override { return kRecordClass; }
    int getId() override { return world::Player::getId(); }
    int getId() const override { return const_cast<Record*>(this)->world::Player::getId(); }
    bool getIsRemote() override { return mRemote; }
    bool getIsAIPlayer() override { return mAi; }
    void handleUpdate(float time, unsigned value) override { updates.push_back(getName() + std::to_string(value)); }

    Record& set(int team, int score = 0, int kills = 0, int deaths = 0, double connected = 0) {
        mTeam = team, mScore = score, mKills = kills, mDeaths = deaths, mTimeConnected = connected;
        return *this;
    }
    bool mRemote = false, mAi = false;
    static inline std::vector<std::string> updates;
};

class ModuleClasses : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kRecordClass, "vosk.qv.QVPlayer", &Record::create});
    }
};

}  // namespace player_manager_test
