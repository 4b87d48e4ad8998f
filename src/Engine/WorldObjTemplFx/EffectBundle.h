#pragma once
// Effect bundles: what the game needs of them so far, the two parameters of a bundle played as a
// collision effect. An object whose template is an effect bundle template is an EffectBundle.
namespace vosk::zarn::world {

class EffectBundle {
public:
    virtual ~EffectBundle() = default;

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
