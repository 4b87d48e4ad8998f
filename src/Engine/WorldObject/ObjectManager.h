/*
 * Tracks world objects by raw pointer in several indexes, mostly under the id that getNewID hands
 * out. An object is registered, and may also stand in the name hash, the update table and the
 * grids. updateObjects runs the matching objects, then drops messages, destroys the queued
 * objects, drops messages again and delivers what is due. Changes that would disturb a running
 * walk are held back: update removals wait for the end of the pass, and destroy requests wait in
 * one of two alternating lists.
 */
#pragma once
// The engine's object manager: the registry, name hash, update passes, delayed messages and the
// quad-tree grids of the world objects behind IObjectManager.
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Hash.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/UpdateTable.h"

namespace vosk::zarn {
class IMemoryPool;
}

namespace vosk::zarn::world {

// Registration takes no reference on the object, so an object must be unregistered before its
// memory goes.
class ObjectManager : public IObjectManagerForImpl {
public:
    static constexpr size_t NameHashBuckets = 3011;
    // The largest quad-tree radius initGrid builds: nine levels of splitting down to 32 units.
    static constexpr float MaxGridRadius = 32.0f * 512.0f - 2.0f;

    // Creates the four cullers through the class manager. One that can't be made is logged and
    // stays null, so code that uses a culler has to test it.
    ObjectManager();
    // Deletes the registered objects first, while the cullers still exist for them to leave, and
    // releases the cullers last.
    virtual ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    // Answers this object for its three interface ids without adding a reference, and null for any
    // other id.
    IBase* queryInterface(uint32_t iid) const override;

    void initGrid(const Vec2& min, const Vec2& max, int count, const Vec3& vector) override;
    // Null when no object stands under the name. Adding and removing both use the object's name at
    // that moment, so a name must not change while the object is in the hash.
    IObject* getObjectFromNameHash(const std::string& name) override;
    // The type selects which objects are updated, but message handling and destruction run on
    // every call, whatever the type. Disabled objects are passed over.
    void updateObjects(float time, UpdateFreqencyType type, unsigned int value) override;
    // Visits only enabled objects flagged OFHasFrameUpdate. It neither destroys queued objects nor
    // delivers messages; those wait for updateObjects.
    void handleFrameUpdates(float time) override;
    void updateTweakingObjects() override {}
    IObject* getObjectFromGrid(unsigned id) override;
    IObject* getObjectFromNoCollisionGrid(unsigned id) override;
    ObjectMap& getAllObjectsFromGrid() override { return mGridObjects; }
    ObjectMap& getAllNoCollisionObjectsFromGrid() override { return mNoCollisionGridObjects; }
    void getObjectsFromGrid(const Pos3& centre, float radius, std::vector<IObject*>& out,
                            ObjectPredicator* predicate) override;
    void appendGetObjectsFromGrid(const Pos3& centre, float radius, std::vector<IObject*>& out,
                                  ObjectPredicator* predicate) override;
    void clearGetObjectsFromGrid() override;
    void getObjectsFromGrid(const Frustum& frustum, std::vector<IObject*>& out, ObjectPredicator* predicate,
                            bool testPartial, float value) override;
    void getNoCollisionObjectsFromGrid(const Frustum& frustum, std::vector<IObject*>& out, ObjectPredicator* predicate,
                                       bool testPartial, float value) override;
    void getObjectsFromGrid(const Pos3& start, const Vec3& ray, std::vector<IObject*>& out, ObjectPredicator* predicate,
                            bool exact) override;
    bool intersectLine(IObject*& hitObject, Vec3& hitPosition, Vec3& hitNormal, int& value, const Pos3& start,
                       const Vec3& ray, ObjectPredicator* predicate) override;
    bool intersectLineWithSpheres(IObject*& hitObject, Vec3& hitPosition, Vec3& hitNormal, int& value,
                                  const Pos3& start, const Vec3& ray, ObjectPredicator* accept, ObjectPredicator* stop,
                                  float chance) override;
    bool raycast(const Pos3& start, const Vec3& ray, ObjectPredicator* accept, ObjectPredicator* stop,
                 unsigned int* collisionLod) override;
    void getAlwaysVisibleObjects(std::vector<IObject*>&) override {}
    IObject* getActiveObject() const override { return mActiveObject; }
    void setActiveObject(IObject* object) override { mActiveObject = object; }
    // Repeats until the current list is empty, so objects queued by a destruction go in the same
    // call. Entries that are no longer registered or no longer active are skipped, which makes
    // queuing an object twice harmless.
    void destroyObjects() override;
    void refreshTerrainSampling() override;
    // The queue can come to hold nulls, because unregisterObject overwrites an object's places in
    // it instead of erasing them.
    void refreshGridObject(IObject* object) override { mGridRefreshQueue.push_back(object); }
    void updateObjectsInGrid() override;
    IObject* getCamera() override;
    // The camera getCamera answers; not owned.
    void setCamera(IObject* camera) { mCamera = camera; }
    // One vector is shared by all callers and emptied on each call, so a result must be used up
    // before anyone asks again.
    std::vector<IObject*>& getObjectTempVector() override {
        mObjectTempVector.clear();
        return mObjectTempVector;
    }

    int addControlPoint(IObject* object) override;
    std::vector<IObject*>& getControlPointVector() override { return mControlPoints; }
    void addFlag(IObject* object) override { mFlagObjects.push_back(object); }
    std::vector<IObject*>& getFlagVector() override { return mFlagObjects; }
    void addPco(IObject* object) override;
    ObjectMap& getPcoMap() override { return mPcos; }
    void removePco(IObject* object) override;
    int addObjectSpawner(IObject* object) override;
    ObjectMap& getObjectSpawnerMap() override { return mObjectSpawners; }
    void removeObjectSpawner(IObject* object) override;
    int addSupplyDepot(IObject* object) override;
    ObjectMap& getSupplyDepotMap() override { return mSupplyDepots; }
    IObject* getObjectSpawner(int id) const override;
    void removeSupplyDepot(IObject* object) override;

    // This is the live map: destroying an object can erase its entry and invalidate an iterator.
    // deleteAllRegisteredObjects copies the entries before it destroys for that reason.
    const std::map<unsigned, IObject*>& getAllRegisteredObjects() const override { return mRegisteredObjects; }

    void postMessage(IObject* object, TemplateMessage message, float delay) override;
    void removeAllMessagesTo(IObject* object) override;
    bool checkForMessage(IObject* object, TemplateMessage message) override;

    // Increments first, so the first id is 1. deleteAllRegisteredObjects sets the counter back to
    // 0, after which ids repeat.
    uint32_t getNewID() override { return ++mLastId; }
    void registerObject(IObject* object) override;
    void unregisterObject(IObject* object) override;
    // Works off the destroy queue, detaches objects from their parents, then destroys the active
    // ones. Inactive objects survive, yet lose their places in the name hash, grids and update
    // table.
    void deleteAllRegisteredObjects() override;
    void addObjectToNameHash(IObject* object) override;
    void removeObjectFromNameHash(IObject* object) override;
    void addObjectToUpdate(IObject* object) override;
    // During a pass the object is only noted and stays in the table until the walk ends. Its id is
    // read then, so it must outlive the pass.
    void removeObjectFromUpdate(IObject* object) override;
    void addObjectToGrid(IObject* object) override;
    void addAlwaysVisibleObject(IObject*) override {}
    void removeAlwaysVisibleObject(IObject*) override {}
    void updateObjectInGrid(IObject*) override {}
    void removeObjectFromGrid(IObject* object) override;
    void addObjectToTweaking(IObject*) override {}
    void removeObjectFromTweaking(IObject*) override {}
    // Only queues the object and asks for its messages to be dropped; it lives on until
    // destroyObjects.
    void destroyObject(IObject* object) override;
    void addDynamicObject(IObject* object) override;
    void removeDynamicObject(IObject*) override {}

    void* getObjectGrid() { return nullptr; }

    // The class-wide pool of message records, 1,024 to a chunk: made by the first call only.
    static void initMemory();
    static inline IMemoryPool* mMemoryPool = nullptr;

    // The message machinery of the update pass: drops the messages of the objects asked for, and
    // advances the message clock by `time` and delivers what is due.
    void removeAllMessagesToRec(IObject* object);
    void destroyMessages();
    void checkMessages(float time);
    // One checkMessages delivers the messages due when it starts plus this many more; the rest
    // wait for the next step.
    static constexpr size_t ExtraMessagesPerCheck = 1000;
    float getMessageTime() const { return mMessageTime; }

    // Terrain lighting of static objects.
    float getObjectIntensity(IObject* object);
    void calcObjectIntensityRecursive(IObject* object);
    void setIntensityObjectGeometry(IObject* object, float value);
    // Five points around direction x distance x 1.1 from the origin, -22.5 to +13.5 degrees.
    void getSamplePoints(const Vec3& direction, const Vec3& origin, float distance, std::vector<Vec3>& out);

    // The cullers, for tests and tools.
    ICuller* getStaticCuller() const { return mStaticCuller; }
    ICuller* getDynamicCuller() const { return mDynamicCuller; }
    ICuller* getNoCollisionCuller() const { return mNoCollisionCuller; }
    ICuller* getNoCollisionDynamicCuller() const { return mNoCollisionDynamicCuller; }
    bool isStaticCullerOptimized() const { return mStaticCullerOptimized; }

private:
    using Entry = std::pair<unsigned, IObject*>;
    // Needs both id and pointer to match and never dereferences the pointer, so it can be asked
    // about an object that is already gone. If id 7 now belongs to a newer object, an old entry
    // for 7 fails.
    bool isRegistered(const Entry& entry) const;
    // Objects released without a destroy request (deleting everything) leave no messages behind.
    void dropMessagesToUnregistered();
    // The walk shared by the step and frame passes.
    template <class Visit>
    void runPass(Visit visit);

    // Culler entries.
    ICuller* cullerFor(uint32_t flags) const;
    void addCullerEntry(IObject* object);
    void updateCullerEntry(IObject* object);
    void removeCullerEntry(IObject* object);
    void refreshDynamicEntries(ObjectMap& objects);
    void frustumQuery(ICuller* staticCuller, ICuller* dynamicCuller, const Frustum& frustum, std::vector<IObject*>& out,
                      ObjectPredicator* predicate, bool testPartial);
    void gatherRayCandidates(const Pos3& start, const Vec3& ray);
    void collectLineObjects(IObject* candidate, std::vector<IObject*>& out, ObjectPredicator* accept,
                            ObjectPredicator* stop);

    struct Message {
        float due;
        IObject* target;
        TemplateMessage message;
    };

    // Starts at 1, so whoever creates the manager holds the first reference.
    int32_t mRefCount = 1;
    ICuller* mDynamicCuller = nullptr;
    bool mStaticCullerOptimized = false;
    ICuller* mStaticCuller = nullptr;
    ICuller* mNoCollisionCuller = nullptr;
    ICuller* mNoCollisionDynamicCuller = nullptr;
    IObject* mActiveObject = nullptr;
    StringHashNoCase<IObject*> mNameHash{StringHashNoCaseFunc(), NameHashBuckets};
    // Must be false again before runPass replays the pending removals; otherwise each would be
    // appended to the very list being walked.
    bool mUpdating = false;
    std::vector<IObject*> mPendingUpdateRemovals;
    UpdateTable mUpdateObjects;
    ObjectMap mGridObjects, mGridDynamicObjects, mNoCollisionGridObjects, mNoCollisionGridDynamicObjects;
    RayCandidates mRayCandidates;
    std::vector<IObject*> mGridRefreshQueue;
    // Ordered by id, so deleteAllRegisteredObjects reaches lower ids first.
    std::map<unsigned, IObject*> mRegisteredObjects;
    // With object A in list 0, the index flips to 1 before A is destroyed; if that queues B, B
    // lands in list 1 and the list being walked doesn't grow. The next round takes list 1 and
    // flips back to 0.
    std::vector<Entry> mDestroyLists[2];
    int mCurrentDestroyIndex = 0;
    std::vector<IObject*> mObjectTempVector;
    uint32_t mLastId = 0;
    IObject* mCamera = nullptr;
    // Both lists are emptied by deleteAllRegisteredObjects before it destroys the remaining
    // objects, so they keep no pointers to them.
    std::vector<IObject*> mControlPoints, mFlagObjects;
    // The spawners stand under the number addObjectSpawner gave them, the others by object id.
    ObjectMap mPcos, mObjectSpawners, mSupplyDepots;
    float mMessageTime = 0.0f;
    std::list<Message, RecyclingAllocator<Message>> mMessages;
    std::vector<IObject*> mMessageRemovals;
    // The frustum query's work lists and the line tests' lists, kept between calls.
    std::vector<IObject*> mInsideList, mPartialList, mLineTestList, mLineCollectList;
};

}  // namespace vosk::zarn::world
