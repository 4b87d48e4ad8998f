// The registration table of the game layer's commands and the activity tests the groups share.
#include "RERiruVodOrez/Program/GameBindings.h"

#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/IPlayerManager.h"

#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/QVModule.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv {

bool setupExists() { return setup != nullptr; }
// A game object alone is not enough: it must also answer for the game interface.
bool gameExists() { return game != nullptr && game->queryInterface(IID_IGame) != nullptr; }
// The id asked for and the type of the cast must name the same interface, because static_cast
// checks nothing at run time. The same holds for the two lookups that follow.
IGameServer* runningGameServer() {
    return game ? static_cast<IGameServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
}
IGameClient* runningGameClient() {
    return game ? static_cast<IGameClient*>(game->queryInterface(IID_IGameClient)) : nullptr;
}
IGameNetworked* runningNetworkedGame() {
    return game ? static_cast<IGameNetworked*>(game->queryInterface(IID_IGameNetworked)) : nullptr;
}
void installRadioRoads() {
    installHudGame();
    installMapGame();
    installCampaignGame();
    // Looks the game up on each call instead of capturing it, so the function stays usable when a
    // game starts, ends or is replaced. False tells the radio page that no client took the
    // message.
    menu::radioRoads.client = [](int id, bool radio) {
        IGameClient* client = runningGameClient();
        if (client == nullptr) return false;
        if (radio)
            client->radioMessage(id);
        else
            client->localMessage(id);
        return true;
    };
    // The server takes the radio flag as an argument, where the client has a separate method for
    // each kind.
    menu::radioRoads.server = [](int playerId, int id, bool radio) {
        IGameServer* server = runningGameServer();
        if (server == nullptr) return false;
        server->radioMessage(playerId, id, radio);
        return true;
    };
}
// Yields null both when there is no game and when the game is not derived from Game.
Game* runningGameBase() { return dynamic_cast<Game*>(game.get()); }
bool gameServerExists() { return runningGameServer() != nullptr; }
bool gameClientExists() { return runningGameClient() != nullptr; }
bool networkedGameExists() { return runningNetworkedGame() != nullptr; }
bool networkManagerExists() { return zarn::io::networkManager != nullptr; }
bool renderViewExists() { return zarn::rend::renderView != nullptr; }
// Null has three causes here: no player manager, no active player, or a player for which
// getQVPlayer finds no record.
QVPlayer* activeGamePlayer() {
    if (zarn::world::playerManager == nullptr) return nullptr;
    zarn::world::IPlayer* player = zarn::world::playerManager->getActivePlayer();
    return player != nullptr ? getQVPlayer(player) : nullptr;
}
bool activePlayerExists() { return activeGamePlayer() != nullptr; }
QvMenu* runningMenu() { return setup != nullptr ? setup->mMenu.get() : nullptr; }
// Dereferences without a test, so it may be called only while menuExists is true; commands bound
// with kMenuTest have that as their activity test.
QvMenu& activeMenu() { return *runningMenu(); }
bool menuExists() { return runningMenu() != nullptr; }
// menuExists must come first, as the short circuit keeps a null menu from being dereferenced.
bool mapNodeExists() { return menuExists() && runningMenu()->getMapNode() != nullptr; }
bool chatMessageListExists() { return menuExists() && runningMenu()->getChatMessages() != nullptr; }
bool clientMenuExists() { return false; }
bool clientDisplayExists() { return false; }

const BindingList& gameLayerCommands() {
    // Built on the first call and never rebuilt. The group lists are globals filled during static
    // initialization in other files, so a call from a static initializer could fix an incomplete
    // list for the rest of the run.
    static const BindingList all = [] {
        // The registration table.
        const BindingList* const table[] = {
            // Blocks 1 and 2: Debug, access 1 and 2. Block 3: PlayerStats.
            &debugCommands,
            &playerStatsCommands,
            // Block 4: Game, access 1. Block 5: Chat.
            &inGamePlayerCommands,
            &chatCommands,
            // Block 6: Game, access 4; block 7: Game, access 2.
            &displayCommands,
            &serverBrowserCommands,
            &hostingCommands,
            &gameModeCommands,
            &serverSettingsCommands,
            &serverStartCommands,
            &levelControlCommands,
            &clientNetworkCommands,
            &gameRoundRuleCommands,
            // Block 8: Admin, access 1.
            &adminCommands,
            &kickBanCommands,
            &adminRoundRuleCommands,
            // Block 9: Console, access 2. Block 10: Console, access 1. Block 11: Sound.
            &consoleFullCommands,
            &consoleEndUserCommands,
            &soundCommands,
            // Block 12: Player.
            &playerCommands,
        };
        BindingList list;
        // Copies pointers, not command objects, so the objects must outlive this list. Groups of 2
        // and 3 commands give 5 entries, in table order.
        for (const BindingList* group : table) list.insert(list.end(), group->begin(), group->end());
        return list;
    }();
    return all;
}

void registerGameLayerCommands() {
    // The static makes the registration run on the first call only; later calls skip it.
    static const bool registered = zarn::mainConsoleObjects.registerConsoleObjects(gameLayerCommands());
    (void)registered;
}

bool Module::init() {
    registerGameLayerCommands();
    // Without a player manager the player class is not registered, yet init still succeeds, so the
    // manager has to exist beforehand for the class to be known.
    if (zarn::world::playerManager)
        zarn::world::playerManager->registerPlayerClass(zarn::world::CID_QVPlayer, "QVPlayer");
    return true;
}

bool Module::close() {
    // gameLayerCommands returns the same stored list each time, so exactly the pointers that were
    // registered are withdrawn.
    zarn::mainConsoleObjects.unregisterConsoleObjects(gameLayerCommands());
    return true;
}

}  // namespace vosk::qv
