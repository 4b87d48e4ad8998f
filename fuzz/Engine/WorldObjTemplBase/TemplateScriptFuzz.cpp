// Arbitrary text run as a template script on a console with the world and template base modules'
// commands; then every template made is saved, the saved lines are run again on a fresh template
// manager, and those templates are saved too.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "TemplateScriptRun.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using template_script::runLines;
using template_script::saveAll;

namespace {

void freshTemplateManager() {
    if (objectTemplateManager != nullptr) {
        objectTemplateManager->deleteAll();
        objectTemplateManager->release();
    }
    objectTemplateManager =
        static_cast<IObjectTemplateManager*>(ObjectTemplateManager::create(IID_IObjectTemplateManager, nullptr));
    registerBaseTemplateClasses(*objectTemplateManager);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        setChannelStream(&sink);
        auto* core = new vosk::zarn::Module();
        classManager->registerServer(core);
        core->release();
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        auto* objects = new ObjectModule();
        classManager->registerServer(objects);
        objects->init();
        objectManager = static_cast<ObjectManager*>(ObjectManager::create(IID_IObjectManagerForImpl, nullptr));
        mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        mainConsoleObjects.registerConsoleObjects(objTemplBaseCommandList());
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    freshTemplateManager();
    runLines(std::string(reinterpret_cast<const char*>(data), size));
    const std::string saved = saveAll();
    freshTemplateManager();
    runLines(saved);
    (void)saveAll();
    objectTemplateManager->deleteAll();
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    Debug::flushPending();
    return 0;
}
