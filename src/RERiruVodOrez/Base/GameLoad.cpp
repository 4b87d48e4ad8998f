// Loading a level into the game base, the object scripts of the mod and the level's precache script.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/Stream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "engine/console/Console.h"

namespace vosk::qv {

namespace {

// Runs a script through the main console with the first script argument and seven empty ones.
bool run(const std::string& path, const std::string& firstArgument = std::string()) {
    // Without a console the script counts as not run, which makes load() take its fallbacks.
    if (zarn::io::mainConsole == nullptr) return false;
    std::string result;
    const std::string e;
    return zarn::io::mainConsole->run(path, firstArgument, e, e, e, e, e, e, e, result);
}

bool fileExists(const std::string& path) { return zarn::io::fileManager && zarn::io::fileManager->fileExists(path); }

// A profiler section of the level load, timed only while the profiler is on.
class Phase {
public:
    explicit Phase(const char* name) : mTimer(mId, name) {}

private:
    // Members are initialised in the order of declaration, so mId must stay above mTimer, whose
    // constructor receives it.
    unsigned int mId = zarn::Profiler::NoTimer;
    zarn::ScopedProfilerTimer mTimer;
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

}  // namespace

bool Game::load(const std::string& levelPath, const std::string& gameStartup, const std::string& startupArgument) {
    // Kept so that the profiler, switched on for the load, can be put back as the caller had it.
    bool profilerWasOn = zarn::profiler && zarn::profiler->isEnabled();
    if (zarn::profiler) {
        zarn::profiler->setEnable(true);
        zarn::profiler->startGlobalTimer();
    }
    {
        Phase phase("game_init");
        // Must come before Init.con, which may set the level check; otherwise a level that sets
        // none would keep the value of the level loaded before it.
        setLevelCheck(kLevelCheckUnset);
        // A missing Init.con is only logged: the load goes on and still returns true.
        if (!fileExists(levelPath + "Init.con"))
            zarn::streamError() << "Level init.con file not found:" << levelPath << "Init.con";
        if (fileExists(levelPath + "lexiconAll.dat")) zarn::locale.loadLexicon(levelPath + "lexiconAll.dat", true);
        run(levelPath + "Init.con");
        // A base-game level played under the expansion needs the base game's archives too.
        if (gameServerHost != nullptr) {
            const std::string mapId = gameServerHost->getLevelMapId(levelPath);
            if (strcasecmp(mapId.c_str(), "KORRIN") == 0 &&
                strcasecmp(gameServerHost->getModId().c_str(), "Elmor1") == 0)
                gameServerHost->loadArchives("KORRIN");
        }
        run("Animations/AnimationStates.con");
    }
    {
        Phase phase("game_loadAllConFiles");
        // The level's Cache.con stands in for the scan of the object folder. The scan runs when
        // the cache is switched off, in which case Cache.con is not tried, or when running
        // Cache.con fails.
        if (!m_enableConFileCache || !run(levelPath + "Cache.con")) loadAllConFiles("objects/");
    }
    {
        Phase phase("game_preCacheObjects");
        if (zarn::world::objectTemplateManager) zarn::world::objectTemplateManager->preCacheObjects();
    }
    {
        Phase phase("game_preCacheStuff");
        zarn::streamDebug() << "Run precache.con";
        // Runs the kind of script writePrecache() produces, which creates and deletes one object
        // per template. The clean-up of objects and network manager follows at once, and has to
        // stay ahead of the startup and static object scripts, whose objects belong to the level.
        run(levelPath + "PreCache.con");
        zarn::streamDebug() << "precache.con ends";
    }
    {
        Phase phase("game_destroyObjects");
        if (zarn::world::objectManager) zarn::world::objectManager->destroyObjects();
    }
    {
        Phase phase("game_networkManagerClear");
        if (zarn::io::networkManager) zarn::io::networkManager->clear();
    }
    {
        Phase phase("game_loadGameStartup");
        run(levelPath + gameStartup, startupArgument);
    }
    {
        Phase phase("game_loadStaticObjects");
        run(levelPath + "StaticObjects.con");
    }
    {
        Phase phase("game_loadMaterialAndScoreSettings");
        run("Korrin/Game/MaterialManagerSettings.con");
        // The mode is read after the startup script has run, so a mode set there counts. TDM and
        // CTF try their own script and use the general one if that fails; another mode, such as
        // GPM_COOP, goes straight to the general one.
        const char* modeScript = m_gamePlayMode == GPM_TDM   ? "Korrin/Game/ScoreManagerSettingsTDM.con"
                                 : m_gamePlayMode == GPM_CTF ? "Korrin/Game/ScoreManagerSettingsCTF.con"
                                                             : nullptr;
        if (modeScript == nullptr || !run(modeScript)) run("Korrin/Game/ScoreManagerSettings.con");
    }
    // The report is written before the lightmap phase, so it leaves that phase out; with the old
    // setting restored, the phase is timed only if the profiler was on before the load.
    if (zarn::profiler) {
        zarn::profiler->stopGlobalTimer();
        zarn::profiler->reportFile("LoadingProfile.txt", 0.0f, 16, true);
        zarn::profiler->setEnable(profilerWasOn);
    }
    {
        Phase phase("game_loadLightmaps");
        if (zarn::world::objectManager)
            for (const auto& [id, object] : zarn::world::objectManager->getAllRegisteredObjects())
                if (object) object->updateComponents();
    }
    if (zarn::io::mainConsole) {
        // The limit has to be read before it is set to 0, so that the console gets its own limit
        // back.
        int history = zarn::io::mainConsole->getMaxHistorySize();
        zarn::io::mainConsole->setMaxHistorySize(0);
        zarn::io::mainConsole->setMaxHistorySize(history);
        for (int i = 0; i < 30; ++i) zarn::io::mainConsole->output(" ");
    }
    return true;
}

void Game::loadAllConFiles(const std::string& folder) {
    // Paths are gathered first and run afterwards, so the order of the scripts does not depend on
    // the order in which findFiles lists them.
    std::set<std::string, CaseInsensitiveLess> paths;
    std::list<zarn::io::FileInfo> files;
    if (zarn::io::fileManager) zarn::io::fileManager->findFiles(folder, true, files);
    for (const zarn::io::FileInfo& file : files) {
        // The search for ".con" is case-sensitive and accepts it anywhere in the name: "Gun.con"
        // passes, "Gun.CON" does not.
        if (file.isDirectory || file.size == 0 || file.name.find(".con") == std::string::npos) continue;
        std::string path = folder + file.name;
        if (!m_isAiLevel) {
            // Tested on the whole path, so that a folder named ai right below the folder counts too.
            std::string lower = path;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The separators on both sides limit this to whole folder names: "objects/AI/x.con" is
            // skipped, "objects/air/x.con" is not. On an AI level these scripts are kept.
            if (lower.find("/ai/") != std::string::npos || lower.find("\\ai\\") != std::string::npos) continue;
        }
        paths.insert(path);  // a path equal to one found earlier but for case stays out
    }
    zarn::streamDebug() << "loadAllConFiles from objects/";
    for (const std::string& path : paths) run(path);
}

uint8_t Game::checkAllConFiles() {
    uint8_t sum = 0;
    size_t count = 0;
    // The cast gives null for a missing manager or one of another type; the check value is then 0.
    auto* manager = dynamic_cast<zarn::world::ObjectTemplateManager*>(zarn::world::objectTemplateManager);
    if (manager) {
        for (const zarn::world::IObjectTemplate* t : manager->mTemplateList) {
            const std::string& name = t->getName();
            zarn::streamDebug() << "Template id: " << t->getId() << " named " << name;
            // The signed cast gives the same value on platforms where plain char is unsigned. The
            // running sum wraps at 255: 253 plus "A" (65) is 318, which leaves 63.
            for (char c : name) sum = static_cast<uint8_t>((sum + static_cast<signed char>(c)) % 255);
            ++count;
        }
    }
    zarn::streamDebug() << "NumTemplates loaded " << count << " check sum is " << static_cast<unsigned>(sum);
    return sum;
}

bool Game::writePrecache() {
    if (zarn::io::fileManager == nullptr) return false;
    zarn::io::IStream* file =
        zarn::io::fileManager->open(getGameLevelPath() + "PreCache.con", zarn::io::Create, zarn::io::Write, 0);
    if (file == nullptr) return false;
    std::string text = "Rem\nRem PreCache Objects\nRem\n\nObject.active __QV_NONE__\n";
    if (zarn::io::networkManager && zarn::world::objectTemplateManager) {
        for (const auto& [id, used] : zarn::io::networkManager->getPreCacheMap()) {
            const zarn::world::IObjectTemplate* t = zarn::world::objectTemplateManager->getTemplate(uint32_t(id));
            // An id without a template still gets its pair of lines, with an empty name after
            // "Object.create".
            text += "Object.create " + (t ? t->getName() : std::string()) + "\nObject.delete\n";
        }
    }
    text += "Object.active __QV_NONE__\n";
    bool whole = file->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
    // finishWriting stands left of the && so that it also runs after a short write; swapped, a
    // failed write would skip it.
    whole = zarn::io::finishWriting(file) && whole;
    file->release();
    return whole;
}

}  // namespace vosk::qv
