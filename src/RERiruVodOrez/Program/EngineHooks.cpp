/*
 * Passes the start-up's choices on to the engine's world, terrain, renderer, network and locale
 * parts, mostly as single calls. No state is kept here, since the results live in engine globals.
 * A language name goes through languageIdOfName first, which yields the id that setGlobalLocale
 * takes.
 */
#include "RERiruVodOrez/Program/EngineHooks.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/Rend/NullRenderer.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/WorldModule.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "QVScoreSystem/IScoreManager.h"

namespace vosk::qv {

void setDisableSoundScript(bool disable) { zarn::world::SimpleObject::setDisableSoundScript(disable); }

void useNullRenderer(bool on) { zarn::rend::useNullDeviceRenderer = on; }

void clearTerrainBase() { zarn::geom::setTerrainBase(nullptr); }

void destroyMenuObjects() {}

void releaseWorldTemplates() {
    // The template manager may not exist yet, in which case there is nothing to delete.
    if (zarn::world::objectTemplateManager != nullptr) zarn::world::objectTemplateManager->deleteAll();
    zarn::streamWarning() << "geom::geometryTemplateManager->deleteAll() temporarly removed, must be put back in order "
                             "to restart levels";
}

void setWorldManagerClasses(unsigned spawnPointManager, unsigned materialManager, unsigned scoreManager) {
    zarn::world::setSpawnPointManager(spawnPointManager);
    zarn::world::setMaterialManager(materialManager);
    zarn::world::setScoreManager(scoreManager);
}

bool createNetworkManager() {
    // Deleting null does nothing, so the first call and a repeated one take the same path.
    // Pointers to the previous manager are invalid from here on.
    delete zarn::io::networkManager;
    zarn::io::networkManager = new zarn::io::NetworkManager();
    zarn::io::setSocketManager();
    return zarn::io::networkManager != nullptr && zarn::io::socketManager != nullptr;
}

int languageIdOfName(const std::string& name) {
    // Exact, case-sensitive comparison in id order, so the first match wins. Id 0 is also the
    // first entry, so a result of 0 does not tell a match from a miss.
    for (int id = 0; id < zarn::LocaleLanguageCount; ++id)
        if (zarn::Locale::getLanguage(static_cast<zarn::LocaleId>(id)) == name) return id;
    return 0;
}

void setGlobalLocale(int languageId) { zarn::locale.setLocale(static_cast<zarn::LocaleId>(languageId)); }

void loadModLexicon(const std::string& path) { zarn::locale.loadLexicon(path, true); }

}  // namespace vosk::qv
