// The round settings the clients are told of: the time limit, the nose camera and the external
// views. Every change sends the database-sent clients the game rules as they now stand.
#include "REZudizUruruz/GameServer.h"

namespace vosk::qv {

void GameServer::setTimeLimit(uint32_t seconds) {
    m_timeLimit = seconds;
    sendGameRules();
}

void GameServer::setAllowNoseCam(bool on) {
    mAllowNoseCam = on;
    sendGameRules();
}

void GameServer::setExternalViews(bool on) {
    mExternalViews = on;
    sendGameRules();
}

}  // namespace vosk::qv
