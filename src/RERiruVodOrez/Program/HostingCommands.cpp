// The Game commands of joining, hosting, campaign, levels, mods and custom games. Each acts on the
// one Setup object and is found only while it exists.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/PathCheck.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

BindingList hostingCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

zarn::SetConsoleClassDefaults sHostingDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void(const std::string&, bool)> sJoinServer(
    hostingCommands, "joinServer",
    [](const std::string& address, bool internet) {
        setup->mJoinServer = true;
        setup->mJoinAddress = address;
        setup->mJoinIsInternet = internet;
    },
    kSetupTest);
ConsoleMethod<void(bool)> sHostServer(
    hostingCommands, "hostServer", [](bool on) { setup->hostServer(on); }, kSetupTest);
ConsoleMethod<void(bool, const std::string&, int, bool)> sContinueCampaign(
    hostingCommands, "continueCampaign",
    [](bool on, const std::string& profile, int id, bool isNew) {
        // The profile names a folder of the campaign save path: one plain name only.
        if (!zarn::isSettingsName(profile)) {
            zarn::streamWarning() << "game.continueCampaign: the profile \"" << zarn::escapeForLog(profile)
                                  << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength
                                  << " characters; nothing changed";
            return;
        }
        setup->mContinueCampaign = on;
        setup->mCampaignProfile = profile;
        setup->mCampaignId = id;
        setup->mNewCampaign = isNew;
    },
    kSetupTest);
ConsoleMethod<void(bool)> sContinueSkirmish(
    hostingCommands, "continueSkirmish", [](bool on) { setup->mContinueSkirmish = on; }, kSetupTest);
ConsoleMethod<void(int)> sGoToInterface(
    hostingCommands, "goToInterface", [](int id) { setup->mGoToInterface = id; }, kSetupTest);
ConsoleMethod<void(const std::string&)> sAddLevel(
    hostingCommands, "addLevel",
    [](const std::string& name) {
        if (setup->levelNameAllowed("game.addLevel", name)) setup->addLevel(name);
    },
    kSetupTest);

// ---- Mod paths, the settings folder and custom games ----
// A remote user names only folders inside the game folder: every later save of the settings,
// passwords included, goes below the settings folder.
ConsoleMethod<void(const std::string&)> sAddModPath(
    hostingCommands, "addModPath",
    [](const std::string& path) {
        if (zarn::io::checkRemotePath("game.addModPath", path)) setup->addModPath(path);
    },
    kSetupTest);
ConsoleProperty<std::string> sSettingsPath(
    hostingCommands, "settingsPath", [] { return setup->getSettingsPath(); },
    [](std::string v) {
        if (zarn::io::checkRemotePath("game.settingsPath", v)) setup->setSettingsPath(v);
    },
    kSetupTest);
ConsoleProperty<std::string> sCustomGameName(
    hostingCommands, "customGameName", [] { return setup->getCustomGameName(); },
    [](std::string v) { setup->setCustomGameName(v); }, kSetupTest);
ConsoleProperty<std::string> sCustomGameVersion(
    hostingCommands, "customGameVersion", [] { return setup->getCustomGameVersion(); },
    [](std::string v) { setup->setCustomGameVersion(v); }, kSetupTest);
ConsoleProperty<std::string> sCustomGameUrl(
    hostingCommands, "customGameUrl", [] { return setup->getCustomGameUrl(); },
    [](std::string v) { setup->setCustomGameUrl(v); }, kSetupTest);
ConsoleProperty<std::string> sCustomGameInfo(
    hostingCommands, "customGameInfo", [] { return setup->getCustomGameInfo(); },
    [](std::string v) { setup->setCustomGameInfo(v); }, kSetupTest);
ConsoleMethod<void(const std::string&, const std::string&)> sAddModServerInfoIcon(
    hostingCommands, "addModServerInfoIcon",
    [](const std::string& id, const std::string& icon) { setup->addModServerInfoIcon(id, icon); }, kSetupTest);

}  // namespace

}  // namespace vosk::qv
