// The menu's chat said through the running game. The menu's library lies below the game
// server's, which writes into it; these operations of the menu need the game's server and client,
// and so are built with the game layer.
#include <string>

#include "Engine/Core/Locale.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {

QVPlayer* localPlayer() {
    return zarn::world::playerManager != nullptr ? getQVPlayer(zarn::world::playerManager->getLocalHumanPlayer())
                                                 : nullptr;
}

}  // namespace

void QvMenu::sayAll(const std::string& text) {
    if (mShowLoadingText) return;
    mChatLine = text;
    mChatBox = text;
    sayAll();
}

void QvMenu::sayTeam(const std::string& text) {
    if (mShowLoadingText) return;
    mChatLine = text;
    mChatBox = text;
    sayTeam();
}

namespace {

// The menu functions "SayAll" and "SayTeam" reach the two operations through the menu.
const bool sChatSayerGiven = (
    QvMenu::chatSayer = [](QvMenu& menu, bool team) { return team ? menu.sayTeam() : menu.sayAll(); }, true);

}  // namespace

bool QvMenu::sayAll() {
    if (mShowLoadingText) return true;
    convertToString(mChatBox, mChatLine);
    QVPlayer* local = localPlayer();
    if (mChatLine.empty() || game == nullptr) return true;
    if (IGameClient* client = runningGameClient()) {
        std::string line = mChatLine;
        client->sayAll(line);
        if (local != nullptr && !isInIgnoreList(local->getId()))
            outputChatMessage(stringToWideString(local->getName() + ": " + mChatLine), nullptr, local->getTeam());
    } else if (IGameServer* server = runningGameServer()) {
        server->say(local != nullptr ? local->getId() : -1, mChatLine, false, false);
    }
    return true;
}

bool QvMenu::sayTeam() {
    if (mShowLoadingText) return true;
    convertToString(mChatBox, mChatLine);
    const std::u16string axis = u" [" + zarn::locale.getWideLocale("TEAM_CHAT_AXIS") + u"]: ";
    const std::u16string allied = u" [" + zarn::locale.getWideLocale("TEAM_CHAT_ALLIES") + u"]: ";
    QVPlayer* local = localPlayer();
    if (mChatLine.empty() || game == nullptr) return true;
    if (IGameClient* client = runningGameClient()) {
        std::string line = mChatLine;
        client->sayTeam(line);
        if (local != nullptr && !isInIgnoreList(local->getId())) {
            // A player of no side has no tag: his line is his name and the text, as said to all.
            const int team = local->getTeam();
            const std::u16string tag = team == 1 ? axis : team == 2 ? allied : u": ";
            outputChatMessage(stringToWideString(local->getName()) + tag + stringToWideString(mChatLine), nullptr,
                              team);
        }
    } else if (IGameServer* server = runningGameServer()) {
        if (local != nullptr) server->say(local->getId(), mChatLine, true, false);
    }
    return true;
}

}  // namespace vosk::qv
