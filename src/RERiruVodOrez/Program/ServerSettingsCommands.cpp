// The Game commands of the server settings record that Setup holds, and the values Setup keeps
// beside it. Each is found only while Setup exists.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "Engine/WorldObjTemplFx/EffectIntensityScale.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "engine/console/ConsoleStrictTypes.h"

namespace vosk::qv {

// Binds console names to functions that read and write the live settings through the global setup
// pointer. The list is defined first because the static objects below take it in their
// constructors, which run in written order. Most names are plain record fields stamped out by the
// macros. The hand-written ones exist where a value must also reach Setup or the sockets, is
// limited, or has to arrive in order. The functions run only when a command is called, so setup
// may still be null while they are being registered.
BindingList serverSettingsCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Returns a reference to Setup's own record, so an assignment through it changes the live
// settings. It dereferences setup without a test: call it only while Setup exists, which is why
// every binding here passes kSetupTest.
ServerSettings& storedSettings() { return setup->mServerSettings; }

// The most players a server takes.
constexpr int kMostPlayers = 64;

// A plain field of the stored record: read with no argument, stored unchecked with one.
#define KORRIN_SETTING(Type, field)                                            \
    ConsoleProperty<Type> s_##field(                                           \
        serverSettingsCommands, #field, [] { return storedSettings().field; }, \
        [](Type v) { storedSettings().field = v; }, kSetupTest)

// A text field that is written back into the settings script: refused with a warning when the
// script would read it back differently.
#define KORRIN_TEXT_SETTING(field, quoted)                                        \
    ConsoleProperty<std::string> s_##field(                                       \
        serverSettingsCommands, #field, [] { return storedSettings().field; },    \
        [](std::string v) {                                                       \
            if (acceptScriptValue(#field, v, quoted)) storedSettings().field = v; \
        },                                                                        \
        kSetupTest)

// A port of the stored record: a text that is no port (0 to 65535) is refused, the old port kept.
#define KORRIN_PORT_SETTING(field)                                                               \
    ConsoleProperty<zarn::PortNumber> s_##field(                                                 \
        serverSettingsCommands, #field, [] { return zarn::PortNumber{storedSettings().field}; }, \
        [](zarn::PortNumber v) { storedSettings().field = v.value; }, kSetupTest)

// Must stay above the bindings: statics in one file are constructed in written order.
zarn::SetConsoleClassDefaults sServerSettingsDefaults("Game", zarn::c_fullAccess);

// The macro makes the console name from the field's name, so renaming the field in the record also
// renames the command that scripts use.
KORRIN_TEXT_SETTING(serverName, true);
ConsoleProperty<bool> s_serverDedicated(
    serverSettingsCommands, "serverDedicated", [] { return storedSettings().serverDedicated; },
    [](bool v) {
        // The flag lives in two places, the record and Setup's own member. Both are written here
        // so that they agree; reading the property looks at the record alone.
        storedSettings().serverDedicated = v;
        setup->mDedicated = v;
    },
    kSetupTest);
ConsoleProperty<GamePlayMode> s_serverGamePlayMode(
    serverSettingsCommands, "serverGamePlayMode", [] { return storedSettings().serverGamePlayMode; },
    [](GamePlayMode v) {
        // As with the dedicated flag, the mode goes to the record and to Setup's own copy.
        // Dropping either line would let the two drift apart.
        storedSettings().serverGamePlayMode = v;
        setup->mGamePlayMode = v;
    },
    kSetupTest);
// Stored as given, with no range test: a negative number is kept and read back as typed.
KORRIN_SETTING(int, serverGameTime);
// A text that is no whole number is refused (one warning, the old limit kept).
ConsoleProperty<zarn::WholeNumber> s_serverMaxPlayers(
    serverSettingsCommands, "serverMaxPlayers", [] { return zarn::WholeNumber{storedSettings().serverMaxPlayers}; },
    [](zarn::WholeNumber typed) {
        const int v = typed.value;
        // Only the upper end is limited: 100 is stored as 64, while 0 or -5 is stored unchanged. A
        // value of exactly 64 passes without a warning.
        storedSettings().serverMaxPlayers = v > kMostPlayers ? kMostPlayers : v;
        // Tests the typed number, not the stored one, which can no longer be above the limit at
        // this point.
        if (v > kMostPlayers)
            zarn::warnValueTaken("game.serverMaxPlayers", std::to_string(v), std::to_string(kMostPlayers));
        else if (v < 1)
            // Kept as it is, but the game does not take it: it serves its own number of players.
            zarn::ConsoleBindingBase::warnCallTaken(
                1, std::to_string(v) + ", a player limit below 1: the game keeps its own limit of " +
                       std::to_string(kInitialMaxPlayers) + " players, and the browsers show " + std::to_string(v));
    },
    kSetupTest);
KORRIN_SETTING(int, serverScoreLimit);
KORRIN_SETTING(bool, serverInternet);
KORRIN_SETTING(int, serverNumberOfRounds);
KORRIN_SETTING(int, serverSpawnTime);
KORRIN_SETTING(int, serverSpawnDelay);
KORRIN_SETTING(int, serverGameStartDelay);
KORRIN_SETTING(int, serverGameRoundStartDelay);
KORRIN_SETTING(int, serverSoldierFriendlyFire);
KORRIN_SETTING(int, serverVehicleFriendlyFire);
KORRIN_SETTING(int, serverTicketRatio);
KORRIN_SETTING(int, serverAlliedTeamRatio);
KORRIN_SETTING(int, serverAxisTeamRatio);
KORRIN_SETTING(int, serverCoopAiSkill);
KORRIN_SETTING(int, serverCoopCpu);
KORRIN_TEXT_SETTING(serverPassword, true);
ConsoleMethod<void(int, const std::string&)> sSetServerWelcomeMessage(
    serverSettingsCommands, "setServerWelcomeMessage",
    [](int index, const std::string& text) {
        // The count of lines already set is also the index of the next free one: with three lines
        // set (0 to 2), only index 3 is taken, and 2 or 4 is dropped.
        const int next = storedSettings().welcomeLineCount;
        // The second test matters once the record is full: the index then equals the count and
        // would pass the first test, yet lies past the last line.
        if (index != next || index >= ServerSettings::MaxWelcomeLines) {
            // Lines are added in order, each once: any other index would be lost without a word.
            if (!zarn::takenValuesQuiet())
                zarn::streamWarning() << "game.setServerWelcomeMessage: line " << index << " is dropped: "
                                      << (next >= ServerSettings::MaxWelcomeLines
                                              ? std::string("all ten lines (0 to 9) are set")
                                              : "the next line to set is " + std::to_string(next))
                                      << " (the lines are set in order, from 0)";
            // Outside the quiet test on purpose of order: a line out of turn is dropped even when
            // no warning is printed.
            return;
        }
        // The next call compares its index with welcomeLineCount again, so a script can add the
        // following line only once that count has gone up.
        setup->setServerWelcomeMessage(index, text);
    },
    kSetupTest);
// The result is discarded and the binding returns void, so a calling script gets no value back
// from this command.
ConsoleMethod<void(int)> sGetServerWelcomeMessage(
    serverSettingsCommands, "getServerWelcomeMessage", [](int index) { (void)setup->getServerWelcomeMessage(index); },
    kSetupTest);
KORRIN_SETTING(bool, serverAutoBalanceTeams);
KORRIN_SETTING(int, serverNameTagDistance);
KORRIN_SETTING(int, serverNameTagDistanceScope);
KORRIN_SETTING(int, serverBandwidthChokeLimit);
ConsoleProperty<ConnectionTypeArg> s_serverMaxAllowedConnectionType(
    serverSettingsCommands, "serverMaxAllowedConnectionType",
    [] { return ConnectionTypeArg{setup->getServerMaxAllowedConnectionType()}; },
    [](ConnectionTypeArg v) {
        // Goes through Setup's method instead of assigning the field. It has to run before the
        // warning below, which reads the record to name the value that was really taken.
        setup->setServerMaxAllowedConnectionType(v.value);
        if (v.value == CTNumTypes)
            zarn::ConsoleBindingBase::warnCallTaken(
                1, connectionTypeText(storedSettings().serverMaxAllowedConnectionType));
    },
    kSetupTest);
KORRIN_SETTING(bool, serverAllowNoseCam);
KORRIN_SETTING(bool, serverFreeCamera);
KORRIN_SETTING(bool, serverExternalViews);
KORRIN_SETTING(float, serverKickBack);
KORRIN_SETTING(float, serverKickBackOnSplash);
KORRIN_SETTING(int, serverSoldierFriendlyFireOnSplash);
KORRIN_SETTING(int, serverVehicleFriendlyFireOnSplash);
// Passes false for the macro's quoted argument, unlike the server name and password, so
// acceptScriptValue judges the address as an unquoted value.
KORRIN_TEXT_SETTING(serverIP, false);
// The getter wraps the stored number in a PortNumber and the setter unwraps it; the argument's
// type does the refusing, so the setter has no test of its own.
KORRIN_PORT_SETTING(serverPort);
KORRIN_PORT_SETTING(gamespyPort);
KORRIN_PORT_SETTING(gamespyLanPort);
KORRIN_PORT_SETTING(asePort);
ConsoleProperty<int> s_useTosLowDelay(
    serverSettingsCommands, "useTosLowDelay", [] { return storedSettings().useTosLowDelay; },
    [](int v) {
        // The record keeps the number as typed, while the sockets get only on or off: 2 reads back
        // as 2 and switches the option on, 0 switches it off. Storing alone would not reach
        // UDPSocket.
        storedSettings().useTosLowDelay = v;
        network::UDPSocket::setUseTosLowDelay(v != 0);
    },
    kSetupTest);
KORRIN_SETTING(bool, serverHitIndication);
KORRIN_SETTING(bool, serverTKPunishMode);

// ---- Values beside the record ----
ConsoleMethod<void(const std::string&)> sAddLanguageRunTimeDirectory(
    serverSettingsCommands, "addLanguageRunTimeDirectory",
    [](const std::string& path) { setup->addLanguageRunTimeDirectory(path); }, kSetupTest);
// Hands two floats to Setup and is separate from the record's whole-number serverNameTagDistance
// and serverNameTagDistanceScope, which are bound above as plain fields.
ConsoleMethod<void(float, float)> sSetNameTagDistance(
    serverSettingsCommands, "setNameTagDistance", [](float n, float f) { setup->setNameTagDistance(n, f); },
    kSetupTest);
ConsoleMethod<void()> sGetNameTagDistance(
    serverSettingsCommands, "getNameTagDistance", [] { setup->getNameTagDistance(); }, kSetupTest);
// Stored without a range test. The function installed below reads the member on every call, so a
// new scale counts from the next read; without a Setup it answers 1.0.
ConsoleProperty<float> sIntensityScale(
    serverSettingsCommands, "intensityScale", [] { return setup->mIntensityScale; },
    [](float v) { setup->mIntensityScale = v; }, kSetupTest);
// The emitters read the scale through this.
[[maybe_unused]] const bool sEmitterIntensityScale = (
    zarn::world::effectIntensityScale = [] { return setup != nullptr ? setup->mIntensityScale : 1.0f; }, true);
// Held in Setup itself, not in the settings record, so code that copies or saves only the record
// does not carry it.
ConsoleProperty<bool> sMouseLook(
    serverSettingsCommands, "mouseLook", [] { return setup->mMouseLook; }, [](bool v) { setup->mMouseLook = v; },
    kSetupTest);

#undef KORRIN_SETTING
#undef KORRIN_TEXT_SETTING
#undef KORRIN_PORT_SETTING

}  // namespace

}  // namespace vosk::qv
