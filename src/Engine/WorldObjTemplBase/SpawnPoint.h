#pragma once
// Spawn points and their template: simple objects at which other objects are put into the world,
// turned by the template's spawn rotation, after which the point refuses further spawns for its
// prevention delay.
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ISpawnPoint.h"

namespace vosk::zarn::world {

class SpawnPointTemplate : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_SpawnPointTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    // The simple object template's lines, then the four spawn lines, always.
    bool makeScript(io::IStream* stream) override;

    // Degrees: x yaw, y pitch, z roll.
    void setSpawnRotation(const Vec3& rotation) { mSpawnRotation = rotation; }
    const Vec3& getSpawnRotation() const { return mSpawnRotation; }
    // Kept and written back; spawning does not apply it.
    void setSpawnPositionOffset(const Pos3& offset) { mSpawnPositionOffset = offset; }
    const Pos3& getSpawnPositionOffset() const { return mSpawnPositionOffset; }
    void setSpawnPreventionDelay(float seconds) { mSpawnPreventionDelay = seconds; }
    float getSpawnPreventionDelay() const { return mSpawnPreventionDelay; }
    void setSpawnId(uint32_t id) { mSpawnId = id; }
    uint32_t getSpawnId() const { return mSpawnId; }

private:
    Vec3 mSpawnRotation{0, 0, 0};
    Pos3 mSpawnPositionOffset{0, 0, 0};
    float mSpawnPreventionDelay = 0.0f;
    uint32_t mSpawnId = 0;
};

class SpawnPoint : public SimpleObject, public ISpawnPoint {
public:
    // Invisible until init shows it (unless the template creates its objects invisible).
    explicit SpawnPoint(const SpawnPointTemplate* objectTemplate);

    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t getSpawnId() const override { return mSpawnId; }
    bool spawn(IObject* object, float time) override;
    bool isOccupied(float time) override { return mLastSpawnTime + mSpawnPreventionDelay > time; }

    const Pos3& getSpawnPositionOffset() const { return mSpawnPositionOffset; }

protected:
    ~SpawnPoint() override = default;

private:
    Vec3 mSpawnRotation;
    Pos3 mSpawnPositionOffset;
    float mSpawnPreventionDelay;
    uint32_t mSpawnId;
    // Minus the delay at first, so that a spawn at any time from 0 on succeeds.
    float mLastSpawnTime;
};

}  // namespace vosk::zarn::world
