// The Game commands of tickets, spawn waves, victory, level control and team names.
#include <string>

#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/IGame.h"
#include "REZudizUruruz/IGameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv {

// Must stay above the bindings: each one is constructed with this list, and the static objects of
// one source file are constructed from top to bottom.
BindingList levelControlCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Dereferences the pointer without a test. Every binding that calls it therefore carries
// kGameServerTest, and a new one must do the same.
IGameServer& server() { return *runningGameServer(); }

// The bindings below name neither a console class nor an access level themselves, so these
// defaults have to be constructed before the first of them.
zarn::SetConsoleClassDefaults sLevelControlDefaults("Game", zarn::c_fullAccess);

// The tickets of a team: its loss per minute (for 16 players) and its count (for 16 players).
ConsoleMethod<void(zarn::U32, float)> sSetTicketLostPerMin(
    levelControlCommands, "setTicketLostPerMin",
    [](zarn::U32 team, float rate) { server().setTicketLostPerMin(unsigned(team), rate); }, kGameServerTest);
// U32 is the console's argument type. The explicit casts unwrap it to the plain unsigned values
// that the server's setter is given.
ConsoleMethod<void(zarn::U32, zarn::U32)> sSetNumberOfTickets(
    levelControlCommands, "setNumberOfTickets",
    [](zarn::U32 team, zarn::U32 count) { server().setNumberOfTickets(unsigned(team), unsigned(count)); },
    kGameServerTest);

ConsoleProperty<bool> sSpawnPlayers(
    levelControlCommands, "spawnPlayers", [] { return server().getSpawnPlayers(); },
    [](bool v) { server().setSpawnPlayers(v); }, kGameServerTest);
// Belongs with materialToGiveDamage at the end of the list, which picks the terrain material that
// counts as outside.
ConsoleProperty<float> sDamageForBeingOutSideWorld(
    levelControlCommands, "damageForBeingOutSideWorld", [] { return server().getDamageForBeingOutSideWorld(); },
    [](float v) { server().setDamageForBeingOutSideWorld(v); }, kGameServerTest);
// Switch and delay are separate server values: setting spawnWaves leaves spawnDelay as it was, and
// the other way round.
ConsoleProperty<bool> sSpawnWaves(
    levelControlCommands, "spawnWaves", [] { return server().getSpawnWaves(); },
    [](bool v) { server().setSpawnWaves(v); }, kGameServerTest);
ConsoleProperty<float> sSpawnDelay(
    levelControlCommands, "spawnDelay", [] { return server().getSpawnDelay(); },
    [](float v) { server().setSpawnDelay(v); }, kGameServerTest);
// A switch shown as a number: any number but 0 turns it on.
ConsoleProperty<float> sDebugDamage(
    levelControlCommands, "debugDamage", [] { return server().getDebugDamage() ? 1.0f : 0.0f; },
    [](float v) { server().setDebugDamage(v != 0.0f); }, kGameServerTest);
ConsoleProperty<bool> sForcePlayerToTeam(
    levelControlCommands, "forcePlayerToTeam", [] { return server().getForcePlayerToTeam(); },
    [](bool v) { server().setForcePlayerToTeam(v); }, kGameServerTest);
ConsoleMethod<void(zarn::U32, zarn::U32)> sSetTeamRatio(
    levelControlCommands, "setTeamRatio",
    [](zarn::U32 first, zarn::U32 second) {
        // The console takes whole numbers, but the server keeps the ratio as floats: 3 and 2
        // arrive as 3.0 and 2.0. The inner cast unwraps U32 first. A float holds every whole
        // number exactly up to 16777216; larger ones may be rounded.
        server().setTeamRatio(static_cast<float>(uint32_t(first)), static_cast<float>(uint32_t(second)));
    },
    kGameServerTest);
ConsoleMethod<void(zarn::U32, zarn::U32)> sSetNumberOfTicketPerPlayer(
    levelControlCommands, "setNumberOfTicketPerPlayer",
    [](zarn::U32 team, zarn::U32 count) { server().setNumberOfTicketPerPlayer(unsigned(team), unsigned(count)); },
    kGameServerTest);
// Has a server setter of its own, apart from setNumberOfTickets, whose count is meant for 16
// players.
ConsoleMethod<void(zarn::U32, zarn::U32)> sSetCurrentNumberOfTickets(
    levelControlCommands, "setCurrentNumberOfTickets",
    [](zarn::U32 team, zarn::U32 count) { server().setCurrentNumberOfTickets(unsigned(team), unsigned(count)); },
    kGameServerTest);
// Clearing is a separate step: the drawDebug switch below does not call it.
ConsoleMethod<void()> sClearDebugLines(
    levelControlCommands, "clearDebugLines", [] { server().clearDebugLines(); }, kGameServerTest);
ConsoleProperty<bool> sDrawDebug(
    levelControlCommands, "drawDebug", [] { return server().getDrawDebug(); }, [](bool v) { server().setDrawDebug(v); },
    kGameServerTest);
// The server's value is wrapped in U8 for reading and unwrapped to uint8_t for writing, so the
// console handles the team as a U8 in both directions.
ConsoleProperty<U8> sAssultTeam(
    levelControlCommands, "assultTeam", [] { return U8(server().getAssultTeam()); },
    [](U8 team) { server().setAssultTeam(static_cast<uint8_t>(team)); }, kGameServerTest);
ConsoleMethod<void(float, float)> sSetMaxNameTagDistance(
    levelControlCommands, "setMaxNameTagDistance",
    [](float nearDistance, float farDistance) { server().setMaxNameTagDistance(nearDistance, farDistance); },
    kGameServerTest);
// A method and not a property, so the console can set the mode here but not read it back. The same
// holds for the two victory values below.
ConsoleMethod<void(bool)> sSetGodMode(
    levelControlCommands, "setGodMode", [](bool on) { server().setGodMode(on); }, kGameServerTest);
ConsoleMethod<void(float)> sSetMinorVictory(
    levelControlCommands, "setMinorVictory", [](float v) { server().setMinorVictory(v); }, kGameServerTest);
ConsoleMethod<void(float)> sSetMajorVictory(
    levelControlCommands, "setMajorVictory", [](float v) { server().setMajorVictory(v); }, kGameServerTest);
// The deltas between two base lines of every ghost: one value for all connections.
ConsoleProperty<UInt> sNumDeltasPerBaseLine(
    levelControlCommands, "numDeltasPerBaseLine", [] { return UInt(GhostManager::getNumDeltasPerBaseLine()); },
    [](UInt n) { GhostManager::setNumDeltasPerBaseLine(static_cast<uint32_t>(n)); });

// The name goes to levelNameAllowed first, together with the full command name, and the level is
// run only if that returns true. Setup is used without a null test because kSetupTest guards the
// command; admin.changeMap is guarded by the game server test instead and so has to test setup
// itself.
ConsoleMethod<void(const std::string&)> sRunLevel(
    levelControlCommands, "runLevel",
    [](const std::string& name) {
        if (setup->levelNameAllowed("game.runLevel", name)) setup->runLevel(name);
    },
    kSetupTest);
// Follows the same check as runLevel, under its own command name, but hands the level to
// setCurrentLevel instead of running it.
ConsoleMethod<void(const std::string&)> sSetCurrentLevel(
    levelControlCommands, "setCurrentLevel",
    [](const std::string& name) {
        if (setup->levelNameAllowed("game.setCurrentLevel", name)) setup->setCurrentLevel(name);
    },
    kSetupTest);
// Reads and writes the field of Setup directly. Setting it only stores the flag; the command
// itself neither exits nor restarts anything.
ConsoleProperty<bool> sExitAtRestart(
    levelControlCommands, "exitAtRestart", [] { return setup->mExitAtRestart; },
    [](bool v) { setup->mExitAtRestart = v; }, kSetupTest);
ConsoleMethod<void()> sRestartServer(
    levelControlCommands, "restartServer", [] { setup->restartServer(); }, kSetupTest);
// Only stores the number; no level is started or changed here. The field is an int, so numbers up
// to 2147483647 keep their value.
ConsoleMethod<void(zarn::U32)> sSetMissionNr(
    levelControlCommands, "setMissionNr", [](zarn::U32 n) { setup->mMissionNumber = static_cast<int>(uint32_t(n)); },
    kSetupTest);

// The name lists bots take their names from, per team.
ConsoleMethod<void(zarn::U32, const std::string&)> sAddFirstNameOnTeam(
    levelControlCommands, "addFirstNameOnTeam",
    [](zarn::U32 team, const std::string& name) { game->addFirstNameOnTeam(uint32_t(team), name); }, kGameTest);
// First and second names go to separate lists of the game, so a team's names are filled by two
// commands, one name per call.
ConsoleMethod<void(zarn::U32, const std::string&)> sAddSecondNameOnTeam(
    levelControlCommands, "addSecondNameOnTeam",
    [](zarn::U32 team, const std::string& name) { game->addSecondNameOnTeam(uint32_t(team), name); }, kGameTest);
ConsoleMethod<std::string(zarn::U32)> sGetRandomNameForTeam(
    levelControlCommands, "getRandomNameForTeam",
    [](zarn::U32 team) { return game->getRandomNameForTeam(uint32_t(team)); }, kGameTest);
// The name commands and this switch act on game itself and not on the server interface, which is
// why they carry kGameTest.
ConsoleProperty<bool> sRandomNames(
    levelControlCommands, "randomNames", [] { return game->getRandomNames(); }, [](bool v) { game->setRandomNames(v); },
    kGameTest);
// Back to the server interface: although it stands among the name commands, it needs
// kGameServerTest, since kGameTest would not cover the call of server().
ConsoleProperty<bool> sAutoSpawnBots(
    levelControlCommands, "autoSpawnBots", [] { return server().getAutoSpawnBots(); },
    [](bool v) { server().setAutoSpawnBots(v); }, kGameServerTest);
// The terrain material that counts as outside the world.
ConsoleProperty<U8> sMaterialToGiveDamage(
    levelControlCommands, "materialToGiveDamage", [] { return U8(server().getMaterialToGiveDamage()); },
    [](U8 material) { server().setMaterialToGiveDamage(static_cast<uint8_t>(material)); }, kGameServerTest);

}  // namespace

}  // namespace vosk::qv
