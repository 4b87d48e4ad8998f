#pragma once
// The game base made concrete for the menu's tests, which link no game server: no records, no
// spawning, no explosions, no interfaces beyond the game's own state.
#include <string>

#include "RERiruVodOrez/Base/Game.h"

namespace korrin_test {

class MenuGame : public vosk::qv::Game {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    vosk::qv::QVPlayer* getPlayer(int) override { return nullptr; }
    void setSpawnGroup(vosk::qv::QVPlayer*, int) override {}
    bool spawnTemplateName(int, const std::string&) override { return false; }
    void handleExplosion(vosk::zarn::Pos3, float, int, float, int, vosk::zarn::world::IArmor*, int, int, float,
                         vosk::zarn::world::IObject*, float, bool, bool) override {}
    bool changePlayerName(const std::string&) override { return false; }
    void setTeam(vosk::qv::QVPlayer*, int) override {}
    std::string getGameLevelPath() const override { return std::string(); }
};

}  // namespace korrin_test
