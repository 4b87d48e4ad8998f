/*
 * Offers the world classes for creation by id, and sets up and tears down what they share: two
 * memory pools and the console command list. The command binding is handed the list while statics
 * are constructed, before init registers that list with the console. init makes a pool where its
 * pointer is null, and close releases the pools and unregisters the same list, so the two can be
 * called in turn more than once.
 */
#include "Engine/WorldObject/ObjectModule.h"

#include "Engine/Core/MemoryPool.h"
#include "Engine/WorldObject/BinTreeCuller.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectBlock.h"
#include "Engine/WorldObject/ObjectDrawer.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/ObjectPriorityCalculator.h"
#include "Engine/WorldObject/QuadTreeCuller.h"
#include "Engine/WorldObject/SpawnPointManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

// A function-local static is constructed on the first call, so the list exists when a static
// binding asks for it, whatever order the statics are initialised in.
std::list<ConsoleObject*>& objectModuleCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

// Given to the command below as its active condition, since the command's lambda dereferences
// objectManager without a test of its own.
bool hasObjectManager() { return objectManager != nullptr; }

SetConsoleClassDefaults sObjectDefaults("Object", c_fullAccess);
SetConsoleClassDefaults sTerrainDefaults("Terrain", c_fullAccess);
ConsoleMethod<void()> sRefreshTerrainSampling(objectModuleCommandList(), "refreshTerrainSampling",
                                              [] { objectManager->refreshTerrainSampling(); },
                                              {.active = &hasObjectManager});

}  // namespace

void ObjectModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ObjectManager, "vosk.zarn.world.ObjectManager.Standard", &ObjectManager::create});
    classes.push_back({CID_Object, "vosk.zarn.world.Object.Standard", &Object::create});
    classes.push_back({CID_CompositeObject, "vosk.zarn.world.CompositeObject.Standard", &CompositeObject::create});
    classes.push_back({CID_PlayerObject, "vosk.zarn.world.PlayerObject.Standard", &PlayerObject::create});
    classes.push_back(
        {CID_SpawnPointManager, "vosk.zarn.world.SpawnPointManager.Standard", &SpawnPointManager::create});
    classes.push_back({CID_ObjectDrawer, "vosk.zarn.world.ObjectDrawer.Standard", &ObjectDrawer::create});
    classes.push_back({CID_ObjectPriorityCalculator, "vosk.zarn.world.ObjectPriorityCalculator.Standard",
                       &ObjectPriorityCalculator::create});
    classes.push_back({CID_QuadTreeCuller, "vosk.zarn.world.Culler.QuadTreeCuller", &QuadTreeCuller::create});
    classes.push_back({CID_BinTreeCuller, "vosk.zarn.world.Culler.BinTreeCuller", &BinTreeCuller::create});
}

bool ObjectModule::init() {
    if (mObjectMemoryPool == nullptr) {
        // Read once, so that the pool and the recorded size agree even if the computed size
        // changes later. The chunk size is computed as int: blocks of 512 bytes give chunks of
        // 2097152 bytes, and a block must stay below 524288 bytes for the product to fit.
        const size_t blockSize = worldObjectBlockSize();
        mObjectMemoryPool = createMemoryPool(int(blockSize), int(blockSize) * ObjectPoolBlocksPerChunk, false, 0);
        noteWorldObjectPoolBlockSize(blockSize);
    }
    if (mMat4MemoryPool == nullptr)
        mMat4MemoryPool = createMemoryPool(int(sizeof(Mat4)), int(sizeof(Mat4)) * ObjectPoolBlocksPerChunk, false, 0);
    ObjectManager::initMemory();
    mainConsoleObjects.registerConsoleObjects(objectModuleCommandList());
    return true;
}

bool ObjectModule::close() {
    // The pointers are cleared after the release because init tests them: a stale one would make
    // the next init keep a released pool.
    if (mObjectMemoryPool != nullptr) mObjectMemoryPool->release();
    mObjectMemoryPool = nullptr;
    if (mMat4MemoryPool != nullptr) mMat4MemoryPool->release();
    mMat4MemoryPool = nullptr;
    mainConsoleObjects.unregisterConsoleObjects(objectModuleCommandList());
    return true;
}

}  // namespace vosk::zarn::world
