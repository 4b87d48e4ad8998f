// The team-kill verdicts of the networked interface: the server's local human player judges the
// last team kill against him.
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/RuleHelpers.h"

namespace vosk::qv {

void GameServer::TKForgive() {
    if (QVPlayer* local = rules::localHuman()) TKForgive(local->getId());
}

void GameServer::TKPunish() {
    if (QVPlayer* local = rules::localHuman()) TKPunish(local->getId());
}

}  // namespace vosk::qv
