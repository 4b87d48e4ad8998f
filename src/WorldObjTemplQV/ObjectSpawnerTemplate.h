#pragma once
// The object spawner template: which object template a spawner makes for each team, the respawn
// delay between a full and an empty server, how many objects a spawner keeps and makes in all, the
// radius within which the object made last keeps the delay from running, the use key, the holding
// of the new object, and the abandonment settings the vehicles it makes read.
#include <cstdint>
#include <map>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"

namespace vosk::zarn::world {

class ObjectSpawnerTemplate final
    : public GameTemplateKind<ObjectSpawnerTemplate, SimpleObjectTemplate, CID_ObjectSpawnerTemplate> {
public:
    // The most slots a spawner gets (each new spawner allocates one per count); a larger value is
    // refused with a warning and the template keeps the count it had.
    static constexpr uint32_t kMaxSlots = 1024;

    // The template itself for its own class id, the simple object template's and the object
    // template's; nothing else.
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    // The simple object template's lines, then the settings that differ from their defaults. The
    // effect, the damage when lost and active on start are not written.
    bool makeScript(io::IStream* stream) override;

    // A team that has a name keeps the first one.
    // A name the script form could not read back as its word is refused with a warning.
    void setObjectTemplate(uint32_t team, const std::string& name);
    void setObjectTemplate(const std::string& name) { setObjectTemplate(0, name); }
    // Every name in team order, each followed by a line feed.
    std::string getObjectTemplate() const;
    const std::map<uint32_t, std::string>& getTeamTemplates() const { return mTeamTemplates; }

    void setSpawnDelay(float seconds) { mMinSpawnDelay = mMaxSpawnDelay = seconds; }
    void spawnDelay(float seconds) { setSpawnDelay(seconds); }
    void setMinSpawnDelay(float seconds) { mMinSpawnDelay = seconds; }
    float getMinSpawnDelay() const { return mMinSpawnDelay; }
    void setMaxSpawnDelay(float seconds) { mMaxSpawnDelay = seconds; }
    float getMaxSpawnDelay() const { return mMaxSpawnDelay; }
    void setSpawnDelayAtStart(bool on) { mSpawnDelayAtStart = on; }
    bool getSpawnDelayAtStart() const { return mSpawnDelayAtStart; }
    void setTimeToLive(float seconds) { mTimeToLive = seconds; }
    float getTimeToLive() const { return mTimeToLive; }
    void setDistance(float metres) { mDistance = metres; }
    float getDistance() const { return mDistance; }
    void setTeam(uint32_t team) { mTeam = team; }
    uint32_t getTeam() const { return mTeam; }
    void setActiveOnStart(bool on) { mActiveOnStart = on; }
    bool getActiveOnStart() const { return mActiveOnStart; }
    void setNrOfObjectToSpawn(int count) { mNrOfObjectToSpawn = count; }
    int getNrOfObjectToSpawn() const { return mNrOfObjectToSpawn; }
    // Above kMaxSlots the count is refused with a warning naming the command and the value.
    void setMaxNrOfObjectSpawned(uint32_t count);
    uint32_t getMaxNrOfObjectSpawned() const { return mMaxNrOfObjectSpawned; }
    void setRadius(float metres) { mRadius = metres; }
    float getRadius() const { return mRadius; }
    void setUseButtonRadius(float radius) { mUseButtonRadius = radius; }
    float getUseButtonRadius() const { return mUseButtonRadius; }
    void setEffectOnSpawn(const std::string& name) { mEffectOnSpawn = name; }
    const std::string& getEffectOnSpawn() const { return mEffectOnSpawn; }
    void setSpawnOffset(const Vec3& offset) { mSpawnOffset = offset; }
    const Vec3& getSpawnOffset() const { return mSpawnOffset; }
    void setDamageWhenLost(float damage) { mDamageWhenLost = damage; }
    float getDamageWhenLost() const { return mDamageWhenLost; }
    void setHoldObject(bool on) { mHoldObject = on; }
    bool getHoldObject() const { return mHoldObject; }
    void setTeamOnVehicle(bool on) { mTeamOnVehicle = on; }
    bool getTeamOnVehicle() const { return mTeamOnVehicle; }

private:
    std::string mEffectOnSpawn;
    std::map<uint32_t, std::string> mTeamTemplates;
    float mMinSpawnDelay = 30.0f;
    float mMaxSpawnDelay = 60.0f;
    float mTimeToLive = 30.0f;
    float mDistance = 100.0f;
    uint32_t mTeam = 0;
    bool mSpawnDelayAtStart = false;
    bool mActiveOnStart = true;
    int mNrOfObjectToSpawn = -1;
    uint32_t mMaxNrOfObjectSpawned = 1;
    float mRadius = 5.0f;
    float mUseButtonRadius = 0.0f;
    Vec3 mSpawnOffset{0.0f, 0.0f, 0.0f};
    float mDamageWhenLost = 1.0f;
    bool mHoldObject = false;
    bool mTeamOnVehicle = false;
};

}  // namespace vosk::zarn::world
