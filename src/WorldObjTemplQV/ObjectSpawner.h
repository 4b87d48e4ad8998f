#pragma once
// Object spawners: invisible placed objects that make objects (vehicles) of their team's template at
// their own place and keep them coming. Each object made takes one of the template's slots; when a
// slot's object is gone or wrecked, or the object made last has left the radius, the respawn delay
// runs down and a new object comes. The delay shrinks as the server fills. A spawner can follow the
// control point of its group, be limited to a number of objects, wait for a use key, and hold the
// object it made on a moving carrier until the object's engine runs. All of it on the game server
// only: elsewhere a spawner has no slots and never spawns.
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "WorldObjTemplQV/ObjectSpawnerTemplate.h"

namespace vosk::zarn::world {

class ObjectSpawner final : public SimpleObject, public IObjectSpawner {
public:
    explicit ObjectSpawner(const ObjectSpawnerTemplate* objectTemplate);

    // The simple object's init, then the registration with the object manager, whose answer is
    // the object spawner id.
    void init() override;
    // Out of the object manager's and the spawn-point manager's lists; the objects it keeps wake.
    void destroy() override;
    void handleFrameUpdate(float frameTime) override;
    // The object base's lines, then "Object.setOSId" and "Object.setTeam" where they apply.
    bool makeScript(io::IStream* stream) override;

    // Makes one object now; its object id, or -1.
    int spawnObject();
    // The spawn timer from the player count: the maximum delay on an empty server, the minimum on
    // a full one.
    void calcSpawnDelay();

    void setActive(bool active) override;
    bool getActive() const { return mActive; }
    // In the pre-game status the next spawn is at once and the team is the team on start too.
    void setTeam(int team) override;
    int getTeam() const { return mTeam; }
    void setTeamOnStart(unsigned team) { mTeam = mTeamOnStart = int(team); }
    int getTeamOnStart() const { return mTeamOnStart; }
    // An id above 0 also lists the spawner in the spawn-point manager under it.
    void setOSId(int id);
    int getGroupId() const { return mGroupId; }
    uint32_t getOSId() const override { return uint32_t(mGroupId); }
    uint32_t getWorldObjectId() const override { return getId(); }
    void setButtonPressed() { mButtonPressed = true; }
    bool getButtonPressed() const { return mButtonPressed; }
    void setUsed(bool used) override { mButtonPressed = used; }
    bool getHasUseButton() const { return getUseButtonRadius() > 0.0f; }
    float getUseButtonRadius() const override;
    void setSpawnOffset(const Vec3& offset) { mSpawnOffset = offset; }
    const Vec3& getSpawnOffset() const { return mSpawnOffset; }
    uint8_t getObjectSpawnerId() const { return mObjectSpawnerId; }
    void playEffectOnObjectSpawner() override;
    int getLastSpawned() const { return mLastSpawned; }
    // The held object is let go at the next frame update.
    void dropSpawnedObject() { mHoldObject = false; }
    // The last spawned id while the object is held, else -1.
    uint32_t getHoldObjectId() const override { return uint32_t(mHoldObject ? mLastSpawned : -1); }
    void reset() override;

    float getSpawnTimer() const { return mSpawnTimer; }
    const std::vector<int>& getSlots() const { return mSlots; }
    int getObjectsLeftToSpawn() const { return mObjectsLeftToSpawn; }
    bool getHoldObject() const { return mHoldObject; }
    const ObjectSpawnerTemplate* getSpawnerTemplate() const { return mSpawnerTemplate; }

    // The rotation, in degrees, that an object made at the transformation gets.
    static Vec3 spawnRotation(const Mat4& transformation);

protected:
    ~ObjectSpawner() override;

private:
    void unregister();
    void resetSlots();
    void startTimer();
    void holdStep();
    void letGo(IObject* held);
    Vec3 carrierSpeed(IObject* held) const;

    const ObjectSpawnerTemplate* mSpawnerTemplate = nullptr;
    int mGroupId = -1;
    std::vector<int> mSlots;
    int mLastSpawned = -1;
    float mSpawnTimer = 0.0f;
    std::vector<float> mSlotTimesToLive;
    bool mActive = true;
    int mTeam = 0;
    int mTeamOnStart = 0;
    std::map<int, const IObjectTemplate*> mTeamTemplates;
    int mObjectsLeftToSpawn = -1;
    bool mButtonPressed = false;
    Vec3 mSpawnOffset{0.0f, 0.0f, 0.0f};
    uint8_t mObjectSpawnerId = 0;
    const IObjectTemplate* mEffectTemplate = nullptr;
    bool mHoldObject = false;
    bool mRegistered = false;
};

// The first object of the template class of engines: the node itself, else (searched the same way)
// its next sibling, else down its first child. `engine` is left alone when there is none.
void getEngineFromChildsAndSiblings(ICompositeObject* node, ICompositeObject*& engine);

}  // namespace vosk::zarn::world
