// Engine start-up and shutdown: the whole run of start, the module table walk and closeEngine.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/IBase.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/Io/System.h"
#include "QvMenu/QvAnimationNodes.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/EngineHooks.h"
#include "RERiruVodOrez/Program/LogService.h"
#include "engine/console/RemoteConsole.h"
#include "engine/console/RemoteConsoleServices.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/Program/System.h"

namespace vosk::qv {

// Runs the program from the command line to the exit code: it brings up the engine, then the
// world, loops until mainLoop returns false and takes things down in reverse. The module table
// drives both ends, as modules are registered and initialised in table order and closed backwards.
// closeEngine follows even a failed initEngine, so it has to cope with an engine that is only
// partly built. The remote console is started and ended separately and may be ended from within
// its own run.
int Setup::start(const std::string& commandLine) {
    installSignalHandlers();
    if (handleCommandLine(commandLine)) return kExitStopped;

    if (!mRestart) resetRestartState();
    bool served = false;
    if (initEngine()) {
        if (initWorld()) {
            served = true;
            if (!mRestart && mGoToInterface == -1) runScript("korrin/Game/Startup.con");
            while (mainLoop()) {
            }
            // Comes before closeEngine, which reports a ban list still marked unsaved and lets it
            // affect the exit code.
            saveBanListAgain();
            if (mWorldLoaded) unloadWorld();
        }
        // Also runs after a failed initWorld, which may have set up part of the world.
        closeWorld();
    }
    const bool saved = closeEngine(true);
    // A run that never served reports that first, even if saving failed as well.
    if (!served) return kExitNotServing;
    return saved ? kExitStopped : kExitNotSaved;
}

// The first step that fails ends the sequence; start then goes straight to closeEngine.
bool Setup::initEngine() {
    if (!initDebugCallBack()) return false;
    // A dedicated server is made headless before the modules are initialised. Its frame cap is
    // twice the simulation rate, so 30 steps a second would give a cap of 60.
    if (mDedicated) {
        setDisableSoundScript(true);
        mInteractive = false;
        mRendererActive = false;
        useNullRenderer(true);
        mFrameRateCap = 2.0f * zarn::g_simulationFps;
    }
    if (!initModules()) return false;
    setConsoleUseRelativePaths(true);
    if (!initMultiPlayer()) return false;
    if (!initLocal()) return false;
    if (!initFileSystem()) return false;
    initCustomGames();
    if (!initModDll()) return false;
    loadArchives(std::string(mCustomGame.id));

    zarn::streamLog() << "SystemInfo:";
    zarn::streamLog() << "-----------\n";
    if (System::getInfo()) {
        zarn::streamLog() << "Cpu:";
        zarn::streamLog() << "Running on " << System::m_ProcName << " at " << System::m_CPU_MHZ << " MHz";
        uint32_t f = System::m_CPU_Features;
        if (f & 0x80000000u) zarn::streamLog() << "Supports AMD 3DNow";
        if (f & 0x00800000u) zarn::streamLog() << "Supports MMX";
        if (f & 0x02000000u) zarn::streamLog() << "Supports SSE";
        if (f & 0x04000000u) zarn::streamLog() << "Supports SSE2";
        zarn::streamLog();
    }
    zarn::flushOutput();

    clearTerrainBase();
    mSimulationStep = 1.0f / zarn::g_simulationFps;
    if (!initConsole()) return false;
    // The name tags before the controller, which outlives them at close-down.
    mNametags = std::make_unique<Nametags>(mNameTagDistance, mNameTagDistanceScope);
    // An existing menu is kept. The path source set with a new one captures this object, which is
    // why closeEngine clears it.
    if (!mMenu) {
        mMenu = std::make_unique<QvMenu>();
        // The menu's video pictures are found under the current game folder.
        mosk::QvBinkNode::setModPathSource([this] { return getCurrentModPath(); });
    }
    return initTools();
}

bool Setup::initModules() {
    zarn::ClassManager* cm = zarn::classManager;
    // The table ends with a null entry. All modules are registered before the second loop
    // initialises any, so a module's init can rely on the classes of those after it.
    for (size_t i = 0; mModuleTable[i] != nullptr; ++i) cm->registerServer(mModuleTable[i]);

    cm->setDefaultClass(50040, 50041);  // the object interface: the plain object class ...
    cm->setDefaultClass(50040, 50061);  // ... replaced by the player object class
    cm->setDefaultClass(zarn::IID_IMemoryPool, zarn::CID_MemoryPool);
    cm->setDefaultClass(50000, 50001);  // the object grid
    cm->setSingletonClass("HeightMap", 2332269565u);
    cm->setSingletonClass("InputDeviceManager", zarn::io::CID_DX8InputDeviceManager);
    cm->initSingletons();

    for (size_t i = 0; mModuleTable[i] != nullptr; ++i) mModuleTable[i]->init();

    setWorldManagerClasses(50312, 50351, 50361);
    return true;
}

// Sends all six message types to one callback. It is the first step of initEngine, so the messages
// of the later steps already go there.
bool Setup::initDebugCallBack() {
    const zarn::DebugType order[] = {zarn::DTDebug, zarn::DTWarning, zarn::DTAssert,
                                     zarn::DTInfo,  zarn::DTError,   zarn::DTLog};
    for (zarn::DebugType t : order) zarn::setDebugCallback(t, &debugCallback);
    return true;
}

bool Setup::initMultiPlayer() { return createNetworkManager(); }

int Setup::getLanguageId() {
    // The value 9 is replaced by the id of English at the first request, and the result is kept.
    if (mLanguageId == 9) mLanguageId = languageIdOfName("English");
    return mLanguageId;
}

bool Setup::initLocal() {
    setGlobalLocale(getLanguageId());
    return true;
}

bool Setup::initModDll() {
    zarn::printStub("mod dll?", "RERiruVodOrez/Setup", 3895);
    return true;
}

bool Setup::initConsole() {
    setConsoleExitCallback(&exitCallback);
    return true;
}

bool Setup::initTools() { return true; }

void Setup::setClock(const zarn::Clock& clock) {
    // Only the address is kept, so the clock must outlive its use here and in the remote console
    // server.
    mClock = &clock;
    zarn::io::System::setClock(clock);
}

bool Setup::initTime() {
    zarn::io::System::setClock(*mClock);  // the time base starts again
    return true;
}

bool Setup::initServices(const std::string& userName, const std::string& password, int port) {
    // A running console is left as it is: a new user name, password or port takes effect only
    // after endServices.
    if (mRemoteConsoleRunning) return true;
    if (!mRemoteConsoleInRun) mEndedRemoteConsoleServer.reset();  // frees its port
    mRemoteConsoleServer = std::make_unique<zarn::io::Server>(port, userName, password, *mClock);
    // The server receives plain pointers, so the services must outlive it.
    mRemoteConsoleServer->addService(mConsoleRunService.get());
    mRemoteConsoleServer->addService(mConsoleMessageService.get());
    mRemoteConsoleServer->addService(mConsoleInfoService.get());
    mRemoteConsoleServer->addService(&logService);
    // A port that cannot be listened on means there is no server (the server has said why); the
    // admin settings keep the switch, so the next start tries again.
    if (!mRemoteConsoleServer->run() || !mRemoteConsoleServer->isAccepting()) {
        mRemoteConsoleServer.reset();
        return false;
    }
    mRemoteConsoleRunning = true;
    zarn::streamLog() << "The remote console listens on TCP port " << mRemoteConsoleServer->getListeningPort();
    zarn::streamWarning() << "initServices";
    return true;
}

bool Setup::endServices() {
    mRemoteConsoleRunning = false;
    // While the server is inside its own run it cannot be destroyed under the running call. It is
    // told to end and set aside, and a later initServices outside that run frees it.
    if (mRemoteConsoleInRun) {
        if (mRemoteConsoleServer) mRemoteConsoleServer->end();
        mEndedRemoteConsoleServer = std::move(mRemoteConsoleServer);
    } else
        mRemoteConsoleServer.reset();
    return true;
}

// Returns false if the admin settings or the ban list could not be saved, which start turns into
// its exit code. The teardown goes on either way, with menu, name tags and world templates
// released before the modules close.
bool Setup::closeEngine(bool) {
    mRendererActive = false;
    bool saved = saveAdminSettings();
    if (mBanListUnsaved) {
        zarn::streamWarning() << "The ban list's last change was not saved (see the warning at that change)";
        saved = false;
    }
    destroyMenuObjects();
    mMenu.reset();
    mosk::QvBinkNode::setModPathSource(nullptr);
    mNametags.reset();
    releaseWorldTemplates();
    size_t count = 0;
    while (mModuleTable[count] != nullptr) ++count;
    // The test comes before the decrement: three modules are closed as 2, 1, 0, and an empty table
    // closes none without the unsigned index wrapping.
    for (size_t i = count; i-- > 0;) mModuleTable[i]->close();
    return saved;
}

// Does not return: the process exits here without going through closeEngine, so nothing is saved.
// The output is flushed first to get the message out.
void Setup::displayErrorWindow(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", "Korrin Error", text.c_str());
    zarn::flushOutput();
    std::exit(kExitFatal);
}

}  // namespace vosk::qv
