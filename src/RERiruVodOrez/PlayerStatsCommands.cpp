// The PlayerStats commands: the lines of a player statistics file, read back into the menu's
// statistics record. The record belongs to the client program's menu, so on this program the
// commands are registered and never active.
#include <string>

#include "RERiruVodOrez/GameBindings.h"

namespace vosk::qv {

BindingList playerStatsCommands;

namespace {

using zarn::ConsoleMethod;

void ignoreCount(int) {}
void ignoreTemplateCount(const std::string&, int) {}

#define KORRIN_STATS_COUNT(name) \
    ConsoleMethod<void(int)> s_stats_##name(playerStatsCommands, #name, &ignoreCount, kClientMenuTest)
#define KORRIN_STATS_TEMPLATE_COUNT(name)                                                                 \
    ConsoleMethod<void(const std::string&, int)> s_stats_##name(playerStatsCommands, #name, &ignoreTemplateCount, \
                                                                kClientMenuTest)

zarn::SetConsoleClassDefaults sPlayerStatsDefaults("PlayerStats", zarn::c_fullAccess);

KORRIN_STATS_COUNT(setDeaths);
KORRIN_STATS_COUNT(setKills);
KORRIN_STATS_COUNT(setCaptures);
KORRIN_STATS_COUNT(setDefences);
KORRIN_STATS_COUNT(setAttacks);
KORRIN_STATS_COUNT(setTKs);
KORRIN_STATS_COUNT(setScore);
KORRIN_STATS_COUNT(setVictoryType);
KORRIN_STATS_COUNT(setWinner);
KORRIN_STATS_TEMPLATE_COUNT(setVehicleDestroyed);
KORRIN_STATS_TEMPLATE_COUNT(setBulletsFired);
KORRIN_STATS_TEMPLATE_COUNT(setBulletsGivingDamage);
KORRIN_STATS_COUNT(setFirstPlace);
KORRIN_STATS_COUNT(setSecondPlace);
KORRIN_STATS_COUNT(setThirdPlace);
KORRIN_STATS_COUNT(setTotDeaths);
KORRIN_STATS_COUNT(setTotKills);
KORRIN_STATS_COUNT(setTotCaptures);
KORRIN_STATS_COUNT(setTotDefences);
KORRIN_STATS_COUNT(setTotAttacks);
KORRIN_STATS_COUNT(setTotTKs);
KORRIN_STATS_COUNT(setTotScore);
KORRIN_STATS_TEMPLATE_COUNT(setTotVehicleDestroyed);
KORRIN_STATS_TEMPLATE_COUNT(setTotBulletsFired);
KORRIN_STATS_TEMPLATE_COUNT(setTotBulletsGivingDamage);

#undef KORRIN_STATS_COUNT
#undef KORRIN_STATS_TEMPLATE_COUNT

}  // namespace

}  // namespace vosk::qv
