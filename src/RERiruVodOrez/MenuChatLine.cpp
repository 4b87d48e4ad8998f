// The menu's chat line said through the running game. The menu's library lies below the game
// server's, which writes into it; this operation of the menu needs the game's server and client
// and so is built with the game layer.
#include <string>

#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/GameBindings.h"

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
        if (local != nullptr && !isInIgnoreList(local->getId()))
            outputChatMessage(stringToWideString(local->getName() + ": " + mChatLine));
    } else if (IGameServer* server = runningGameServer()) {
        server->say(local != nullptr ? local->getId() : -1, mChatLine, false, false);
    }
}

}  // namespace vosk::qv
