#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/GameClient.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/Program/QVModule.h"

namespace vosk::qv {

// The client game and the player record join the list with their classes.
void Module::getClassList(std::vector<zarn::ClassRegInfo>& classes) {
    classes.push_back({CID_GameServer, "vosk.qv.gameServer", &GameServer::create});
    classes.push_back({CID_GameClient, "vosk.qv.gameClient", &GameClient::create});
    classes.push_back({zarn::world::CID_QVPlayer, "vosk.qv.QVPlayer", &QVPlayer::create});
}

}  // namespace vosk::qv
