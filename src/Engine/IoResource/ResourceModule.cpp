/*
 * Offers the working resource and cache manager classes by id, name and create function, and
 * registers the unit's console bindings in init and takes them back in close.
 */
#include "Engine/IoResource/ResourceModule.h"

#include <list>

#include "Engine/IoResource/CacheManager.h"
#include "Engine/IoResource/ResourceManager.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::io {

namespace {
// The unit's own commands: none (the resource manager's commands belong to the IO module).
std::list<ConsoleObject*>& resourceBindings() {
    // Built on first use and kept until the program ends, so init and close hand over the same
    // list object.
    static std::list<ConsoleObject*> bindings;
    return bindings;
}
}  // namespace

IBase* ResourceModule::create(uint32_t iid, IBase* outer) { return createInstanceOf<ResourceModule>(iid, outer); }

void ResourceModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ResourceManager, "vosk.zarn.io.ResourceManager.Standard", &ResourceManager::create});
    classes.push_back({CID_CacheManager, "vosk.zarn.io.CacheManager.Standard", &CacheManager::create});
}

bool ResourceModule::init() {
    mainConsoleObjects.registerConsoleObjects(resourceBindings());
    return true;
}

bool ResourceModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(resourceBindings());
    return true;
}

}  // namespace vosk::zarn::io
