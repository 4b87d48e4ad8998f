#pragma once
// The game's spawn points and their template (kind "SpawnPoint"): a point belongs to a spawn group
// of the spawn-point manager, may be switched off, closes while the armour it is mounted on is
// critically damaged, and may ask for a free vehicle at hand for the player spawning there.
#include <cstdint>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ISpawnPoint.h"

namespace vosk::qv {

inline constexpr uint32_t CID_QVSpawnPointTemplate = 38045;

class QVSpawnPointTemplate : public zarn::world::SimpleObjectTemplate {
public:
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);
    uint32_t getClassID() const override { return CID_QVSpawnPointTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new spawn point; a template without a group or with a group above 127 is reported first and
    // still makes its point.
    zarn::world::IObject* createObject() const override;
    // The simple object template's lines, then the eight spawn lines, always.
    bool makeScript(zarn::io::IStream* stream) override;

    void setSpawnRotation(const zarn::Vec3& rotation) { mSpawnRotation = rotation; }
    const zarn::Vec3& getSpawnRotation() const { return mSpawnRotation; }
    void setSpawnPositionOffset(const zarn::Pos3& offset) { mSpawnPositionOffset = offset; }
    const zarn::Pos3& getSpawnPositionOffset() const { return mSpawnPositionOffset; }
    void setSpawnPreventionDelay(float seconds) { mSpawnPreventionDelay = seconds; }
    float getSpawnPreventionDelay() const { return mSpawnPreventionDelay; }
    void setSpawnId(uint32_t id) { mSpawnId = id; }
    uint32_t getSpawnId() const { return mSpawnId; }
    // -1: no group.
    void setGroup(int group) { mGroup = group; }
    int getGroup() const { return mGroup; }
    void setActive(bool on) { mActive = on; }
    bool getActive() const { return mActive; }
    void setEnterOnSpawn(bool on) { mEnterOnSpawn = on; }
    bool getEnterOnSpawn() const { return mEnterOnSpawn; }
    void setAIEnterOnSpawn(bool on) { mAIEnterOnSpawn = on; }
    bool getAIEnterOnSpawn() const { return mAIEnterOnSpawn; }
    void setSpawnAsParaTroper(bool on) { mSpawnAsParaTroper = on; }
    bool getSpawnAsParaTroper() const { return mSpawnAsParaTroper; }

private:
    zarn::Vec3 mSpawnRotation{0, 0, 0};
    zarn::Pos3 mSpawnPositionOffset{0, 0, 0};
    float mSpawnPreventionDelay = 0.0f;
    uint32_t mSpawnId = 0;
    int32_t mGroup = -1;
    bool mActive = true;
    bool mEnterOnSpawn = false;
    bool mAIEnterOnSpawn = false;
    bool mSpawnAsParaTroper = false;
};

class QVSpawnPoint : public zarn::world::SimpleObject, public zarn::world::ISpawnPoint {
public:
    // Takes the dummy geometry while the spawn-point manager shows dummies.
    explicit QVSpawnPoint(const QVSpawnPointTemplate* objectTemplate);

    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    zarn::IBase* queryInterface(uint32_t iid) const override;

    // Joins the template's group in the spawn-point manager.
    void init() override;
    // Leaves the spawn-point manager first.
    void immediateDestroy() override;
    // Both mark the group's average position for recomputation.
    void setAbsolutePosition(const zarn::Pos3& position) override;
    using SimpleObject::updateFlags;
    void updateFlags(uint32_t set, uint32_t clear) override;

    const QVSpawnPointTemplate* getSpawnTemplate() const;
    // The template's group.
    int getGroup() const;
    uint32_t getSpawnId() const override { return mSpawnId; }
    // Whether a player (a bot with forAI) of the team may spawn here now.
    bool getActive(bool forAI, int team) const;
    // The vehicle a spawning player of the team is to enter, or null.
    zarn::world::IObject* getObjectToEnter(bool forAI, int team) const;
    // Puts the object at the point; false for no object. The time is not used.
    bool spawn(zarn::world::IObject* object, float time) override;
    // True while the world time is before the last spawn time plus the prevention delay.
    bool isOccupied(float time) override;
    void setActive(bool on) override { mActive = on; }
    bool getActiveFlag() const { return mActive; }

protected:
    ~QVSpawnPoint() override = default;

private:
    // The entry radius the spawning player needs a vehicle within; 0 when none is needed.
    float entryRadius(bool forAI) const;

    float mSpawnPreventionDelay;
    uint32_t mSpawnId;
    float mLastSpawnTime;
    bool mActive;
};

// The spawn point that carries the interface; null for null and for a point of another class.
QVSpawnPoint* getQVSpawnPoint(zarn::world::ISpawnPoint* point);
const QVSpawnPoint* getQVSpawnPoint(const zarn::world::ISpawnPoint* point);

}  // namespace vosk::qv
