#pragma once
// The object manager: the registry of every world object by id, the name hash, the update list
// with its per-step and per-frame passes, the deferred destruction, and the spatial grid with its
// queries and line tests.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Core/RecyclingAllocator.h"
#include "Engine/Math/Frustum.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::world {

class ObjectPredicator;

inline constexpr uint32_t IID_IObjectManager = 50010;
inline constexpr uint32_t IID_IObjectManagerForImpl = 50011;
inline constexpr uint32_t CID_ObjectManager = 50012;

// Objects by id. Its entries come and go with every shot and every object that joins or leaves the
// grid: their nodes are kept and used again.
using ObjectMap =
    std::map<unsigned, IObject*, std::less<unsigned>, RecyclingAllocator<std::pair<const unsigned, IObject*>>>;

class IObjectManager : public IBase {
public:
    // Sets up the grid's quad trees for the square world between the two (x, z) corners.
    virtual void initGrid(const Vec2& min, const Vec2& max, int count, const Vec3& vector) = 0;
    virtual IObject* getObjectFromNameHash(const std::string& name) = 0;
    virtual void updateObjects(float time, UpdateFreqencyType type, unsigned int value) = 0;
    virtual void handleFrameUpdates(float time) = 0;
    virtual void updateTweakingObjects() = 0;
    virtual IObject* getObjectFromGrid(unsigned id) = 0;
    virtual IObject* getObjectFromNoCollisionGrid(unsigned id) = 0;
    virtual ObjectMap& getAllObjectsFromGrid() = 0;
    virtual ObjectMap& getAllNoCollisionObjectsFromGrid() = 0;
    // Sphere query: the root objects with collision touching the sphere, with their children.
    virtual void getObjectsFromGrid(const Pos3& centre, float radius, std::vector<IObject*>& out,
                                    ObjectPredicator* predicate) = 0;
    virtual void appendGetObjectsFromGrid(const Pos3& centre, float radius, std::vector<IObject*>& out,
                                          ObjectPredicator* predicate) = 0;
    virtual void clearGetObjectsFromGrid() = 0;
    // Frustum queries on the objects with, respectively without, collision.
    virtual void getObjectsFromGrid(const Frustum& frustum, std::vector<IObject*>& out, ObjectPredicator* predicate,
                                    bool testPartial, float value) = 0;
    virtual void getNoCollisionObjectsFromGrid(const Frustum& frustum, std::vector<IObject*>& out,
                                               ObjectPredicator* predicate, bool testPartial, float value) = 0;
    // Direction query: the objects along the segment from start to start + ray, nearest first.
    virtual void getObjectsFromGrid(const Pos3& start, const Vec3& ray, std::vector<IObject*>& out,
                                    ObjectPredicator* predicate, bool exact) = 0;
    virtual bool intersectLine(IObject*& hitObject, Vec3& hitPosition, Vec3& hitNormal, int& value, const Pos3& start,
                               const Vec3& ray, ObjectPredicator* predicate) = 0;
    virtual bool intersectLineWithSpheres(IObject*& hitObject, Vec3& hitPosition, Vec3& hitNormal, int& value,
                                          const Pos3& start, const Vec3& ray, ObjectPredicator* accept,
                                          ObjectPredicator* stop, float chance) = 0;
    virtual bool raycast(const Pos3& start, const Vec3& ray, ObjectPredicator* accept, ObjectPredicator* stop,
                         unsigned int* collisionLod) = 0;
    virtual void getAlwaysVisibleObjects(std::vector<IObject*>& out) = 0;
    virtual IObject* getActiveObject() const = 0;
    virtual void setActiveObject(IObject* object) = 0;
    virtual void destroyObjects() = 0;
    virtual void refreshTerrainSampling() = 0;
    virtual void refreshGridObject(IObject* object) = 0;
    virtual void updateObjectsInGrid() = 0;
    virtual IObject* getCamera() = 0;
    virtual std::vector<IObject*>& getObjectTempVector() = 0;

    // Game-mode objects register here from their init so that the rules, the AI and the menus
    // find them without searching the world. The add operations do not check their argument.
    // Returns the new entry's index.
    virtual int addControlPoint(IObject* object) = 0;
    virtual std::vector<IObject*>& getControlPointVector() = 0;
    virtual void addFlag(IObject* object) = 0;
    virtual std::vector<IObject*>& getFlagVector() = 0;
    // Player-control objects and supply depots by object id, spawners by their number; an id already
    // present keeps its entry. The depot form returns the map size - 1; the spawner form the
    // spawner's number (the map size - 1 while none was removed; the number it has when present),
    // its key in the spawner map and of getObjectSpawner.
    virtual void addPco(IObject* object) = 0;
    virtual ObjectMap& getPcoMap() = 0;
    virtual void removePco(IObject* object) = 0;
    virtual int addObjectSpawner(IObject* object) = 0;
    virtual ObjectMap& getObjectSpawnerMap() = 0;
    virtual void removeObjectSpawner(IObject* object) = 0;
    virtual int addSupplyDepot(IObject* object) = 0;
    virtual ObjectMap& getSupplyDepotMap() = 0;
    // The spawner that addObjectSpawner gave that number (compared as unsigned), or null.
    virtual IObject* getObjectSpawner(int id) const = 0;
    virtual void removeSupplyDepot(IObject* object) = 0;

    virtual const std::map<unsigned, IObject*>& getAllRegisteredObjects() const = 0;

    // Delayed messages: delivered to the object's handleMessage once `delay` seconds of steps have
    // passed, at the end of updateObjects; equal due times keep the order of posting.
    virtual void postMessage(IObject* object, TemplateMessage message, float delay) = 0;
    // Drops the object's queued messages at the next update pass.
    virtual void removeAllMessagesTo(IObject* object) = 0;
    // True when any message to the object is queued, whatever its kind.
    virtual bool checkForMessage(IObject* object, TemplateMessage message) = 0;

protected:
    ~IObjectManager() = default;
};

// The object side: registration, lists and destruction requests.
class IObjectManagerForImpl : public IObjectManager {
public:
    virtual uint32_t getNewID() = 0;
    virtual void registerObject(IObject* object) = 0;
    virtual void unregisterObject(IObject* object) = 0;
    virtual void deleteAllRegisteredObjects() = 0;
    virtual void addObjectToNameHash(IObject* object) = 0;
    virtual void removeObjectFromNameHash(IObject* object) = 0;
    virtual void addObjectToUpdate(IObject* object) = 0;
    virtual void removeObjectFromUpdate(IObject* object) = 0;
    virtual void addObjectToGrid(IObject* object) = 0;
    virtual void addAlwaysVisibleObject(IObject* object) = 0;
    virtual void removeAlwaysVisibleObject(IObject* object) = 0;
    virtual void updateObjectInGrid(IObject* object) = 0;
    virtual void removeObjectFromGrid(IObject* object) = 0;
    virtual void addObjectToTweaking(IObject* object) = 0;
    virtual void removeObjectFromTweaking(IObject* object) = 0;
    virtual void destroyObject(IObject* object) = 0;
    virtual void addDynamicObject(IObject* object) = 0;
    virtual void removeDynamicObject(IObject* object) = 0;

protected:
    ~IObjectManagerForImpl() = default;
};

// The one object manager; created as a singleton of the world module.
extern IObjectManager* objectManager;

}  // namespace vosk::zarn::world
