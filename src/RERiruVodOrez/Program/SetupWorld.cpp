// World initialisation, loading and unloading, and the start of the hosted game.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "AI/IAIMain.h"
#include "AI/IAISettingsModifier.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/ToolObject/ObjectEditor.h"
#include "Engine/WorldObjTemplFx/Emitter.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "QvMenu/Controls.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {
// The kinds of game instance (the game modes of the setup object).
constexpr int kModeSingle = 0, kModeClient = 1, kModeServer = 2;
}  // namespace

// The admin's own settings file is the server he means to run: without it the server does not start
// on the defaults (another port, no join password) but says so. A restart has just saved it.
bool Setup::serverSettingsFileOpens() const {
    if (mConfigRefused) {
        zarn::streamError() << "+config \"" << zarn::escapeForLog(mRefusedConfigName)
                            << "\" refused: the server settings file is one plain file name of at most "
                            << zarn::kMaxSettingsNameLength
                            << " characters in the settings folder: the server does not start";
        return false;
    }
    if (!mConfigNamed || mRestart) return true;
    const std::string path = getValidLoadSettingsDir("Settings/" + mConfigName);
    zarn::io::File file;
    if (!path.empty() && file.open(path, zarn::io::Open, zarn::io::Read, 0)) return true;
    zarn::streamError() << "+config " << mConfigName << ": the server settings file \"" << zarn::escapeForLog(path)
                        << "\" cannot be opened: the server does not start";
    return false;
}

bool Setup::initWorld() {
    if (!loadPreStartUp()) return false;
    if (!initTime()) return false;
    if (!initMenu()) return false;
    // The menu's profile load took the player name of the profile; the command line's stays the
    // one in use.
    if (menu::MenuManager* pages = mMenu ? mMenu->getMenuManager() : nullptr; pages != nullptr && !mPlayerName.empty())
        pages->getGeneralOptions()->setPlayerName(mPlayerName);
    if (game != nullptr) return true;
    if (!mDedicated && mInteractive) return true;

    zarn::streamDebug() << "Dedicated Server, textbased running..";
    if (!serverSettingsFileOpens()) return false;
    loadServerSettings();
    mDedicated = true;
    runScript(getValidLoadSettingsDir("Settings/maplist.con"));
    if (!checkMapList()) return false;
    storeMaplist(nextLevelInMaplist(true));
    if (mMenu) {
        // The host page's copy of the settings, which the hosted game reads.
        mMenu->loadServerSettings();
        zarn::streamDebug() << "Dedicated server setting level to: " << mCurrentLevel;
        mMenu->setCurrentMap(mCurrentLevel);
    }

    const ServerSettings& s = mServerSettings;
    zarn::streamDebug() << "startHostGame: " << s.serverName << " maxplayers: " << s.serverMaxPlayers
                        << " scoreLimit: " << s.serverScoreLimit;
    startHostGame(
        s.serverName, s.serverMaxPlayers, s.serverScoreLimit, s.serverGameTime,
        static_cast<float>(s.serverGameStartDelay), 0.0f, static_cast<float>(s.serverSoldierFriendlyFire / 100.0),
        static_cast<float>(s.serverVehicleFriendlyFire / 100.0), static_cast<float>(s.serverTicketRatio / 100.0),
        s.serverNumberOfRounds, s.serverSpawnTime, std::string(s.serverPassword), s.serverFreeCamera);
    // The hosting lines are shown at once, not when the next line of output comes.
    zarn::flushOutput();
    return true;
}

bool Setup::loadPreStartUp() {
    checkDefaultProfile();
    checkSettingsFiles(getValidLoadSettingsDir("Settings/"));
    checkSettingsFiles(getValidLoadSettingsDir("Settings/Restart/"));
    runScript(getValidLoadSettingsDir("Settings/Default.con"));
    runScript(getValidLoadSettingsDir("Settings/Profile.con"));
    menu::MenuManager* pages = mMenu ? mMenu->getMenuManager() : nullptr;
    if (pages != nullptr) pages->getGeneralOptions()->loadGeneralOptions();
    // The message lists are laid out from the sizes the scripts set.
    if (mMenu) mMenu->initIngameChat();
    if (pages != nullptr) {
        menu::SoundOptions& sound = *pages->getSoundOptions();
        sound.loadSoundOptions();
        sound.applySoundOptions();
        menu::VideoOptions& video = *pages->getVideoOptions();
        video.loadVideoOptions();
        video.reApplyAllVideoOptions();
        // The profile's key bindings: the control maps are made from them.
        pages->getControls()->loadAllControls();
        if (!mPlayerName.empty()) pages->getGeneralOptions()->setPlayerName(mPlayerName);
    }
    if (mMenu) mMenu->update();
    return true;
}

bool Setup::loadWorld(const std::string&) {
    if (mWorldLoaded) unloadWorld();
    mWorldLoaded = true;
    runScript("Korrin/Game/Init.con");
    return true;
}

bool Setup::unloadWorld() {
    if (!mWorldLoaded) return false;
    mWorldLoaded = false;
    // No radio message may name a control point of the level that goes.
    if (QvMenu* menu = gameServerHost != nullptr ? gameServerHost->getMenu() : nullptr)
        menu->forgetRadioControlPoints();
    if (game) game->unload();
    // The object editor holds level objects (its ground sources and markers): it lets go of them
    // before they are destroyed.
    zarn::tool::getObjectEditor()->forgetWorldObjects();
    if (zarn::world::objectManager) {
        auto* impl = static_cast<zarn::world::IObjectManagerForImpl*>(
            zarn::world::objectManager->queryInterface(zarn::world::IID_IObjectManagerForImpl));
        if (impl) {
            zarn::streamDebug() << "deleteAllRegisteredObjects start";
            impl->deleteAllRegisteredObjects();
            zarn::streamDebug() << "deleteAllRegisteredObjects end";
        }
    }
    if (game) {
        IGame* old = game;
        game = nullptr;
        old->close();
        old->release();
    }
    return true;
}

bool Setup::loadStartup(const std::string& fileName) {
    runScript(mLevelPath + fileName);
    return true;
}

bool Setup::initGame() {
    switch (mGameMode) {
        case kModeSingle:
        case kModeServer: setGame(CID_GameServer); break;
        case kModeClient: setGame(CID_GameClient); break;
        default: zarn::streamError() << "Unimplemented game mode"; break;
    }
    if (game == nullptr) zarn::formatError("Failed to create game instance");
    return true;
}

void Setup::startHostGame(const std::string& serverName, int maxPlayers, int scoreLimit, int gameTimeMinutes,
                          float gameStartDelay, float unused, float soldierFriendlyFire, float vehicleFriendlyFire,
                          float ticketRatio, int numberOfRounds, int spawnTime, std::string password, bool freeCamera) {
    (void)unused;
    (void)freeCamera;  // the free camera's enable flag belongs to the object templates
    // Nothing draws particles here: emitters give off none until Debug.enableParticles says so.
    if (mDedicated || !mRendererActive) zarn::world::Emitter::mDebugNoParticles = true;
    if (mWorldLoaded) return;

    // The hosted level is the catalogue's current one: the level's load asks for its map id.
    if (mMenu) mMenu->setCurrentLevel();
    loadWorld(std::string());
    mGameMode = kModeServer;
    setGame(CID_GameServer);
    if (game == nullptr || !game->init()) return;

    auto* server = static_cast<IGameServer*>(game->queryInterface(IID_IGameServer));
    if (server == nullptr) {
        zarn::streamError() << "server not started";
    } else {
        const ServerSettings& s = mServerSettings;
        server->setGameInfo(gameTimeMinutes * 60, scoreLimit, 2, maxPlayers);
        server->setGameLevelPath(mLevelPath);
        server->setMaxNameTagDistance(mNameTagDistance, mNameTagDistanceScope);
        server->setNrOfRounds(numberOfRounds);
        server->setTimeToNextWave(static_cast<float>(spawnTime));
        server->setSpawnDelay(static_cast<float>(s.serverSpawnDelay));
        server->setSoldierFFRatio(soldierFriendlyFire);
        server->setVehicleFFRatio(vehicleFriendlyFire);
        server->setDelayBeforeStartingGame(gameStartDelay);
        server->setTicketRatio(ticketRatio);
        game->setReconnectPassword(mReconnectPassword);
        server->setNumReconnectSlots(mReconnectSlots);
        // The host page's values when a menu controller holds them, else the settings'.
        const int axisRatio = mMenu ? mMenu->getAxisTeamRatio() : s.serverAxisTeamRatio;
        const int alliedRatio = mMenu ? mMenu->getAlliedTeamRatio() : s.serverAlliedTeamRatio;
        const int coopAiSkill = mMenu ? mMenu->getCoopAiSkill() : s.serverCoopAiSkill;
        const int coopCpu = mMenu ? mMenu->getCoopCpu() : s.serverCoopCpu;
        const std::string hostName = mMenu ? mMenu->getServerName() : serverName;
        server->setTeamRatio(static_cast<float>(axisRatio), static_cast<float>(alliedRatio));

        ai::IAIMain::hostSystemQuotient = -1.0;
        switch (mGamePlayMode) {
            case GPM_CTF:
                server->setGameStartup("ctf.con");
                game->setGamePlayMode(GPM_CTF);
                break;
            case GPM_CQ:
                server->setGameStartup("conquest.con");
                game->setGamePlayMode(GPM_CQ);
                break;
            case GPM_TDM:
                server->setGameStartup("tdm.con");
                game->setGamePlayMode(GPM_TDM);
                break;
            case GPM_COOP:
                // The bots' skill from the settings' percentage, before the AI's scripts run.
                if (ai::IAISettingsModifier::instance != nullptr)
                    ai::IAISettingsModifier::instance->setBotSkill(static_cast<float>(coopAiSkill / 100.0));
                runScript("Korrin/Game/AIDefault.con");
                runScript("Korrin/Game/AIBehaviours.con");
                server->setGameStartup("coop.con");
                game->setGamePlayMode(GPM_COOP);
                // The AI's share of the step, now when the AI is already started, else when the
                // level's scripts start it.
                ai::IAIMain::hostSystemQuotient = coopCpu / 100.0;
                if (ai::IAIMain::instance != nullptr) ai::IAIMain::instance->setAISystemQuotient(coopCpu / 100.0);
                break;
            default: break;
        }

        // Without its game port the server cannot do its work: that is a failure of the program.
        if (!server->startServer(s.serverIP, s.serverPort, "", 0)) {
            zarn::streamError() << "Cannot serve the game on port " << s.serverPort << " of address \"" << s.serverIP
                                << "\"";
            zarn::flushOutput();
            std::exit(kExitNotServing);
        }
        server->setPassword(password);
        // Server-browser reporting, at the address and the port the game server is bound to (with
        // port 0 the system's pick).
        if (mMenu) mMenu->startHost(server->getServerAddress(), server->getPort(), s.serverInternet);

        server->setBandwidthChokeLimit(s.serverBandwidthChokeLimit);
        server->setMaxAllowedConnectionType(getServerMaxAllowedConnectionType());
        server->setAllowNoseCam(s.serverAllowNoseCam);
        server->setExternalViews(s.serverExternalViews);
        server->setMaxNameTagDistance(static_cast<float>(s.serverNameTagDistance),
                                      static_cast<float>(s.serverNameTagDistanceScope));
        server->setAutoBalanceTeam(s.serverAutoBalanceTeams);
        server->setKickBack(s.serverKickBack);
        server->setKickBackOnSplash(s.serverKickBackOnSplash);
        server->setSoldierFFRatioOnSplash(static_cast<float>(s.serverSoldierFriendlyFireOnSplash / 100.0));
        server->setVehicleFFRatioOnSplash(static_cast<float>(s.serverVehicleFriendlyFireOnSplash / 100.0));
        server->setTKPunishMode(s.serverTKPunishMode);

        zarn::streamLog() << "\nGameStart:";
        zarn::streamLog() << "-----------\n";
        zarn::streamLog() << "StartHost:" << hostName;
        zarn::streamLog() << "Level:" << server->getGameLevelPath() << server->getGameStartup();

        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        int year = local.tm_year + 1900, month = local.tm_mon + 1;
        zarn::formatLog("Time:%04d/%02d/%02d:%02d.%02d", year, month, local.tm_mday, local.tm_hour, local.tm_min);
        server->setUniqueSessionString(mHostName + zarn::formatString("_%04d%02d%02d_%02d%02d", year, month,
                                                                      local.tm_mday, local.tm_hour, local.tm_min));
        renameAndReOpenPureLog(server->getUniqueSessionString() + "_Server");

        loadBanList();
        mHosting = true;
        mShowDebriefing = false;
    }
    if (zarn::world::objectManager) zarn::world::objectManager->refreshTerrainSampling();
}

bool Setup::createLocalPlayer(const std::string&, int, const std::string&) {
    zarn::printStub("createLocalPlayer", "RERiruVodOrez/Setup", 5857);
    return true;
}

namespace {
int cameraIndex(int team) {
    if (team <= 0) team = 1;
    int index = team - 1;
    return index > 1 ? 1 : index;
}
}  // namespace

const Vec3f& Setup::getBeforeSpawnCameraPosition(int team) const {
    return mBeforeSpawnCameraPositions[cameraIndex(team)];
}

void Setup::setBeforeSpawnCameraPosition(int team, const Vec3f& position) {
    mBeforeSpawnCameraPositions[cameraIndex(team)] = position;
}

}  // namespace vosk::qv
