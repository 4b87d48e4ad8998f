// The running game as the in-game map's spawn choice sees it.
#include "QvMenu/MapGame.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/QVPlayer.h"

namespace vosk::qv {

namespace {

class MapGameView final : public menu::MapGame {
public:
    void setKit(zarn::world::IPlayer* player, int kit) override {
        if (QVPlayer* record = getQVPlayer(player)) record->setKit(kit);
    }
    void setSpawnGroup(zarn::world::IPlayer* player, int group) override {
        QVPlayer* record = getQVPlayer(player);
        if (record != nullptr && game != nullptr) game->setSpawnGroup(record, group);
    }
};

MapGameView sMapGameView;

}  // namespace

void installMapGame() { menu::mapGame = &sMapGameView; }

}  // namespace vosk::qv
