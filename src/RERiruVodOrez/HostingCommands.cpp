// The `game` commands of the server settings record, the map list, hosting and the restart
// state, and the `admin` command that fills the ban list. Each acts on the one Setup object and is
// found only while it exists.
#include "RERiruVodOrez/HostingCommands.h"

#include <list>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/UDPSocket.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "Server/Setup.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Lets scripts read and change the server settings, choose levels, request hosting or joining, and
// add to the ban list. Most commands work directly on the live settings record inside Setup;
// others set request fields on Setup or call its methods. Bindings collect in this list during
// static construction, and registerHostingCommands passes them on in that order. A value that is
// also kept outside the record is written to both places by its command.
std::list<zarn::ConsoleObject*> gHostingCommands;

bool hostingHasSetup() { return setup != nullptr; }
// Asks the game for the interface on each test, so the answer follows a game that is created,
// replaced or removed later.
bool hostingHasGameServer() { return game != nullptr && game->queryInterface(IID_IGameServer) != nullptr; }

// The callbacks below use setup unchecked, so a new command that touches it needs these options as
// well.
constexpr zarn::ConsoleBindingOptions kHostingSetup{.active = &hostingHasSetup};

// Returns a reference, so assigning through it changes the record itself. Setup must exist.
ServerSettings& live() { return setup->mServerSettings; }

// A plain field of the live record: read with no argument, stored unchecked with one.
#define KORRIN_SETTING(Type, field)                                                                     \
    ConsoleProperty<Type> s_##field(                                                                    \
        gHostingCommands, #field, [] { return live().field; }, [](Type v) { live().field = v; }, kHostingSetup)

// A text field that is written back into the settings script: refused with a warning when the
// script would read it back differently.
#define KORRIN_TEXT_SETTING(field, quoted)                                                             \
    ConsoleProperty<std::string> s_##field(                                                            \
        gHostingCommands, #field, [] { return live().field; },                                         \
        [](std::string v) {                                                                            \
            if (acceptScriptValue(#field, v, quoted)) live().field = v;                                \
        },                                                                                             \
        kHostingSetup)

// Applies to the commands that follow, up to the Admin defaults near the end, so the place of a
// command decides its class and access.
zarn::SetConsoleClassDefaults sHostingGameDefaults("Game", zarn::c_fullAccess);

// ---- Joining, hosting and levels ----
ConsoleMethod<void(const std::string&, bool)> sJoinServer(
    gHostingCommands, "joinServer",
    [](const std::string& address, bool internet) {
        // Only records the request: the flag, the address and the internet choice are stored
        // together, and no connection is opened here. A second call replaces the first.
        setup->mJoinServer = true;
        setup->mJoinAddress = address;
        setup->mJoinIsInternet = internet;
    },
    kHostingSetup);
ConsoleMethod<void(bool)> sHostServer(gHostingCommands, "hostServer", [](bool on) { setup->hostServer(on); }, kHostingSetup);
ConsoleMethod<void(bool, const std::string&, int, bool)> sContinueCampaign(
    gHostingCommands, "continueCampaign",
    [](bool on, const std::string& profile, int id, bool isNew) {
        // All four values are overwritten even when the first is false, so the profile and id
        // always come from the latest call.
        setup->mContinueCampaign = on;
        setup->mCampaignProfile = profile;
        setup->mCampaignId = id;
        setup->mNewCampaign = isNew;
    },
    kHostingSetup);
ConsoleMethod<void(bool)> sContinueSkirmish(
    gHostingCommands, "continueSkirmish", [](bool on) { setup->mContinueSkirmish = on; }, kHostingSetup);
ConsoleMethod<void(int)> sGoToInterface(
    gHostingCommands, "goToInterface", [](int id) { setup->mGoToInterface = id; }, kHostingSetup);
ConsoleMethod<void(const std::string&)> sAddLevel(
    gHostingCommands, "addLevel", [](const std::string& name) { setup->addLevel(name); }, kHostingSetup);
ConsoleMethod<void(const std::string&)> sSetCurrentLevel(
    gHostingCommands, "setCurrentLevel", [](const std::string& name) { setup->setCurrentLevel(name); }, kHostingSetup);
ConsoleMethod<void(const std::string&)> sSetNextLevel(
    gHostingCommands, "setNextLevel", [](const std::string& name) { setup->setNextLevel(name); }, kHostingSetup);
// Whatever runLevel returns is dropped, so the script gets no result from this command.
ConsoleMethod<void(const std::string&)> sRunLevel(
    gHostingCommands, "runLevel", [](const std::string& name) { setup->runLevel(name); }, kHostingSetup);
ConsoleMethod<void()> sRunNextLevel(gHostingCommands, "runNextLevel", [] { setup->runNextLevel(); }, kHostingSetup);
ConsoleMethod<void()> sRestartServer(gHostingCommands, "restartServer", [] { setup->restartServer(); }, kHostingSetup);
// Changes only the mode on Setup. The mode in the settings record stays as it was, unlike with
// serverGamePlayMode below.
ConsoleProperty<GamePlayMode> sGamePlayMode(
    gHostingCommands, "gamePlayMode", [] { return static_cast<GamePlayMode>(setup->mGamePlayMode); },
    [](GamePlayMode mode) { setup->mGamePlayMode = mode; }, kHostingSetup);

// ---- The server settings record ----
KORRIN_TEXT_SETTING(serverName, true);
// Not a plain setting, because the flag exists twice: the record's copy is what this command reads
// back, while Setup's copy is what the game server's host reports. Writing only one would let them
// disagree.
ConsoleProperty<bool> s_serverDedicated(
    gHostingCommands, "serverDedicated", [] { return live().serverDedicated; },
    [](bool v) {
        live().serverDedicated = v;
        setup->mDedicated = v;
    },
    kHostingSetup);
// Sets the mode in the record and the current one together. After serverGamePlayMode GPM_TDM both
// hold 3; a following gamePlayMode GPM_CTF makes the current mode 1 and leaves 3 in the record.
ConsoleProperty<GamePlayMode> s_serverGamePlayMode(
    gHostingCommands, "serverGamePlayMode", [] { return live().serverGamePlayMode; },
    [](GamePlayMode v) {
        live().serverGamePlayMode = v;
        setup->mGamePlayMode = v;
    },
    kHostingSetup);
// The macro turns the field's name into the command's name, so renaming a field in ServerSettings
// also renames the command that scripts use.
KORRIN_SETTING(int, serverGameTime);
// Capped at 64 on the way in: 100 is stored as 64, while 32 is stored as 32. The cap holds for
// this command only, not for code that writes the field directly.
ConsoleProperty<int> s_serverMaxPlayers(
    gHostingCommands, "serverMaxPlayers", [] { return live().serverMaxPlayers; },
    [](int v) { live().serverMaxPlayers = v > 64 ? 64 : v; }, kHostingSetup);
KORRIN_SETTING(int, serverScoreLimit);
KORRIN_SETTING(int, serverNumberOfRounds);
KORRIN_SETTING(int, serverSpawnTime);
KORRIN_SETTING(int, serverSpawnDelay);
KORRIN_SETTING(int, serverGameStartDelay);
KORRIN_SETTING(int, serverGameRoundStartDelay);
KORRIN_SETTING(int, serverSoldierFriendlyFire);
KORRIN_SETTING(int, serverVehicleFriendlyFire);
KORRIN_SETTING(int, serverTicketRatio);
KORRIN_SETTING(bool, serverInternet);
KORRIN_SETTING(int, serverAlliedTeamRatio);
KORRIN_SETTING(int, serverAxisTeamRatio);
KORRIN_SETTING(int, serverCoopAiSkill);
KORRIN_SETTING(int, serverCoopCpu);
// A text setting, so a password that would not survive being written to the settings script and
// read back is refused, and the old one stays.
KORRIN_TEXT_SETTING(serverPassword, true);
KORRIN_SETTING(bool, serverAutoBalanceTeams);
ConsoleMethod<void(int, const std::string&)> sSetServerWelcomeMessage(
    gHostingCommands, "setServerWelcomeMessage",
    [](int index, const std::string& text) { setup->setServerWelcomeMessage(index, text); }, kHostingSetup);
ConsoleMethod<void(int)> sGetServerWelcomeMessage(
    gHostingCommands, "getServerWelcomeMessage", [](int index) { (void)setup->getServerWelcomeMessage(index); },
    kHostingSetup);
KORRIN_SETTING(int, serverNameTagDistance);
KORRIN_SETTING(int, serverNameTagDistanceScope);
KORRIN_SETTING(int, serverBandwidthChokeLimit);
// Goes through Setup's own getter and setter instead of the field. The word must match exactly:
// "CTLanT1" passes 5 to the setter, and an unknown word passes CTNumTypes, 6.
ConsoleProperty<ConnectionType> s_serverMaxAllowedConnectionType(
    gHostingCommands, "serverMaxAllowedConnectionType", [] { return setup->getServerMaxAllowedConnectionType(); },
    [](ConnectionType v) { setup->setServerMaxAllowedConnectionType(v); }, kHostingSetup);
KORRIN_SETTING(bool, serverAllowNoseCam);
KORRIN_SETTING(bool, serverFreeCamera);
KORRIN_SETTING(bool, serverExternalViews);
KORRIN_SETTING(float, serverKickBack);
KORRIN_SETTING(float, serverKickBackOnSplash);
KORRIN_SETTING(int, serverSoldierFriendlyFireOnSplash);
KORRIN_SETTING(int, serverVehicleFriendlyFireOnSplash);
// Checked as an unquoted script value, unlike the server name and password, which are checked as
// quoted ones.
KORRIN_TEXT_SETTING(serverIP, false);
// The port settings are only stored; these commands do not themselves open or move a socket.
KORRIN_SETTING(int, serverPort);
KORRIN_SETTING(int, gamespyPort);
KORRIN_SETTING(int, gamespyLanPort);
KORRIN_SETTING(int, asePort);
// The record keeps the number as given, while the socket class takes a yes or no: 2 is stored as 2
// and switches the option on, 0 switches it off. The socket call makes the change take effect
// without waiting for the record to be read.
ConsoleProperty<int> s_useTosLowDelay(
    gHostingCommands, "useTosLowDelay", [] { return live().useTosLowDelay; },
    [](int v) {
        live().useTosLowDelay = v;
        network::UDPSocket::setUseTosLowDelay(v != 0);
    },
    kHostingSetup);
KORRIN_SETTING(bool, serverHitIndication);
KORRIN_SETTING(bool, serverTKPunishMode);
// This value and mouseLook are fields of Setup itself, not of the settings record, so the setting
// macros cannot be used for them.
ConsoleProperty<float> sIntensityScale(
    gHostingCommands, "intensityScale", [] { return setup->mIntensityScale; },
    [](float v) { setup->mIntensityScale = v; }, kHostingSetup);
ConsoleProperty<bool> sMouseLook(
    gHostingCommands, "mouseLook", [] { return setup->mMouseLook; }, [](bool v) { setup->mMouseLook = v; }, kHostingSetup);

// ---- Level choice and the ban list ----
zarn::SetConsoleClassDefaults sHostingAdminDefaults("Admin", zarn::c_endUserAccess);

// Same name and action as the Game command above, but bound under Admin with end-user access. Both
// call the same Setup method, so the later call decides.
ConsoleMethod<void(const std::string&)> sAdminSetNextLevel(
    gHostingCommands, "setNextLevel", [](const std::string& name) { setup->setNextLevel(name); }, kHostingSetup);
ConsoleMethod<void()> sAdminRunNextLevel(gHostingCommands, "runNextLevel", [] { setup->runNextLevel(); }, kHostingSetup);

// The one command here that depends on the running game instead of Setup. Its callback uses the
// queried interface without a null test, which holds only because hostingHasGameServer has to find
// that interface first.
ConsoleMethod<void(const std::string&)> sAddAddressToBanList(
    gHostingCommands, "addAddressToBanList",
    [](const std::string& address) {
        static_cast<IGameServer*>(game->queryInterface(IID_IGameServer))->addAddressToBanList(address);
    },
    {.active = &hostingHasGameServer});

#undef KORRIN_SETTING
#undef KORRIN_TEXT_SETTING

}  // namespace

// The list is private to this file, so this call is its only way to the registry. Module::init
// makes it after registering its own commands.
void registerHostingCommands() { zarn::mainConsoleObjects.registerConsoleObjects(gHostingCommands); }

}  // namespace vosk::qv
