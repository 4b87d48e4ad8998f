// The menu's chat line said through the running game, and the server message. The menu's library
// lies below the game server's, which writes into it; these operations of the menu need the
// game's server and client, or the program's mode, and so are built with the game layer.
#include <string>

#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

void QvMenu::sayAll(const std::string& text) {
    if (mShowLoadingText) return;
    mChatLine = text;
    if (mChatLine.empty()) return;
    zarn::world::IPlayer* local =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    if (IGameClient* client = runningGameClient()) {
        std::string line = mChatLine;
        client->sayAll(line);
        if (local != nullptr && !isInIgnoreList(local->getId())) {
            const QVPlayer* record = getQVPlayer(local);
            outputChatMessage(stringToWideString(local->getName() + ": " + mChatLine), nullptr,
                              record != nullptr ? record->getTeam() : 0);
        }
    } else if (IGameServer* server = runningGameServer()) {
        server->say(local != nullptr ? local->getId() : -1, mChatLine, false, false);
    }
}

}  // namespace vosk::qv
