#pragma once
// The AI component of a weapon object: what bots read of a fire-arm or a bundle of fire-arms (its
// rounds and magazines, where it is, how its projectiles fly), in the order of its operations.
// Header-only, so that the world objects attach and initialise it without a symbol of the AI.
#include <cstdint>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

inline constexpr uint32_t IID_IWeapon = 9990004;
inline constexpr uint32_t CID_Weapon = 9990005;

class WeaponTemplate;

class IWeapon : public zarn::world::IObjectComponent {
protected:
    // Only release() destroys a weapon.
    virtual ~IWeapon() = default;

public:
    // 0 over a fire-arm, 1 over a bundle of fire-arms (2 for the abstract base).
    virtual int getId() const = 0;
    // Completes the component once its object is initialised.
    virtual void init() = 0;
    // True; a known weapon first takes what it sees of the live weapon again.
    virtual bool update() = 0;
    // The rounds left in all magazines (-1: unlimited).
    virtual int getAmmo() const = 0;
    // The number of magazines, or -1 (see the weapon kinds).
    virtual int getNMags() const = 0;
    virtual float getReloadTime() const = 0;
    // The rounds in each magazine, the one in use first.
    virtual const std::vector<int>& getMags() const = 0;
    virtual zarn::Mat4 getAbsoluteTransformation() const = 0;
    virtual zarn::Pos3 getPosition() const = 0;
    virtual float getGravityModifier() const = 0;
    virtual float getExitVelocity() const = 0;
    virtual WeaponTemplate* getTemplate() const = 0;
};

// Called by a weapon object before it goes: its AI weapon, which the AI may hold for longer, lets go
// of it then (and stops listening to its shots).
inline void letGoOfWeapon(zarn::world::IObject& object) {
    if (auto* weapon = static_cast<zarn::world::IObjectComponent*>(
            object.queryComponent(IID_IWeapon, zarn::world::IID_IObjectComponent)))
        weapon->setObject(nullptr);
}

}  // namespace vosk::qv::ai
