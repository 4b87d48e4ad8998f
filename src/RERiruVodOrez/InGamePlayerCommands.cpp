// The in-game player commands of Game (end-user access): what a player may do and switch for
// himself during a game.
#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList inGamePlayerCommands;

namespace {

using zarn::ConsoleProperty;

zarn::SetConsoleClassDefaults sInGamePlayerDefaults("Game", zarn::c_endUserAccess);

// The players and the map list, one line each.
zarn::ConsoleMethod<std::string()> sListPlayers(inGamePlayerCommands, "listPlayers",
                                                [] { return game->listPlayers(); }, kGameTest);
zarn::ConsoleMethod<std::string()> sListMaps(inGamePlayerCommands, "listMaps", [] { return game->listMaps(); },
                                             kGameTest);

ConsoleProperty<bool> sDebugCallbackDisabled(
    inGamePlayerCommands, "debugCallbackDisabled", [] { return setup->mDebugCallbackDisabled; },
    [](bool v) {
        if (v) zarn::streamDebug() << "*** TURNING OFF DEBUG OUTPUT ***";
        setup->mDebugCallbackDisabled = v;
    },
    kSetupTest);

}  // namespace

}  // namespace vosk::qv
