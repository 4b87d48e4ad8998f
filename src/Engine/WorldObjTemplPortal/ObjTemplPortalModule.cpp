/*
 * Makes the portal manager known to the engine: its class and singleton slot go into the
 * registration lists, and two "Portal" script properties join the console in init and leave it in
 * close. The properties look up portalManager at each access, so they can be built before a
 * manager exists.
 */
#include "Engine/WorldObjTemplPortal/ObjTemplPortalModule.h"

#include "Engine/WorldObjTemplPortal/PortalManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

std::list<ConsoleObject*>& portalCommandList() {
    // Built on the first call, because the static bindings below already ask for the list while
    // they are being initialised.
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

bool portalManagerExists() { return portalManager != nullptr; }
// Null without a manager or when it is another implementation; the getters then answer false or 0
// and the setters do nothing.
PortalManager* standardManager() { return dynamic_cast<PortalManager*>(portalManager); }

SetConsoleClassDefaults sPortalDefaults("Portal", 2);
constexpr ConsoleBindingOptions kOnPortalManager{.active = &portalManagerExists};

ConsoleProperty<bool> sShowStats(
    portalCommandList(), "showStats",
    [] {
        PortalManager* manager = standardManager();
        return manager != nullptr && manager->getShowStats();
    },
    [](bool on) {
        if (PortalManager* manager = standardManager()) manager->setShowStats(on);
    },
    kOnPortalManager);
ConsoleProperty<int> sDebugLevel(
    portalCommandList(), "debugLevel",
    [] {
        PortalManager* manager = standardManager();
        return manager != nullptr ? manager->getDebugLevel() : 0;
    },
    [](int level) {
        if (PortalManager* manager = standardManager()) manager->setDebugLevel(level);
    },
    kOnPortalManager);

}  // namespace

void ObjTemplPortalModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_PortalManager, "vosk.zarn.world.PortalManager.Standard", &PortalManager::create});
}

void ObjTemplPortalModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"PortalManager", singletonSlot(portalManager), IID_IPortalManager, CID_PortalManager});
}

bool ObjTemplPortalModule::init() {
    mainConsoleObjects.registerConsoleObjects(portalCommandList());
    return true;
}

bool ObjTemplPortalModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(portalCommandList());
    return true;
}

}  // namespace vosk::zarn::world
