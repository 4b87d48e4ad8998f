#include "Engine/WorldObject/ObjectManager.h"

#include <algorithm>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/Object.h"

namespace vosk::zarn::world {

IObjectManager* objectManager = nullptr;

namespace {
ICuller* createCuller(uint32_t classId, const char* failure) {
    IBase* culler = classManager ? classManager->createInstance(classId, IID_ICuller, nullptr) : nullptr;
    if (culler == nullptr) streamError() << failure;
    return static_cast<ICuller*>(culler);
}
}  // namespace

ObjectManager::ObjectManager() {
    mPendingUpdateRemovals.reserve(64);
    mGridRefreshQueue.reserve(512);
    mRayCandidates.reserve(128);
    mMessageRemovals.reserve(128);
    mStaticCuller = createCuller(CID_BinTreeCuller, "can't create static culler");
    mDynamicCuller = createCuller(CID_QuadTreeCuller, "can't create dynamic culler");
    mNoCollisionCuller = createCuller(CID_BinTreeCuller, "can't create noCollisionCuller culler");
    mNoCollisionDynamicCuller = createCuller(CID_QuadTreeCuller, "can't create dynamic culler");
}

ObjectManager::~ObjectManager() {
    deleteAllRegisteredObjects();
    // Objects still held elsewhere no longer reach this manager.
    if (BObject<IObject>::mObjectManagerImpl == this) BObject<IObject>::mObjectManagerImpl = nullptr;
    if (BObject<ICompositeObject>::mObjectManagerImpl == this) BObject<ICompositeObject>::mObjectManagerImpl = nullptr;
    if (BObject<IPlayerObject>::mObjectManagerImpl == this) BObject<IPlayerObject>::mObjectManagerImpl = nullptr;
    for (ICuller* culler : {mStaticCuller, mDynamicCuller, mNoCollisionCuller, mNoCollisionDynamicCuller})
        if (culler) culler->release();
}

void ObjectManager::initMemory() {
    if (mMemoryPool == nullptr)
        mMemoryPool = createMemoryPool(int(sizeof(Message)), int(sizeof(Message)) * 1024, false, 0);
}

IBase* ObjectManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<ObjectManager>(iid, outer); }

int32_t ObjectManager::release() {
    int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* ObjectManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IObjectManager || iid == IID_IObjectManagerForImpl)
        return const_cast<ObjectManager*>(this);
    return nullptr;
}

void ObjectManager::registerObject(IObject* object) {
    if (object) mRegisteredObjects[object->getId()] = object;
}

void ObjectManager::unregisterObject(IObject* object) {
    if (object == nullptr) return;
    std::replace(mGridRefreshQueue.begin(), mGridRefreshQueue.end(), object, static_cast<IObject*>(nullptr));
    // Ids start again after deleteAllRegisteredObjects while objects held elsewhere live on: the
    // id's entry may belong to a newer object by now, which must stay registered.
    auto entry = mRegisteredObjects.find(object->getId());
    if (entry != mRegisteredObjects.end() && entry->second == object) mRegisteredObjects.erase(entry);
}

void ObjectManager::addObjectToNameHash(IObject* object) {
    if (object) mNameHash.add(object->getName(), object);  // the first object under a name keeps it
}

void ObjectManager::removeObjectFromNameHash(IObject* object) {
    if (object) mNameHash.remove(object->getName());
}

IObject* ObjectManager::getObjectFromNameHash(const std::string& name) {
    IObject** found = mNameHash.get(name);
    return found ? *found : nullptr;
}

void ObjectManager::addObjectToUpdate(IObject* object) {
    if (object) mUpdateObjects.set(object->getId(), object);
}

void ObjectManager::removeObjectFromUpdate(IObject* object) {
    if (object == nullptr) return;
    if (mUpdating)
        mPendingUpdateRemovals.push_back(object);
    else
        mUpdateObjects.erase(object->getId());
}

template <class Visit>
void ObjectManager::runPass(Visit visit) {
    mUpdating = true;
    // The next position is taken before the object runs: it may add objects, and removals wait.
    mUpdateObjects.walk([&](IObject* object) {
        if ((object->getFlags() & OFIsDisabled) == 0) visit(object);
    });
    mUpdating = false;
    for (IObject* object : mPendingUpdateRemovals) removeObjectFromUpdate(object);
    mPendingUpdateRemovals.clear();
}

void ObjectManager::updateObjects(float time, UpdateFreqencyType type, unsigned int value) {
    runPass([&](IObject* object) {
        if (object->getUpdateFrequencyType() == type) object->handleUpdate(time, value);
    });
    destroyMessages();
    destroyObjects();
    // Objects that went in the destruction pass with others are asked for only now: their
    // messages must not reach them.
    destroyMessages();
    checkMessages(time);
}

void ObjectManager::handleFrameUpdates(float time) {
    runPass([&](IObject* object) {
        if (object->getFlags() & OFHasFrameUpdate) object->handleFrameUpdate(time);
    });
}

bool ObjectManager::isRegistered(const Entry& entry) const {
    auto it = mRegisteredObjects.find(entry.first);
    return it != mRegisteredObjects.end() && it->second == entry.second;
}

void ObjectManager::destroyObject(IObject* object) {
    if (object == nullptr) return;
    mDestroyLists[mCurrentDestroyIndex].push_back({object->getId(), object});
    removeAllMessagesToRec(object);
}

void ObjectManager::destroyObjects() {
    while (!mDestroyLists[mCurrentDestroyIndex].empty()) {
        std::vector<Entry>& previous = mDestroyLists[mCurrentDestroyIndex];
        mCurrentDestroyIndex ^= 1;
        // Objects destroyed meanwhile go to the other list; the loop takes them next. An object
        // that an earlier one took with it when it went is no longer registered and is passed over.
        for (size_t i = 0; i < previous.size(); ++i) {
            if (!isRegistered(previous[i])) continue;
            IObject* object = previous[i].second;
            if ((object->getFlags() & OFIsActive) == 0) continue;
            if (object == mActiveObject) mActiveObject = nullptr;
            if (object == mCamera) mCamera = nullptr;  // made again on the next request
            object->immediateDestroy();
        }
        previous.clear();
    }
}

void ObjectManager::deleteAllRegisteredObjects() {
    destroyObjects();
    mControlPoints.clear();
    mFlagObjects.clear();

    for (auto& [id, object] : mRegisteredObjects) {
        IObject* parent = object->getParent();
        if (parent) parent->removeChild(static_cast<ICompositeObject*>(object));
    }
    std::vector<Entry> all;
    all.reserve(mRegisteredObjects.size());
    for (auto& [id, object] : mRegisteredObjects) {
        if (object->getParent() != nullptr) streamError() << "should not hold any non root parents here";
        all.push_back({id, object});
    }
    // Objects that are no longer active are held elsewhere; they leave when their last reference
    // goes. One that went with an earlier object is no longer registered and is passed over.
    for (const Entry& entry : all) {
        if (!isRegistered(entry)) continue;
        IObject* object = entry.second;
        if (object == mActiveObject) mActiveObject = nullptr;
        if (object->getFlags() & OFIsActive) object->immediateDestroy();
    }
    dropMessagesToUnregistered();

    mNameHash.clear();
    // Bin-tree entries still held by grid objects go with the bin trees' contents (the quad trees
    // keep theirs until the objects leave).
    for (ObjectMap* grid : {&mGridObjects, &mNoCollisionGridObjects})
        for (auto& [id, object] : *grid)
            if ((object->getFlags() & OFIsInDynamicCuller) == 0) object->setCullerHandle(0);
    for (ICuller* culler : {mStaticCuller, mDynamicCuller, mNoCollisionCuller, mNoCollisionDynamicCuller})
        if (culler) culler->clear();
    mGridObjects.clear();
    mGridDynamicObjects.clear();
    mNoCollisionGridObjects.clear();
    mNoCollisionGridDynamicObjects.clear();
    mUpdateObjects.clear();
    mGridRefreshQueue.clear();
    mLastId = 0;
    mCamera = nullptr;
    mActiveObject = nullptr;
}

// Made on first use from the template "ObjectManagerCamera" of the class "Camera": kept out of
// the grid, initialised and named "Camera". A template of that name left from an earlier camera
// is used again.
IObject* ObjectManager::getCamera() {
    if (mCamera != nullptr) return mCamera;
    const IObjectTemplate* cameraTemplate = nullptr;
    if (objectTemplateManager != nullptr) {
        cameraTemplate = objectTemplateManager->getTemplate(std::string("ObjectManagerCamera"));
        if (cameraTemplate == nullptr)
            cameraTemplate = objectTemplateManager->createTemplate("Camera", "ObjectManagerCamera");
    }
    if (cameraTemplate == nullptr) {
        streamError() << "can't create camera object template!";
        return nullptr;
    }
    mCamera = cameraTemplate->createObject();
    if (mCamera == nullptr) return nullptr;
    mCamera->updateFlags(0, OFIsInGrid);
    mCamera->init();
    mCamera->setName("Camera");
    return mCamera;
}

void ObjectManager::addDynamicObject(IObject*) { streamError() << "Do not use addDynamicObject()"; }

}  // namespace vosk::zarn::world
