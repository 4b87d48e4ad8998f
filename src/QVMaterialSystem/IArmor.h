#pragma once
// The armour component of a world object: hit points, the critical and destroyed states it tells
// its object of, and the damage-effect levels its template gives it.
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

// Damage level to its effects; a level entered with no effects maps to null.
using DamageEffectsMap = std::map<int, DamageEffects*>;

class IArmor : public IBase {
public:
    virtual void init(IObject* object) = 0;
    virtual void setMaxHitPoints(float value) = 0;
    virtual float getMaxHitPoints() const = 0;
    virtual void setHitPoints(float value) = 0;
    virtual float getHitPoints() const = 0;
    virtual void damage(float amount) = 0;
    virtual void heal(float amount) = 0;
    virtual void setCriticalDamage(float value) = 0;
    virtual float getCriticalDamage() const = 0;
    virtual void setDamageMod(float value) = 0;
    virtual void setAngleMod(float value) = 0;
    virtual void setSpeedMod(float value) = 0;
    virtual void setDamageFromWater(bool on) = 0;
    virtual void setWaterDamageDelay(float seconds) = 0;
    virtual void setLastHitMaterialIndex(int material) = 0;
    virtual int getLastHitMaterialIndex() const = 0;
    // Once per simulation step; false would stop the object's own after-death update.
    virtual bool update(float deltaTime) = 0;
    // True while the armour tells its object of a change of state.
    virtual bool isSendingMessage() const = 0;
    virtual void setExplosionRadius(float value) = 0;
    virtual void setExplosionMaterial(int material) = 0;
    virtual void setExplosionDamage(float value) = 0;
    virtual void setExplosionForce(float value) = 0;
    virtual void setExplosionForceMod(float value) = 0;
    virtual void setExplosionForceMax(float value) = 0;
    virtual bool isDestroyed() const = 0;
    virtual bool isCriticalDamaged() const = 0;
    virtual void setHpLostWhileCriticalDamage(float value) = 0;
    virtual void setHpLostWhileUpSideDown(float value) = 0;
    virtual void setHpLostWhileDamageFromWater(float value) = 0;
    // The object collided during this step.
    virtual void collision() = 0;
    virtual void setCanBeRepairedAndDestroyed(bool on) = 0;
    virtual void setLastCollisionHeight(float height) = 0;
    virtual float getLastCollisionHeight() const = 0;
    virtual void setDeepWaterLevel(float value) = 0;
    virtual void setHpLostWhileDamageFromDeepWater(float value) = 0;
    virtual void setDamageFromDeepWater(bool on) = 0;
    virtual void setDeepWaterDamageDelay(float seconds) = 0;
    // The objects that hurt it by collision within the last second.
    virtual void addColObject(IObject* object) = 0;
    virtual bool isInColList(IObject* object) const = 0;
    virtual void clearColObjectList() = 0;

protected:
    ~IArmor() = default;
};

}  // namespace vosk::zarn::world
