#pragma once
// The standard portal manager and the two components it gives objects.
#include <array>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"

namespace vosk::zarn::world {

// A set of subscribers per event type, each pointer at most once, in pointer order.
class PortalCallbackSets {
public:
    // False when the callback is already in the set (or the type is not one of the two).
    bool subscribeEvents(PortalEventType type, IPortalEventCallback* callback);
    void unSubscribeEvents(PortalEventType type, IPortalEventCallback* callback);
    // Calls every subscriber of the event's type; one that unsubscribes meanwhile is still called.
    void broadcastEvent(PortalEvent* event);

private:
    static bool validType(PortalEventType type) { return static_cast<unsigned>(type) < unsigned(PortalEventTypeCount); }
    std::array<std::set<IPortalEventCallback*>, PortalEventTypeCount> mCallbacks;
};

class PortalPassing final : public IPortalPassing, public PortalCallbackSets, public RefCounted {
public:
    PortalPassing(const Vec3& coordinate, IObject* sector) : mCoordinate(coordinate), mSector(sector) {}

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    IObject* getSector() override { return mSector; }
    void setSector(IObject* sector) override { mSector = sector; }
    const Vec3& getPortalPassingCoordinate() override { return mCoordinate; }

private:
    ~PortalPassing() override = default;

    Vec3 mCoordinate;
    IObject* mSector;
};

class Sector final : public ISector, public PortalCallbackSets, public RefCounted {
public:
    Sector() = default;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    void getObjects(std::list<IObject*>& out) override { out.insert(out.end(), mObjects.begin(), mObjects.end()); }
    void addObject(IObject* object) override { mObjects.insert(object); }
    void removeObject(IObject* object) override { mObjects.erase(object); }

private:
    ~Sector() override = default;

    std::set<IObject*> mObjects;
};

class PortalManager final : public IPortalManager, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);

    PortalManager() = default;
    ~PortalManager() override;
    PortalManager(const PortalManager&) = delete;
    PortalManager& operator=(const PortalManager&) = delete;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void registerPortalPassingObject(IObject* object, const Vec3& coordinate) override;
    void unRegisterPortalPassingObject(IObject* object) override;
    void registerSectorObject(IObject* object) override;
    void unRegisterSectorObject(IObject* object) override;
    bool subscribeGlobalEvents(PortalEventType type, IPortalEventCallback* callback) override {
        return mGlobalCallbacks.subscribeEvents(type, callback);
    }
    void unSubscribeGlobalEvents(PortalEventType type, IPortalEventCallback* callback) override {
        mGlobalCallbacks.unSubscribeEvents(type, callback);
    }
    bool subscribePortalPassingObjectEvents(PortalEventType type, IObject* object,
                                            IPortalEventCallback* callback) override;
    bool unSubscribePortalPassingObjectEvents(PortalEventType type, IObject* object,
                                              IPortalEventCallback* callback) override;
    bool subscribeSectorEvents(PortalEventType type, IObject* sectorObject, IPortalEventCallback* callback) override;
    bool unSubscribeSectorEvents(PortalEventType type, IObject* sectorObject, IPortalEventCallback* callback) override;
    void update(float dt) override;
    // Nothing is drawn on the server.
    void renderStats() override {}

    void setShowStats(bool on) { mShowStats = on; }
    bool getShowStats() const { return mShowStats; }
    // Above 0 the crossings are traced, above 1 also the current sector and the grid query.
    void setDebugLevel(int level) { mDebugLevel = level; }
    int getDebugLevel() const { return mDebugLevel; }

    // One portal crossing found in a step.
    struct PortalCollision {
        uint32_t portalId;
        Vec3 normal;  // world space
        Vec3 point;   // world space
        IObject* sectorObject;
        ISector* sector;
        float depth;  // the collider's plane distance
    };
    // Tests the segment against the sector object's portals (from `to` back to `from` when
    // `reversed`) and appends the crossing found, which it returns; null when there is none.
    PortalCollision* checkAddPortalCollision(std::vector<PortalCollision>& collisions, IObject* sectorObject,
                                             const Vec3& from, const Vec3& to, bool reversed);

private:
    struct PassingData {
        Vec3 lastPosition;
        PortalPassing* passing;
    };

    void updateObject(IObject* object, PassingData& data);
    // Takes the object's component away and drops the manager's reference.
    void dropPassing(IObject* object, PassingData& data);

    std::map<IObject*, PassingData> mPortalMap;
    std::set<IObject*> mSectors;
    PortalCallbackSets mGlobalCallbacks;
    bool mShowStats = false;
    int mDebugLevel = 0;
    std::vector<PortalCollision> mCollisions;
    std::vector<IObject*> mCandidates;
};

}  // namespace vosk::zarn::world
