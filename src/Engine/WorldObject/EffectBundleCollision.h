#pragma once
// The two parameters of an effect bundle played as a collision effect, as the game sets them. Every
// EffectBundle (Engine/WorldObjTemplFx/EffectBundleTemplate.h) carries them.
namespace vosk::zarn::world {

class EffectBundleCollision {
public:
    virtual ~EffectBundleCollision() = default;

    // The angle and the speed of the collision the effect shows.
    void setCollisionAngle(float angle) { mCollisionAngle = angle; }
    float getCollisionAngle() const { return mCollisionAngle; }
    void setCollisionSpeed(float speed) { mCollisionSpeed = speed; }
    float getCollisionSpeed() const { return mCollisionSpeed; }

private:
    float mCollisionAngle = 0.0f;
    float mCollisionSpeed = 0.0f;
};

}  // namespace vosk::zarn::world
