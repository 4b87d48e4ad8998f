// The registration table of the game layer's commands and the activity tests the groups share.
#include "RERiruVodOrez/GameBindings.h"

#include "Engine/WorldObject/IPlayerManager.h"

#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/QVModule.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "RERiruVodOrez/Setup.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv {

bool setupExists() { return setup != nullptr; }
bool gameExists() { return game != nullptr; }
IGameServer* runningGameServer() {
    return game ? static_cast<IGameServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
}
bool gameServerExists() { return runningGameServer() != nullptr; }

const BindingList& gameLayerCommands() {
    static const BindingList all = [] {
        // The registration table. Groups whose commands are not built yet have no line.
        const BindingList* const table[] = {
            // Block 1: Debug, access 1. Block 2: Debug, access 2. Block 3: PlayerStats.
            // Block 4: Game, access 1.
            &inGamePlayerCommands,
            // Block 5: Chat.
            // Block 6: Game, access 4.
            &viewDistanceCommand,
            // Block 7: Game, access 2: display and HUD settings, server-browser filters, ...
            &levelCheckCommands,
            &hostingCommands,
            &gameModeCommands,
            // ... client networking, ...
            &serverSettingsCommands,
            &serverStartCommands,
            &levelControlCommands,
            &packetDropRatioCommand,  // client networking, until its group has a list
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
        };
        BindingList list;
        for (const BindingList* group : table) list.insert(list.end(), group->begin(), group->end());
        return list;
    }();
    return all;
}

void registerGameLayerCommands() {
    static const bool registered = zarn::mainConsoleObjects.registerConsoleObjects(gameLayerCommands());
    (void)registered;
}

bool Module::init() {
    registerGameLayerCommands();
    if (zarn::world::playerManager) zarn::world::playerManager->registerPlayerClass(zarn::world::CID_QVPlayer, "QVPlayer");
    return true;
}

bool Module::close() {
    zarn::mainConsoleObjects.unregisterConsoleObjects(gameLayerCommands());
    return true;
}

}  // namespace vosk::qv
