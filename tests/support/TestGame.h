#pragma once
// The game base made concrete for tests: the operations that only the real games implement answer
// neutrally (no explosion damage, no renaming, no team change).
#include <string>

#include "RERiruVodOrez/Base/Game.h"
#include "REZudizUruruz/RecordGame.h"

namespace korrin_test {

class TestGame : public vosk::qv::RecordGame<vosk::qv::Game> {
public:
    void handleExplosion(vosk::zarn::Pos3, float, int, float, int, vosk::zarn::world::IArmor*, int, int, float,
                         vosk::zarn::world::IObject*, float, bool, bool) override {}
    bool changePlayerName(const std::string&) override { return false; }
    void setTeam(vosk::qv::QVPlayer*, int) override {}
};

}  // namespace korrin_test
