#pragma once
// Obstacles: bundles that hinder and hurt the soldiers who run into them (barbed wire, tank traps).
// The soldier's own collision handling slows and hurts him by the template's damage; every other
// contact makes the obstacle send itself template message 0, which the bundle hands to its children.
#include <cstdint>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_ObstacleTemplate = 38063;

// Answers its own class id; every other id is the bundle template's. Its script form is the bundle
// template's: the damage is not written.
class ObstacleTemplate final : public GameTemplateKind<ObstacleTemplate, BundleTemplate, CID_ObstacleTemplate> {
public:
    IObject* createObject() const override;

    // What a soldier loses on his first contact with an obstacle of this template.
    void setDamage(float damage) { mDamage = damage; }
    float getDamage() const { return mDamage; }

private:
    float mDamage = 5.0f;
};

class Obstacle final : public Bundle {
public:
    explicit Obstacle(const ObstacleTemplate* objectTemplate) : Bundle(objectTemplate) {}

    // A soldier's contact answers true and does nothing here (the soldier's side does the work);
    // any other sends message 0 to the obstacle itself and answers false. No collision response.
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& position, int ownMaterial,
                         int otherMaterial) override;

private:
    ~Obstacle() override = default;
};

}  // namespace vosk::zarn::world
