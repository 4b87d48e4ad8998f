#pragma once
// The game base's operations that work on whole player records. The records are built into the
// game server's library, above the game base, so the games made with them (the server, the client,
// the tests' games) take these from here.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

template <class GameBase>
class RecordGame : public GameBase {
public:
    QVPlayer* getPlayer(int id) override {
        return zarn::world::playerManager ? getQVPlayer(zarn::world::playerManager->getPlayerFromId(id)) : nullptr;
    }

    void setSpawnGroup(QVPlayer* player, int group) override {
        if (player == nullptr) return;
        if (group > 127)
            zarn::streamWarning() << "Invalid spawngroup for player "
                                  << static_cast<zarn::world::IPlayer*>(player)->getName();
        player->setSpawnGroup(group);
    }

    bool spawnTemplateName(int id, const std::string& templateName) override {
        QVPlayer* player = getPlayer(id);
        if (player == nullptr) return false;
        player->setSpawnTemplateName(templateName);
        return true;
    }
};

}  // namespace vosk::qv
