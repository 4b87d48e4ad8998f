#include "Engine/WorldObject/PlayerModule.h"

#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"

namespace vosk::zarn::world {

void PlayerModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_PlayerManager, "vosk.zarn.world.PlayerManager.Standard", &PlayerManager::create});
    classes.push_back({CID_Player, "vosk.zarn.world.Player.Standard", &Player::create});
}

bool PlayerModule::init() {
    if (playerManager) playerManager->registerPlayerClass(CID_Player, "Player");
    return true;
}

}  // namespace vosk::zarn::world
