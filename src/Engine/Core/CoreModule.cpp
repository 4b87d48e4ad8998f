/*
 * Supplies three memory pool factories for registration, and sets up and takes down the core's
 * global services. What init creates or registers, close deletes or unregisters, except the memory
 * chunks.
 */
#include "Engine/Core/CoreModule.h"

#include "Engine/Core/GlobalAllocator.h"
#include "Engine/Core/ICoreCommands.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/Profiler.h"

namespace vosk::zarn {

// While this is null, init and close skip the command steps.
ICoreCommands* coreCommands = nullptr;

void Module::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_MemoryPool, "vosk.zarn.MemoryPool.Standard", &MemoryPool::create});
    classes.push_back({CID_MemoryPoolIndexable, "vosk.zarn.MemoryPool.Indexable", &MemoryPoolIndexable::create});
    classes.push_back({CID_MemoryPoolNull, "vosk.zarn.MemoryPool.Null", &MemoryPoolNull::create});
}

void Module::getSingletonList(std::vector<SingletonRegInfo>&) {}

bool Module::init() {
    if (coreCommands != nullptr) coreCommands->registerCommands();
    // Records this thread as the main thread and builds the eight size classes.
    initMemoryChunks();
    // An existing profiler is kept, so a repeated init does not leak one.
    if (profiler == nullptr) profiler = new Profiler(false);
    return true;
}

bool Module::close() {
    if (profiler != nullptr) {
        delete profiler;
        // Nulled so that a later init builds a new profiler.
        profiler = nullptr;
    }
    if (coreCommands != nullptr) coreCommands->unregisterCommands();
    return true;
}

}  // namespace vosk::zarn
