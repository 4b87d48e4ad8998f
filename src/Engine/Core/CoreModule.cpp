#include "Engine/Core/CoreModule.h"

#include "Engine/Core/CoreCommands.h"
#include "Engine/Core/GlobalAllocator.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/Profiler.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn {

void Module::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_MemoryPool, "vosk.zarn.MemoryPool.Standard", &MemoryPool::create});
    classes.push_back({CID_MemoryPoolIndexable, "vosk.zarn.MemoryPool.Indexable", &MemoryPoolIndexable::create});
    classes.push_back({CID_MemoryPoolNull, "vosk.zarn.MemoryPool.Null", &MemoryPoolNull::create});
}

void Module::getSingletonList(std::vector<SingletonRegInfo>&) {}

bool Module::init() {
    mainConsoleObjects.registerConsoleObjects(coreConsoleObjects);
    // Records this thread as the main thread and builds the eight size classes.
    initMemoryChunks();
    if (profiler == nullptr) profiler = new Profiler(false);
    return true;
}

bool Module::close() {
    if (profiler != nullptr) {
        delete profiler;
        profiler = nullptr;
    }
    mainConsoleObjects.unregisterConsoleObjects(coreConsoleObjects);
    return true;
}

}  // namespace vosk::zarn
