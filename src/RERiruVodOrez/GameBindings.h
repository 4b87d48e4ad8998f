#pragma once
// The game layer's script commands. Each file of commands fills one list per registration block
// it contributes to; the game module registers them as one list, in the order of the registration
// table in GameBindings.cpp: blocks 1 to 12 (Debug, PlayerStats, Game, Chat, Admin, Console,
// Sound, Player), and within a block the command groups in their order. A new command goes into
// its group's list at its place; a new group gets its list and its line in the table.
#include <list>

#include "engine/console/ConsoleBinding.h"

namespace vosk::qv {

class IGameServer;

using BindingList = std::list<zarn::ConsoleObject*>;

// ---- The lists, by block ----
// Block 4, Game with end-user access: the in-game player commands.
extern BindingList inGamePlayerCommands;
// Block 6, Game with access 4: the view distance.
extern BindingList viewDistanceCommand;
// Block 7, Game with full access.
extern BindingList levelCheckCommands;      // the level check, first of the game's settings
extern BindingList hostingCommands;         // joining, hosting, campaign, levels, mods, custom games
extern BindingList gameModeCommands;        // game mode, menus and client settings
extern BindingList serverSettingsCommands;  // the server settings record
extern BindingList serverStartCommands;     // players, spawning, objects and server start
extern BindingList levelControlCommands;    // tickets, spawn waves, victory, level control
extern BindingList gameRoundRuleCommands;   // the round rules, under Game
// Client networking (block 7): packetDropRatio only, until its group has a list of its own.
extern BindingList packetDropRatioCommand;
// Block 8, Admin with end-user access.
extern BindingList adminCommands;           // team-kill rules, remote console, remote admin
extern BindingList kickBanCommands;         // votes, kicking, banning and map change
extern BindingList adminRoundRuleCommands;  // the round rules, under Admin
// Blocks 9, 10 and 11: Console with full access, Console with end-user access, Sound.
extern BindingList consoleFullCommands;
extern BindingList consoleEndUserCommands;
extern BindingList soundCommands;

// Every command of the game layer in registration order.
const BindingList& gameLayerCommands();
// Hands gameLayerCommands to the command registry, once per process; the game module's init calls
// it.
void registerGameLayerCommands();

// ---- Activity tests shared by the groups ----
// The Setup object exists.
bool setupExists();
// The game exists.
bool gameExists();
// The game is a game server: its game-server interface, or null.
IGameServer* runningGameServer();
bool gameServerExists();

inline constexpr zarn::ConsoleBindingOptions kSetupTest{.active = &setupExists};
inline constexpr zarn::ConsoleBindingOptions kGameTest{.active = &gameExists};
inline constexpr zarn::ConsoleBindingOptions kGameServerTest{.active = &gameServerExists};

}  // namespace vosk::qv
