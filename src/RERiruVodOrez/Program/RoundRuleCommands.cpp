// The round-rule commands: each exists under Game (full access, in block 7) and under Admin
// (end-user access, in block 8), with the same operation and activity test. Admin also has the
// tagged player, the bandwidth and view rules, the server message and the render view's near
// plane and field of view.
#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/RendMisc/IRenderView.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "engine/console/ConsoleDouble.h"
#include "engine/console/ConsoleStrictTypes.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::zarn {

// The minimum of players a round restarts at, shown as "U32": a whole number from 0. A negative
// one is taken as 0, with the warning of a value taken; one beyond 32 bits and any other text are
// refused.
enum class PlayerMinimum : uint32_t {};

// Console bindings pick their reading and printing by argument type, so this wrapper gives the
// player minimum rules of its own while plain uint32_t arguments keep theirs. A function bound
// with it has to take PlayerMinimum itself, as setMinNrOfPlayers does.
template <>
struct ConsoleType<PlayerMinimum> {
    static constexpr const char* name = "U32";
    // The type of the second argument picks the reading: first as unsigned, then as signed, which
    // serves only to tell a negative number from text that is no number. So "12" gives 12, "-3"
    // gives 0 with the taken note, and "abc" is refused as not a whole number.
    static void parse(const std::string& text, PlayerMinimum& value) {
        uint32_t count = 0;
        int negative = 0;
        // Set before any reading, so the negative and the refused paths both leave 0 in value and
        // not whatever the caller had there.
        value = PlayerMinimum(0);
        // The unsigned reading has to come first: numbers from 2147483648 to 4294967295 are valid
        // here but do not fit the signed variable of the second test.
        if (readWholeNumber(text, count))
            value = PlayerMinimum(count);
        else if (readWholeNumber(text, negative) && negative < 0)
            noteTakenArg();
        else
            noteRefusedArg(isWholeNumberText(text) ? kNotAnUnsigned32 : kNotAWholeNumber);
    }
    // An enum class has no implicit conversion to a number, so the cast is needed before
    // std::to_string can print the plain digits.
    static std::string format(PlayerMinimum value) { return std::to_string(static_cast<uint32_t>(value)); }
};

// A round's limit (seconds of time, points of score), shown as "float": a number from 0 to
// 4294967295 (0: none), kept as its whole part, read to the last digit (a float holds only 24
// bits of it). A fraction is dropped with the warning of a value taken; a number outside the range
// is refused with a warning naming it, and the limit stays.
enum class RoundLimit : uint32_t {};
// The bounds in this text have to agree with the range test in ConsoleType<RoundLimit>::parse,
// which accepts anything below 4294967296 because the fraction is dropped afterwards.
inline constexpr const char* kNotALimit = "not a limit from 0 to 4294967295";

template <>
struct ConsoleType<RoundLimit> {
    static constexpr const char* name = "float";
    // Reads the text twice, tests the range on the double, then stores the whole part. Thus
    // "90.75" gives exact 90.75, whole 90 and a limit of 90 with the taken note, while "90" gives
    // 90 with no note from the fraction test.
    static void parse(const std::string& text, RoundLimit& value) {
        // The float's reading notes what it takes (no number, text after it) and a word naming
        // no finite number; the double's gives the number itself.
        float rough = 0.0f;
        // Only the notes of this call matter; rough is never used afterwards. Taking the limit
        // from it would lose digits: 16777217 as a float becomes 16777216.
        ConsoleType<float>::parse(text, rough);
        double exact = 0.0;
        // A double has 53 bits of precision, so it holds each whole number up to 4294967295
        // exactly.
        ConsoleType<double>::parse(text, exact);
        // Stands as the result when the range test below returns early, so a refused text never
        // leaves value unset.
        value = RoundLimit(0);
        // Written as a negated "inside the range" so that a NaN, for which both comparisons are
        // false, is refused too. It also keeps the cast below defined, since converting a double
        // outside the range of uint32_t is not. 4294967295.5 still passes and becomes 4294967295;
        // -0.5 is refused, not rounded to 0.
        if (!(exact >= 0.0 && exact < 4294967296.0)) {
            noteRefusedArg(kNotALimit);
            return;
        }
        const double whole = std::floor(exact);
        value = RoundLimit(static_cast<uint32_t>(whole));
        // The two differ only when a fraction was dropped. Comparing the doubles, before any
        // narrowing, keeps the test exact.
        if (whole != exact) noteTakenArg();
    }
    // Prints the stored integer and not a float, so a large limit such as 4294967295 is shown with
    // all its digits.
    static std::string format(RoundLimit value) { return std::to_string(static_cast<uint32_t>(value)); }
};

}  // namespace vosk::zarn

namespace vosk::qv {

// The bindings below are handed these lists in their constructors. Objects at namespace scope in
// one source file are initialized in the order they are defined, so the lists have to stay above
// the bindings.
BindingList gameRoundRuleCommands;
BindingList adminRoundRuleCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Looks the server up on each call, so no reference outlives a change of server. The pointer is
// dereferenced without a test: a running server is a precondition, and each binding whose function
// comes through here carries kGameServerTest.
IGameServer& rules() { return *runningGameServer(); }
using zarn::RoundLimit;

// True asks for the pause message. One console line only records the request in
// Setup::toggleGamePause; the status changes on a later call of that function.
void toggleGamePause() { setup->toggleGamePause(true); }
// Has no matching getter, so it is bound as a method and not as a property: a line can set the
// ratio but not read it back. The same goes for setNrOfRounds and setMinNrOfPlayers.
void setTicketRatio(float ratio) { rules().setTicketRatio(ratio); }
// From here on, most getters and setters are shared: the Game and the Admin binding point to the
// same function, so a change to one of them alters both commands.
bool autoBalanceTeam() { return rules().getAutoBalanceTeam(); }
void setAutoBalanceTeam(bool on) { rules().setAutoBalanceTeam(on); }
float delayBeforeStartingGame() { return rules().getDelayBeforeStartingGame(); }
void setDelayBeforeStartingGame(float seconds) { rules().setDelayBeforeStartingGame(seconds); }
float roundDelayBeforeStartingGame() { return rules().getRoundDelayBeforeStartingGame(); }
void setRoundDelayBeforeStartingGame(float seconds) { rules().setRoundDelayBeforeStartingGame(seconds); }
// The four ratios are separate values on the server. They are passed on as parsed, with no range
// applied in this layer.
float soldierFFRatio() { return rules().getSoldierFFRatio(); }
void setSoldierFFRatio(float ratio) { rules().setSoldierFFRatio(ratio); }
float vehicleFFRatio() { return rules().getVehicleFFRatio(); }
void setVehicleFFRatio(float ratio) { rules().setVehicleFFRatio(ratio); }
float soldierFFRatioOnSplash() { return rules().getSoldierFFRatioOnSplash(); }
void setSoldierFFRatioOnSplash(float ratio) { rules().setSoldierFFRatioOnSplash(ratio); }
float vehicleFFRatioOnSplash() { return rules().getVehicleFFRatioOnSplash(); }
void setVehicleFFRatioOnSplash(float ratio) { rules().setVehicleFFRatioOnSplash(ratio); }
float kickBack() { return rules().getKickBack(); }
void setKickBack(float value) { rules().setKickBack(value); }
float kickBackOnSplash() { return rules().getKickBackOnSplash(); }
void setKickBackOnSplash(float value) { rules().setKickBackOnSplash(value); }
// Goes through game and not through rules(), which is why the timeLimit bindings use kGameTest
// while scoreLimit, read from the game server, uses kGameServerTest.
RoundLimit timeLimit() { return RoundLimit(game->getTimeLimit()); }
void setTimeLimit(RoundLimit seconds) { game->setTimeLimit(static_cast<uint32_t>(seconds)); }
RoundLimit scoreLimit() { return RoundLimit(rules().getScoreLimit()); }
void setScoreLimit(RoundLimit score) { rules().setScoreLimit(static_cast<uint32_t>(score)); }
// A minimum above the player limit would hold the round back for good: the limit is taken.
void setMinNrOfPlayers(zarn::PlayerMinimum count) {
    uint32_t minimum = static_cast<uint32_t>(count);
    // Signed on purpose: a negative value means that no limit applies. The test for it comes
    // before the cast, since -5 as uint32_t would be 4294967291 and would pass for a real limit.
    const int32_t limit = game->getMaxNrOfPlayers();
    if (limit >= 0 && minimum > static_cast<uint32_t>(limit)) {
        // With a limit of 16, a requested 40 becomes 16, while 16 or less goes through unchanged.
        // A limit of 0 counts as a limit too and brings any minimum down to 0.
        minimum = static_cast<uint32_t>(limit);
        // Built after the minimum was lowered, so the warning names the value that is really used,
        // for example "16, the player limit".
        zarn::ConsoleBindingBase::warnCallTaken(1, std::to_string(minimum) + ", the player limit");
    }
    rules().setMinNrOfPlayers(minimum);
}
void restartMap() { rules().restartMap(); }
// Reaches setup and not the game server, so its bindings use kSetupTest, as do those of the pause
// and of the next level.
void runNextLevel() { setup->runNextLevel(); }
// The name is checked first, and a name that is not allowed leaves the next level as it was. The
// full command name is passed along because Setup cannot tell which binding the line came through.
void gameSetNextLevel(const std::string& name) {
    if (setup->levelNameAllowed("game.setNextLevel", name)) setup->setNextLevel(name);
}
// Differs from gameSetNextLevel only in the command name given to the check, so a change to the
// rule belongs in both.
void adminSetNextLevel(const std::string& name) {
    if (setup->levelNameAllowed("admin.setNextLevel", name)) setup->setNextLevel(name);
}
// The end-of-round countdown: the configured length, or the seconds left at the end of a round.
float timeBeforeRestartMap() { return rules().getTimeBeforeRestartMap(); }
void setTimeBeforeRestartMap(float seconds) { rules().setTimeBeforeRestartMap(seconds); }
void setNrOfRounds(int rounds) { rules().setNrOfRounds(rounds); }
float timeToNextWave() { return rules().getTimeToNextWave(); }
void setTimeToNextWave(float seconds) { rules().setTimeToNextWave(seconds); }
float spawnWaveTime() { return rules().getSpawnWaveTime(); }
void setSpawnWaveTime(float seconds) { rules().setSpawnWaveTime(seconds); }

// ---- Game ----
zarn::SetConsoleClassDefaults sGameRoundRuleDefaults("Game", zarn::c_fullAccess);

// The bindings from here to the Admin defaults name neither class nor access; they take them from
// the defaults object constructed just before. Order therefore matters: a Game command moved below
// the Admin defaults would be registered under Admin with end-user access.
ConsoleMethod<void()> sGameToggleGamePause(gameRoundRuleCommands, "toggleGamePause", &toggleGamePause, kSetupTest);
ConsoleMethod<void(float)> sGameSetTicketRatio(gameRoundRuleCommands, "setTicketRatio", &setTicketRatio,
                                               kGameServerTest);
ConsoleProperty<bool> sGameAutoBalanceTeam(gameRoundRuleCommands, "autoBalanceTeam", &autoBalanceTeam,
                                           &setAutoBalanceTeam, kGameServerTest);
ConsoleProperty<float> sGameDelayBeforeStartingGame(gameRoundRuleCommands, "delayBeforeStartingGame",
                                                    &delayBeforeStartingGame, &setDelayBeforeStartingGame,
                                                    kGameServerTest);
ConsoleProperty<float> sGameRoundDelayBeforeStartingGame(gameRoundRuleCommands, "roundDelayBeforeStartingGame",
                                                         &roundDelayBeforeStartingGame,
                                                         &setRoundDelayBeforeStartingGame, kGameServerTest);
ConsoleProperty<float> sGameSoldierFFRatio(gameRoundRuleCommands, "soldierFFRatio", &soldierFFRatio, &setSoldierFFRatio,
                                           kGameServerTest);
ConsoleProperty<float> sGameVehicleFFRatio(gameRoundRuleCommands, "vehicleFFRatio", &vehicleFFRatio, &setVehicleFFRatio,
                                           kGameServerTest);
ConsoleProperty<float> sGameSoldierFFRatioOnSplash(gameRoundRuleCommands, "soldierFFRatioOnSplash",
                                                   &soldierFFRatioOnSplash, &setSoldierFFRatioOnSplash,
                                                   kGameServerTest);
ConsoleProperty<float> sGameVehicleFFRatioOnSplash(gameRoundRuleCommands, "vehicleFFRatioOnSplash",
                                                   &vehicleFFRatioOnSplash, &setVehicleFFRatioOnSplash,
                                                   kGameServerTest);
ConsoleProperty<float> sGameKickBack(gameRoundRuleCommands, "kickBack", &kickBack, &setKickBack, kGameServerTest);
// One kickBackOnSplash under each name: a second binding of the same name and activity could never
// be reached by a line (the first active one is taken), so the game layer has 343 bindings.
ConsoleProperty<float> sGameKickBackOnSplash(gameRoundRuleCommands, "kickBackOnSplash", &kickBackOnSplash,
                                             &setKickBackOnSplash, kGameServerTest);
// The RoundLimit type selects the exact reading above. As a float property, a limit beyond
// 16777216 could be stored a few units off.
ConsoleProperty<RoundLimit> sGameTimeLimit(gameRoundRuleCommands, "timeLimit", &timeLimit, &setTimeLimit, kGameTest);
ConsoleProperty<RoundLimit> sGameScoreLimit(gameRoundRuleCommands, "scoreLimit", &scoreLimit, &setScoreLimit,
                                            kGameServerTest);
ConsoleMethod<void()> sGameRestartMap(gameRoundRuleCommands, "restartMap", &restartMap, kGameServerTest);
ConsoleMethod<void()> sGameRunNextLevel(gameRoundRuleCommands, "runNextLevel", &runNextLevel, kSetupTest);
ConsoleMethod<void(const std::string&)> sGameSetNextLevel(gameRoundRuleCommands, "setNextLevel", &gameSetNextLevel,
                                                          kSetupTest);
ConsoleProperty<float> sGameTimeBeforeRestartMap(gameRoundRuleCommands, "timeBeforeRestartMap", &timeBeforeRestartMap,
                                                 &setTimeBeforeRestartMap, kGameServerTest);
ConsoleMethod<void(int)> sGameSetNrOfRounds(gameRoundRuleCommands, "setNrOfRounds", &setNrOfRounds, kGameServerTest);
// Bound under Game alone; the Admin group below has no counterpart.
ConsoleMethod<void(zarn::PlayerMinimum)> sGameSetMinNrOfPlayers(gameRoundRuleCommands, "setMinNrOfPlayers",
                                                                &setMinNrOfPlayers, kGameServerTest);
ConsoleProperty<float> sGameTimeToNextWave(gameRoundRuleCommands, "timeToNextWave", &timeToNextWave, &setTimeToNextWave,
                                           kGameServerTest);
ConsoleProperty<float> sGameSpawnWaveTime(gameRoundRuleCommands, "spawnWaveTime", &spawnWaveTime, &setSpawnWaveTime,
                                          kGameServerTest);

// ---- Admin ----
zarn::SetConsoleClassDefaults sAdminRoundRuleDefaults("Admin", zarn::c_endUserAccess);

// Commands that exist only under Admin are written as lambdas in place. They capture nothing, so
// they convert to plain function pointers like the named functions. WholeNumber wraps the id,
// hence the braces on the way out and .value on the way in.
ConsoleProperty<zarn::WholeNumber> sAdminTagPlayerId(
    adminRoundRuleCommands, "tagPlayerId", [] { return zarn::WholeNumber{rules().getTagPlayerId()}; },
    [](zarn::WholeNumber id) { rules().setTagPlayerId(id.value); }, kGameServerTest);
ConsoleProperty<int> sAdminBandwidthChokeLimit(
    adminRoundRuleCommands, "bandwidthChokeLimit", [] { return rules().getBandwidthChokeLimit(); },
    [](int limit) { rules().setBandwidthChokeLimit(limit); }, kGameServerTest);
ConsoleProperty<bool> sAdminAllowNoseCam(
    adminRoundRuleCommands, "allowNoseCam", [] { return rules().getAllowNoseCam(); },
    [](bool on) { rules().setAllowNoseCam(on); }, kGameServerTest);
ConsoleProperty<bool> sAdminExternalViews(
    adminRoundRuleCommands, "externalViews", [] { return rules().getExternalViews(); },
    [](bool on) { rules().setExternalViews(on); }, kGameServerTest);
// The shared commands resume here with the same functions and the same activity tests as under
// Game; the list, the class and the access differ.
ConsoleMethod<void()> sAdminToggleGamePause(adminRoundRuleCommands, "toggleGamePause", &toggleGamePause, kSetupTest);
ConsoleMethod<void(float)> sAdminSetTicketRatio(adminRoundRuleCommands, "setTicketRatio", &setTicketRatio,
                                                kGameServerTest);
ConsoleProperty<bool> sAdminAutoBalanceTeam(adminRoundRuleCommands, "autoBalanceTeam", &autoBalanceTeam,
                                            &setAutoBalanceTeam, kGameServerTest);
ConsoleProperty<float> sAdminDelayBeforeStartingGame(adminRoundRuleCommands, "delayBeforeStartingGame",
                                                     &delayBeforeStartingGame, &setDelayBeforeStartingGame,
                                                     kGameServerTest);
ConsoleProperty<float> sAdminRoundDelayBeforeStartingGame(adminRoundRuleCommands, "roundDelayBeforeStartingGame",
                                                          &roundDelayBeforeStartingGame,
                                                          &setRoundDelayBeforeStartingGame, kGameServerTest);
ConsoleMethod<void(const std::string&)> sAdminServerMessage(
    adminRoundRuleCommands, "serverMessage", [](const std::string& text) { rules().serverMessage(text); },
    kGameServerTest);
ConsoleProperty<float> sAdminSoldierFFRatio(adminRoundRuleCommands, "soldierFFRatio", &soldierFFRatio,
                                            &setSoldierFFRatio, kGameServerTest);
ConsoleProperty<float> sAdminVehicleFFRatio(adminRoundRuleCommands, "vehicleFFRatio", &vehicleFFRatio,
                                            &setVehicleFFRatio, kGameServerTest);
ConsoleProperty<float> sAdminSoldierFFRatioOnSplash(adminRoundRuleCommands, "soldierFFRatioOnSplash",
                                                    &soldierFFRatioOnSplash, &setSoldierFFRatioOnSplash,
                                                    kGameServerTest);
ConsoleProperty<float> sAdminVehicleFFRatioOnSplash(adminRoundRuleCommands, "vehicleFFRatioOnSplash",
                                                    &vehicleFFRatioOnSplash, &setVehicleFFRatioOnSplash,
                                                    kGameServerTest);
ConsoleProperty<float> sAdminKickBack(adminRoundRuleCommands, "kickBack", &kickBack, &setKickBack, kGameServerTest);
ConsoleProperty<float> sAdminKickBackOnSplash(adminRoundRuleCommands, "kickBackOnSplash", &kickBackOnSplash,
                                              &setKickBackOnSplash, kGameServerTest);
ConsoleProperty<RoundLimit> sAdminTimeLimit(adminRoundRuleCommands, "timeLimit", &timeLimit, &setTimeLimit, kGameTest);
ConsoleProperty<RoundLimit> sAdminScoreLimit(adminRoundRuleCommands, "scoreLimit", &scoreLimit, &setScoreLimit,
                                             kGameServerTest);
ConsoleMethod<void()> sAdminRestartMap(adminRoundRuleCommands, "restartMap", &restartMap, kGameServerTest);
ConsoleMethod<void()> sAdminRunNextLevel(adminRoundRuleCommands, "runNextLevel", &runNextLevel, kSetupTest);
// Needs its own function, unlike the other shared commands, so that the level name check is given
// "admin.setNextLevel".
ConsoleMethod<void(const std::string&)> sAdminSetNextLevel(adminRoundRuleCommands, "setNextLevel", &adminSetNextLevel,
                                                           kSetupTest);
ConsoleProperty<float> sAdminTimeBeforeRestartMap(adminRoundRuleCommands, "timeBeforeRestartMap", &timeBeforeRestartMap,
                                                  &setTimeBeforeRestartMap, kGameServerTest);
ConsoleMethod<void(int)> sAdminSetNrOfRounds(adminRoundRuleCommands, "setNrOfRounds", &setNrOfRounds, kGameServerTest);
ConsoleProperty<float> sAdminTimeToNextWave(adminRoundRuleCommands, "timeToNextWave", &timeToNextWave,
                                            &setTimeToNextWave, kGameServerTest);
ConsoleProperty<float> sAdminSpawnWaveTime(adminRoundRuleCommands, "spawnWaveTime", &spawnWaveTime, &setSpawnWaveTime,
                                           kGameServerTest);
// This and the next property dereference the global render view, not the game server, so they
// depend on kRenderViewTest instead.
ConsoleProperty<float> sAdminNearPlane(
    adminRoundRuleCommands, "nearPlane", [] { return zarn::rend::renderView->getNearPlane(); },
    [](float distance) { zarn::rend::renderView->setNearPlane(distance); }, kRenderViewTest);
ConsoleProperty<float> sAdminFieldOfView(
    adminRoundRuleCommands, "fieldOfView", [] { return zarn::rend::renderView->getFieldOfView(); },
    [](float angle) { zarn::rend::renderView->setFieldOfView(angle); }, kRenderViewTest);

}  // namespace

}  // namespace vosk::qv
