// The Player commands of the game layer: the record of the player manager's active player.
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

BindingList playerCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

QVPlayer& active() { return *activeGamePlayer(); }

zarn::SetConsoleClassDefaults sPlayerDefaults("Player", zarn::c_fullAccess);

// Setting only changes the flag: the player is neither spawned nor killed.
ConsoleProperty<bool> sIsAlive(
    playerCommands, "isAlive", [] { return active().getIsAlive(); }, [](bool v) { active().setIsAlive(v); },
    kActivePlayerTest);
ConsoleProperty<int> sPlayerTeam(
    playerCommands, "team", [] { return active().getTeam(); }, [](int v) { active().setTeam(v); }, kActivePlayerTest);
ConsoleProperty<int> sSpawnGroup(
    playerCommands, "spawnGroup", [] { return active().getSpawnGroup(); }, [](int v) { active().setSpawnGroup(v); },
    kActivePlayerTest);
ConsoleProperty<int> sKit(
    playerCommands, "kit", [] { return active().getKit(); }, [](int v) { active().setKit(v); }, kActivePlayerTest);
// The hit points of the armor of what the player controls; -1 without one.
ConsoleProperty<float> sVehicleHp(
    playerCommands, "vehicleHp", [] { return active().getVehicleHp(); }, [](float v) { active().setVehicleHp(v); },
    kActivePlayerTest);
ConsoleMethod<void()> sDebugStats(
    playerCommands, "debugStats", [] { active().debugStats(); }, kActivePlayerTest);

}  // namespace

}  // namespace vosk::qv
