#pragma once
// The armour component of a world object: hit points, the critical and destroyed states it tells
// its object of, the damage-effect levels its template gives it, periodic damage from water, deep
// water and lying upside down, the last hitter and the objects it recently collided with.
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;
class IObjectTemplate;

inline constexpr uint32_t IID_IArmor = 50340;

// The effect objects of one damage level: templates and the places on the object they are put
// at, in parallel order. The object template owns them.
struct DamageEffects {
    std::vector<const IObjectTemplate*> templates;
    std::vector<Vec3> positions;
};

// Damage level to its effects; a level entered with no effects maps to null. Levels above 0 are
// hit points, 0 the default destroyed level, -m the destroyed level for material m (-1 also in
// water).
using DamageEffectsMap = std::map<int, DamageEffects*>;

class IArmor : public IBase {
public:
    virtual void init(IObject* object) = 0;
    // At most 128.
    virtual void setMaxHitPoints(float value) = 0;
    virtual float getMaxHitPoints() const = 0;
    // Raises the maximum when above it; ignored once destroyed unless the armour can be repaired.
    virtual void setHitPoints(float value) = 0;
    virtual float getHitPoints() const = 0;
    // Both act only on the server.
    virtual void damage(float amount) = 0;
    virtual void heal(float amount) = 0;
    virtual void setCriticalDamage(float value) = 0;
    virtual float getCriticalDamage() const = 0;
    virtual void setMaterial(int material) = 0;
    virtual int getMaterial() const = 0;
    virtual void setDamageMod(float value) = 0;
    virtual float getDamageMod() const = 0;
    virtual void setAngleMod(float value) = 0;
    virtual float getAngleMod() const = 0;
    virtual void setSpeedMod(float value) = 0;
    virtual float getSpeedMod() const = 0;
    virtual void setDamageFromWater(bool on) = 0;
    virtual bool getDamageFromWater() const = 0;
    // Also restarts the running countdown.
    virtual void setWaterDamageDelay(float seconds) = 0;
    virtual float getWaterDamageDelay() const = 0;
    virtual void setLastHitMaterialIndex(int material) = 0;
    virtual int getLastHitMaterialIndex() const = 0;
    virtual int getLastGroundHitMaterialIndex() const = 0;
    virtual void setLastHitPlace(Vec3 place) = 0;
    virtual Vec3 getLastHitPlace() const = 0;
    // Remembered for 2 seconds.
    virtual void setLastHitPlayer(int playerId) = 0;
    virtual int getLastHitPlayer() const = 0;
    virtual void setLastHitCanTK(bool on) = 0;
    virtual bool getLastHitCanTK() const = 0;
    virtual void setLastHitDamageType(int type) = 0;
    virtual int getLastHitDamageType() const = 0;
    virtual IObject* getObject() const = 0;
    // Once per simulation step; always true.
    virtual bool update(float deltaTime) = 0;
    // True while the armour tells its object of a change of state.
    virtual bool isSendingMessage() const = 0;
    virtual void setExplosionRadius(float value) = 0;
    virtual float getExplosionRadius() const = 0;
    virtual void setExplosionMaterial(int material) = 0;
    virtual int getExplosionMaterial() const = 0;
    virtual void setExplosionForce(float value) = 0;
    virtual float getExplosionForce() const = 0;
    virtual void setExplosionForceMod(float value) = 0;
    virtual float getExplosionForceMod() const = 0;
    virtual void setExplosionForceMax(float value) = 0;
    virtual float getExplosionForceMax() const = 0;
    virtual void setSinkInToLandAfterDeathSpeed(float value) = 0;
    virtual float getSinkInToLandAfterDeathSpeed() const = 0;
    virtual bool isDestroyed() const = 0;
    virtual bool isCriticalDamaged() const = 0;
    virtual void setHpLostWhileCriticalDamage(float value) = 0;
    virtual float getHpLostWhileCriticalDamage() const = 0;
    virtual void setHpLostWhileUpSideDown(float value) = 0;
    virtual float getHpLostWhileUpSideDown() const = 0;
    virtual void setHpLostWhileDamageFromWater(float value) = 0;
    virtual float getHpLostWhileDamageFromWater() const = 0;
    // The object collided during this step.
    virtual void collision() = 0;
    virtual void setCanBeRepairedAndDestroyed(bool on) = 0;
    virtual bool getCanBeRepairedAndDestroyed() const = 0;
    // In water this step, or the terrain's water surface is above the object.
    virtual bool getCollisionWithWater() = 0;
    virtual void setLastCollisionHeight(float height) = 0;
    virtual float getLastCollisionHeight() const = 0;
    virtual void setDeepWaterLevel(float value) = 0;
    virtual float getDeepWaterLevel() const = 0;
    virtual void setHpLostWhileDamageFromDeepWater(float value) = 0;
    virtual float getHpLostWhileDamageFromDeepWater() const = 0;
    virtual void setDamageFromDeepWater(bool on) = 0;
    virtual bool getDamageFromDeepWater() const = 0;
    virtual void setDeepWaterDamageDelay(float seconds) = 0;
    virtual float getDeepWaterDamageDelay() const = 0;
    // The objects that hurt it by collision within the last second (at most 15).
    virtual void addColObject(IObject* object) = 0;
    // The ring of 16 slots behind the list.
    virtual IObject* const* getColObjectList() const = 0;
    virtual void clearColObjectList() = 0;
    virtual bool isInColList(IObject* object) const = 0;
    virtual void setTimeToLiveAfterDeath(float seconds) = 0;
    virtual float getTimeToLiveAfterDeath() const = 0;
    virtual void setExplosionDamage(float value) = 0;
    virtual float getExplosionDamage() const = 0;

protected:
    ~IArmor() = default;
};

}  // namespace vosk::zarn::world
