#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Hash.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::world {

class ObjectManager final : public IObjectManagerForImpl {
public:
    static constexpr size_t NameHashBuckets = 3011;

    ObjectManager();
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    IObject* getObjectFromNameHash(const std::string& name) override;
    void updateObjects(float time, UpdateFreqencyType type, unsigned int value) override;
    void handleFrameUpdates(float time) override;
    void updateTweakingObjects() override {}
    IObject* getActiveObject() const override { return mActiveObject; }
    void setActiveObject(IObject* object) override { mActiveObject = object; }
    void destroyObjects() override;
    void refreshTerrainSampling() override {}
    IObject* getCamera() override;
    std::vector<IObject*>& getObjectTempVector() override {
        mObjectTempVector.clear();
        return mObjectTempVector;
    }
    const std::map<unsigned, IObject*>& getAllRegisteredObjects() const override { return mRegisteredObjects; }

    uint32_t getNewID() override { return ++mLastId; }
    void registerObject(IObject* object) override;
    void unregisterObject(IObject* object) override;
    void deleteAllRegisteredObjects() override;
    void addObjectToNameHash(IObject* object) override;
    void removeObjectFromNameHash(IObject* object) override;
    void addObjectToUpdate(IObject* object) override;
    void removeObjectFromUpdate(IObject* object) override;
    void addObjectToTweaking(IObject*) override {}
    void removeObjectFromTweaking(IObject*) override {}
    void destroyObject(IObject* object) override;
    void addDynamicObject(IObject* object) override;
    void removeDynamicObject(IObject*) override {}

    void* getObjectGrid() { return nullptr; }

private:
    struct NoCaseName {
        uint32_t hashFunction(const std::string& s) const { return calcStringHashValueNoCase(s); }
        bool equalFunction(const std::string& a, const std::string& b) const;
    };
    using Entry = std::pair<unsigned, IObject*>;
    bool isRegistered(const Entry& entry) const;
    // The walk shared by the step and frame passes.
    template <class Visit>
    void runPass(Visit visit);

    int32_t mRefCount = 1;
    IBase* mDynamicCuller = nullptr;
    [[maybe_unused]] bool mStaticCullerOptimized = false;
    IBase* mStaticCuller = nullptr;
    IBase* mNoCollisionCuller = nullptr;
    IBase* mNoCollisionDynamicCuller = nullptr;
    IObject* mActiveObject = nullptr;
    Hash<std::string, IObject*, NoCaseName> mNameHash{NoCaseName(), NameHashBuckets};
    bool mUpdating = false;
    std::vector<IObject*> mPendingUpdateRemovals;
    std::map<unsigned, IObject*> mUpdateObjects;
    std::vector<IObject*> mGridRefreshQueue;
    std::map<unsigned, IObject*> mRegisteredObjects;
    std::vector<Entry> mDestroyLists[2];
    int mCurrentDestroyIndex = 0;
    std::vector<IObject*> mObjectTempVector;
    uint32_t mLastId = 0;
    IObject* mCamera = nullptr;
};

}  // namespace vosk::zarn::world
