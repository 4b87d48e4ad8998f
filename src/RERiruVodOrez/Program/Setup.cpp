// The Setup object's construction and the option phase of start.
#include "RERiruVodOrez/Program/Setup.h"

#include "RERiruVodOrez/Program/GameBindings.h"
#include "Engine/Core/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Engine/Core/Clock.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/System.h"
#include "Engine/Io/File.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoNetwork/GamePortHandover.h"
#include "engine/console/Console.h"
#include "engine/console/RemoteConsole.h"
#include "engine/console/RemoteConsoleServices.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "RERiruVodOrez/Program/SimpleParser.h"
#include "Matchmaking/IHostedGame.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv {

Setup* setup = nullptr;

const char* const commandLineKeys[OptCount] = {
    "restart",          "dedicated",     "makeArchive",       "restoreFolder",          "exeInfo",       "joinServer",
    "isInternet",       "playerName",    "password",          "checkForAvailablePatch", "checkForPatch", "hostServer",
    "continueSkirmish", "goToInterface", "continueCampaign",  "campaignProfile",        "campaignId",    "newCampaign",
    "config",           "game",          "reconnectPassword", "reconnectSlots",         "NoDll"};

namespace {
zarn::IModule* const noModules[] = {nullptr};

// What a ZPK archive that saves its file list asks for: the running custom game's id.
std::string runningCustomGameId() { return setup ? setup->mCustomGame.id : std::string(); }

// Where a death camera with no teammate to follow looks from.
zarn::Vec3 beforeSpawnCameraPosition(int team) {
    if (setup == nullptr) return zarn::Vec3(150.0f, 10.0f, 150.0f);
    const Vec3f& p = setup->getBeforeSpawnCameraPosition(team);
    return zarn::Vec3(p.x, p.y, p.z);
}
}  // namespace

Setup::Setup(zarn::IModule* const* moduleTable)
    : mFpsHistory(200, 0.0f), mModuleTable(moduleTable ? moduleTable : noModules),
      mConsoleRunService(std::make_unique<zarn::io::ConsoleRunServer>(zarn::io::remoteConsole, "ConsoleRun")),
      mConsoleMessageService(
          std::make_unique<zarn::io::ConsoleMessageServer>(zarn::io::remoteConsole, "ConsoleMessage")),
      mConsoleInfoService(std::make_unique<zarn::io::ConsoleInfoServer>(zarn::io::remoteConsole, "ConsoleInfo")),
      mDebugLog(std::make_unique<zarn::io::File>()), mQvLog(std::make_unique<zarn::io::File>()) {
    mCustomGame.id = "KORRIN";
    setup = this;
    // The game server, its transport and the remote console share one budget of lines about peers.
    zarn::PeerLineBudget::beginProgram();
    settingsFolders = this;
    installRadioRoads();
    zarn::io::FlatArchive::setModIdSource(runningCustomGameId);
    zarn::world::FreeCamera::setBeforeSpawnPositionSource(beforeSpawnCameraPosition);
    mGameServerHost = makeGameServerHost(*this);
    gameServerHost = mGameServerHost.get();
    hostedGame = dynamic_cast<IHostedGame*>(mGameServerHost.get());
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (Vec3f& p : mBeforeSpawnCameraPositions) p = Vec3f{150.0f, 10.0f, 150.0f};
}

Setup::~Setup() {
    if (&zarn::io::System::clock() == mClock) zarn::io::System::setClock(zarn::monotonicClock());
    if (gameServerHost == mGameServerHost.get()) gameServerHost = nullptr;
    // The menu, which goes after this, stops and releases the services with no game to ask.
    if (hostedGame == dynamic_cast<IHostedGame*>(mGameServerHost.get())) hostedGame = nullptr;
    if (settingsFolders == this) settingsFolders = nullptr;
    if (setup == this) {
        setup = nullptr;
        zarn::PeerLineBudget::endProgram();
        zarn::io::FlatArchive::setModIdSource(nullptr);
        zarn::world::FreeCamera::setBeforeSpawnPositionSource(nullptr);
    }
}

namespace {

// Integers are read as strtol reads them: leading blanks skipped, no digits gives 0.
int toInt(const std::string& value) { return static_cast<int>(std::strtol(value.c_str(), nullptr, 10)); }

bool isOne(const std::string& value) { return value == "1"; }

}  // namespace

bool Setup::handleCommandLine(const std::string& commandLine) {
    storePidToFile(false);
    // The game port's sockets a restart handed on, before the start opens anything of its own.
    network::takeHandedGamePort();
    // A restart hands the reconnect password on in the environment; "+reconnectPassword" on the
    // command line, for a start by hand, still sets it.
    if (std::string handed = takeHandedReconnectPassword(); !handed.empty()) {
        mReconnectPassword = handed;
        zarn::streamWarning() << "** got reconnectpasswd ";
    }
    mHandedBans = takeHandedBanChanges();
    mCommandLine = commandLine;
    mDedicated = true;

    SimpleParser parser('+');
    for (int id = 0; id < OptCount; ++id) parser.add(id, commandLineKeys[id]);
    // Passwords never reach standard output.
    parser.setHiddenIds({OptPassword, OptReconnectPassword});

    zarn::streamDebug() << "CommandLine: " << parser.maskValues(commandLine, {OptPassword, OptReconnectPassword});
    if (commandLine.empty()) return false;

    std::list<std::pair<int, std::string>> options;
    if (!parser.parseString(commandLine, options)) return false;

    std::string joinAddress;
    bool isInternet = false, host = false, continueSkirmish = false, continueCampaign = false, newCampaign = false;
    int goToInterface = -1, campaignId = -1;
    std::string campaignProfile;
    mReconnectSlots = 0;
    zarn::streamDebug() << "CommandString numargs" << options.size();

    for (const auto& [id, value] : options) {
        switch (id) {
            case OptRestart:
                if (isOne(value)) mRestart = true;
                break;
            case OptDedicated:
                if (isOne(value)) mDedicated = true;
                break;
            case OptMakeArchive: makeArchive(value); return true;
            case OptRestoreFolder: restoreFolder(value); return true;
            case OptExeInfo: getExeInfo(); return true;
            case OptJoinServer: joinAddress = value; break;
            case OptIsInternet:
                if (isOne(value)) isInternet = true;
                break;
            case OptPlayerName: mPlayerName = value; break;
            case OptPassword: mJoinPassword = value; break;
            case OptCheckForAvailablePatch:
                if (isOne(value)) {
                    checkForAvailablePatch();
                    zarn::flushOutput();
                    std::exit(0);
                }
                break;
            case OptCheckForPatch:
                if (isOne(value)) {
                    checkForPatch();
                    zarn::flushOutput();
                    std::exit(0);
                }
                break;
            case OptHostServer:
                if (isOne(value)) host = true;
                break;
            case OptContinueSkirmish:
                if (isOne(value)) continueSkirmish = true;
                break;
            case OptGoToInterface: goToInterface = toInt(value); break;
            case OptContinueCampaign:
                if (isOne(value)) continueCampaign = true;
                break;
            case OptCampaignProfile: campaignProfile = value; break;
            case OptCampaignId: campaignId = toInt(value); break;
            case OptNewCampaign:
                if (isOne(value)) newCampaign = true;
                break;
            case OptConfig:
                // The file is read and written in the settings folder under this name. Any other
                // name ends the start, as a file that cannot be opened does (serverSettingsFileOpens).
                mConfigNamed = true;
                mConfigRefused = !zarn::isSettingsName(value);
                // The console runs a script name without a dot as "<name>.con": so that the start
                // checks, reads and saves one file, the name is that one.
                if (mConfigRefused)
                    mRefusedConfigName = value;
                else
                    mConfigName = value.find('.') == std::string::npos ? value + ".con" : value;
                break;
            case OptGame:
                mCustomGame.id = value;
                mCurrentModPath = zarn::formatString("mods/%s/", value.c_str());
                break;
            case OptReconnectPassword:
                mReconnectPassword = value;
                zarn::streamWarning() << "** got reconnectpasswd ";
                break;
            case OptReconnectSlots: mReconnectSlots = toInt(value); break;
            case OptNoDll:
                if (isOne(value)) mNoDll = true;
                break;
            default: break;
        }
        bool secret = id == OptPassword || id == OptReconnectPassword;
        zarn::streamDebug() << "Key: " << id << " +" << (secret ? std::string() : value);
    }
    mDedicated = true;

    if (!joinAddress.empty()) {
        mJoinAddress = joinAddress;
        mJoinServer = true;
        mJoinIsInternet = isInternet;
    }
    if (host) hostServer(true);
    if (continueSkirmish) mContinueSkirmish = true;
    if (goToInterface != -1) mGoToInterface = goToInterface;
    if (continueCampaign) {
        mCampaignProfile = campaignProfile;
        mContinueCampaign = true;
        mCampaignId = campaignId;
        mNewCampaign = newCampaign;
    }
    return false;
}

bool Setup::loadCommandLine() {
    if (!mCommandLine.empty()) runScript(mCommandLine);
    return true;
}

void Setup::resetRestartState() {
    mJoinServer = false;
    mContinueSkirmish = false;
    mContinueCampaign = false;
    mHostServer = false;
    mGoToInterface = -1;
}

bool Setup::getExeInfo() {
    zarn::printStub("is this needed?", "RERiruVodOrez/Setup", 8082);
    return true;
}

bool Setup::makeArchive(const std::string&) {
    zarn::printStub("is this needed?", "RERiruVodOrez/Setup", __LINE__);
    return true;
}

bool Setup::restoreFolder(const std::string&) {
    zarn::printStub("is this needed?", "RERiruVodOrez/Setup", __LINE__);
    return true;
}

void exitCallback() {
    if (setup) setup->mExitRequested = true;
}

}  // namespace vosk::qv
