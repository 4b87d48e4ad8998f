#pragma once
// The game layer's script commands. Each file of commands fills one list per command group; the
// game module registers them as one list, in the order of the registration table in
// GameBindings.cpp: blocks 1 to 12 (Debug, PlayerStats, Game, Chat, Game, Game, Admin, Console,
// Console, Sound, Player), and within a block the command groups in their order. A new command
// goes into its group's list at its place; a new group gets its list and its line in the table.
#include <list>

#include "engine/console/ConsoleBinding.h"

namespace vosk::qv {

class Game;
class IGameClient;
class IGameNetworked;
class IGameServer;
class QVPlayer;
class QvMenu;

using BindingList = std::list<zarn::ConsoleObject*>;

// ---- The lists, in registration order ----
extern BindingList debugCommands;         // blocks 1 and 2: Debug, end-user then full access
extern BindingList playerStatsCommands;   // block 3: PlayerStats
extern BindingList inGamePlayerCommands;  // block 4: Game with end-user access
extern BindingList chatCommands;          // block 5: Chat
extern BindingList displayCommands;       // block 6 (the view distance, access 4) and the start of
                                          // block 7: display, chat colours, HUD timing, debugging
// Block 7, Game with full access, continued.
extern BindingList serverBrowserCommands;   // the server browser's filters
extern BindingList hostingCommands;         // joining, hosting, campaign, levels, mods, custom games
extern BindingList gameModeCommands;        // game mode, menus and client settings
extern BindingList serverSettingsCommands;  // the server settings record
extern BindingList serverStartCommands;     // players, spawning, objects and server start
extern BindingList levelControlCommands;    // tickets, spawn waves, victory, level control
extern BindingList clientNetworkCommands;   // the network side of the game
extern BindingList gameRoundRuleCommands;   // the round rules, under Game
// Block 8, Admin with end-user access.
extern BindingList adminCommands;           // team-kill rules, remote console, remote admin
extern BindingList kickBanCommands;         // votes, kicking, banning and map change
extern BindingList adminRoundRuleCommands;  // the round rules and the view, under Admin
// Blocks 9 to 12: Console with full access, Console with end-user access, Sound, Player.
extern BindingList consoleFullCommands;
extern BindingList consoleEndUserCommands;
extern BindingList soundCommands;
extern BindingList playerCommands;

// Every command of the game layer in registration order.
const BindingList& gameLayerCommands();
// Hands gameLayerCommands to the command registry, once per process; the game module's init calls
// it.
void registerGameLayerCommands();

// ---- The objects the commands act on, and their activity tests ----
// The Setup object exists.
bool setupExists();
// The game exists and answers the game interface.
bool gameExists();
// The game's server, client and networked interfaces, or null.
IGameServer* runningGameServer();
IGameClient* runningGameClient();
// Gives the radio page the running game's roads for the local player's messages: a game client
// takes the id, a hosting server relays it as the player's message.
void installRadioRoads();
// Points the HUD's view of the game (menu::hudGame) at the running game.
void installHudGame();
// Points the in-game map's view of the game (menu::mapGame) at the running game.
void installMapGame();
// Points the debriefing's and the campaign's view of the game (menu::campaignGame) at it.
void installCampaignGame();
IGameNetworked* runningNetworkedGame();
bool gameServerExists();
bool gameClientExists();
bool networkedGameExists();
// The game's base class, or null.
Game* runningGameBase();
// The network manager exists.
bool networkManagerExists();
// The render view exists.
bool renderViewExists();
// The player manager has an active player that is a game player record; the record, or null.
QVPlayer* activeGamePlayer();
bool activePlayerExists();
// Setup's menu, made when the engine starts and gone when it closes, or null; its map node and its
// chat message list "ChatMessages", both made with it.
QvMenu* runningMenu();
// The same for the commands that run only while it exists (kMenuTest).
QvMenu& activeMenu();
bool menuExists();
bool mapNodeExists();
bool chatMessageListExists();
// The menu's settings that this program does not keep yet, and the client display object of
// Setup, which it never builds: the commands on them are never active.
bool clientMenuExists();
bool clientDisplayExists();

// The switch of Debug.useFrustumGrid (Debug.animationTweakingEnabled's is the game's, IGame.h).
extern bool globalUseGrid;

inline constexpr zarn::ConsoleBindingOptions kSetupTest{.active = &setupExists};
inline constexpr zarn::ConsoleBindingOptions kGameTest{.active = &gameExists};
inline constexpr zarn::ConsoleBindingOptions kGameServerTest{.active = &gameServerExists};
inline constexpr zarn::ConsoleBindingOptions kGameClientTest{.active = &gameClientExists};
inline constexpr zarn::ConsoleBindingOptions kNetworkedGameTest{.active = &networkedGameExists};
inline constexpr zarn::ConsoleBindingOptions kNetworkManagerTest{.active = &networkManagerExists};
inline constexpr zarn::ConsoleBindingOptions kRenderViewTest{.active = &renderViewExists};
inline constexpr zarn::ConsoleBindingOptions kActivePlayerTest{.active = &activePlayerExists};
inline constexpr zarn::ConsoleBindingOptions kMenuTest{.active = &menuExists};
inline constexpr zarn::ConsoleBindingOptions kMapNodeTest{.active = &mapNodeExists};
inline constexpr zarn::ConsoleBindingOptions kChatMessageListTest{.active = &chatMessageListExists};
inline constexpr zarn::ConsoleBindingOptions kClientMenuTest{.active = &clientMenuExists};
inline constexpr zarn::ConsoleBindingOptions kClientDisplayTest{.active = &clientDisplayExists};

}  // namespace vosk::qv
