#pragma once
// The game's player record as the player manager sees it, for tests: the real record with its
// score-board values set directly, the updates it is given recorded, and its class for the class
// manager. Unlike the record's own kind it also answers as console-saveable, so that the player
// manager's save writes its script.
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace player_manager_test {

using namespace vosk::zarn;

constexpr uint32_t kRecordClass = 50154;

class Record : public vosk::qv::QVPlayerRecord {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Record>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(const_cast<Record*>(this));
        return QVPlayer::queryInterface(iid);
    }
    void handleUpdate(float time, unsigned value) override { updates.push_back(getName() + std::to_string(value)); }

    // Any team, 0 and below included, without the record's check.
    Record& set(int team, int score = 0, int kills = 0, int deaths = 0, double connected = 0) {
        m_team = team, m_score = score, m_kills = kills, m_deaths = deaths, m_timeConnected = connected;
        return *this;
    }
    static inline std::vector<std::string> updates;
};

class ModuleClasses : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kRecordClass, "vosk.qv.QVPlayer", &Record::create});
    }
};

}  // namespace player_manager_test
