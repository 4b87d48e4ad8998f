/*
 * Adds the game server's id, name and factory function to the caller's class list.
 */
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/QVModule.h"

namespace vosk::qv {

void Module::getClassList(std::vector<zarn::ClassRegInfo>& classes) {
    classes.push_back({CID_GameServer, "vosk.qv.GameServer", &GameServer::create});
}

}  // namespace vosk::qv
