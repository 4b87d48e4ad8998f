// The PlayerStats commands: the lines of a player statistics file, read back into the menu's
// statistics record, one value a line.
#include <string>

#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/GameBindings.h"

namespace vosk::qv {

// Objects at namespace scope in one file are initialised from top to bottom, so the list has to
// stay above the commands that take it in their constructors.
BindingList playerStatsCommands;

namespace {

using zarn::ConsoleMethod;

// The menu is dereferenced without a test here, so a caller needs a running menu; the commands
// below are all declared with kMenuTest.
PlayerStats& stats() { return runningMenu()->getPlayerStats(); }

// The first argument gives both the variable's name and the command's text, the second the field.
// KORRIN_STATS_COUNT(setKills, kills) defines s_stats_setKills, and calling setKills with 12
// stores 12 in kills. The value replaces the old one, so a repeated line does not add up.
#define KORRIN_STATS_COUNT(name, field)      \
    ConsoleMethod<void(int)> s_stats_##name( \
        playerStatsCommands, #name, [](int value) { stats().field = value; }, kMenuTest)
// For counts kept per object template: the command takes a template name and a count, and hands
// both to PlayerStats::addCount with the chosen field.
#define KORRIN_STATS_TEMPLATE_COUNT(name, field)                                                                       \
    ConsoleMethod<void(const std::string&, int)> s_stats_##name(                                                       \
        playerStatsCommands, #name,                                                                                    \
        [](const std::string& templateName, int count) { PlayerStats::addCount(stats().field, templateName, count); }, \
        kMenuTest)

zarn::SetConsoleClassDefaults sPlayerStatsDefaults("PlayerStats", zarn::c_fullAccess);

KORRIN_STATS_COUNT(setDeaths, deaths);
KORRIN_STATS_COUNT(setKills, kills);
KORRIN_STATS_COUNT(setCaptures, captures);
KORRIN_STATS_COUNT(setDefences, defences);
KORRIN_STATS_COUNT(setAttacks, attacks);
// Command and field names may differ, as here. The field can be renamed freely, but a changed
// command name would no longer match the lines of existing statistics files.
KORRIN_STATS_COUNT(setTKs, teamKills);
KORRIN_STATS_COUNT(setScore, score);
KORRIN_STATS_COUNT(setVictoryType, victoryType);
KORRIN_STATS_COUNT(setWinner, winner);
KORRIN_STATS_TEMPLATE_COUNT(setVehicleDestroyed, vehicleDestroyed);
KORRIN_STATS_TEMPLATE_COUNT(setBulletsFired, bulletsFired);
KORRIN_STATS_TEMPLATE_COUNT(setBulletsGivingDamage, bulletsGivingDamage);
KORRIN_STATS_COUNT(setFirstPlace, firstPlace);
KORRIN_STATS_COUNT(setSecondPlace, secondPlace);
KORRIN_STATS_COUNT(setThirdPlace, thirdPlace);
// The totals are fields of their own, set from their own lines: setKills leaves totKills as it
// was, and nothing here sums one into the other.
KORRIN_STATS_COUNT(setTotDeaths, totDeaths);
KORRIN_STATS_COUNT(setTotKills, totKills);
KORRIN_STATS_COUNT(setTotCaptures, totCaptures);
KORRIN_STATS_COUNT(setTotDefences, totDefences);
KORRIN_STATS_COUNT(setTotAttacks, totAttacks);
KORRIN_STATS_COUNT(setTotTKs, totTeamKills);
KORRIN_STATS_COUNT(setTotScore, totScore);
KORRIN_STATS_TEMPLATE_COUNT(setTotVehicleDestroyed, totVehicleDestroyed);
KORRIN_STATS_TEMPLATE_COUNT(setTotBulletsFired, totBulletsFired);
KORRIN_STATS_TEMPLATE_COUNT(setTotBulletsGivingDamage, totBulletsGivingDamage);

#undef KORRIN_STATS_COUNT
#undef KORRIN_STATS_TEMPLATE_COUNT

}  // namespace

}  // namespace vosk::qv
