#pragma once
// Rotational bundles: bundles that turn about up to three axes (yaw, pitch, roll) relative to their
// place in their parent, driven by player input, by a constant speed, or toward a target angle
// that returns to zero when the input is released. Each update integrates the angles within the
// template's limits and places the part again; its children move with it.
#include <cstdint>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/Bundle.h"

namespace vosk::zarn::world {

class RotationalBundleTemplate;

class RotationalBundle : public Bundle {
public:
    // The bundle with its children; on the update list and marked as moving by itself.
    explicit RotationalBundle(const RotationalBundleTemplate* objectTemplate);

    // The simple object's update, then the rotation update.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    // Stores the inputs the template maps to the three axes (scaled by 0.2 while critical).
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    // Message 3 (the player left the vehicle) zeroes the inputs first.
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    void initNetworkableComp() override;
    void updateSound() override;

    // Advances one axis (0 yaw, 1 pitch, 2 roll) by dt seconds and clips it to its limits.
    void calculateAndClipAngle(const RotationalBundleTemplate* objectTemplate, int axis, float deltaTime);
    // Places the part from its current rotation without advancing it (in the automatic-reset mode
    // the angles are first clamped to their limits).
    void setState();

    // (yaw, pitch, roll) in degrees; setting it moves nothing until the part is placed again.
    Vec3& getCurrentRotation() { return mCurrentRotation; }
    void setCurrentRotation(const Vec3& rotation) { mCurrentRotation = rotation; }
    // Degrees per second per axis.
    const Vec3& getRotationSpeed() const { return mRotationSpeed; }
    void setRotationSpeed(const Vec3& speed) { mRotationSpeed = speed; }
    const Vec3& getInput() const { return mInput; }
    void setInput(const Vec3& input) { mInput = input; }
    const Vec3& getExcessInput() const { return mExcessInput; }
    void setExcessInput(const Vec3& excess) { mExcessInput = excess; }
    // True after an update in which every axis that moved ended at one of its limits.
    bool getAtLimit() const { return mAtLimit; }
    // The level the rotation sound is given: the fastest axis's continuous plus own speed, 0 at a
    // limit.
    float getRotationSoundLevel() const;
    // The template as a rotational bundle template, or null.
    const RotationalBundleTemplate* getRotationalTemplate() const;

protected:
    ~RotationalBundle() override = default;

private:
    // Sets the relative transformation T(pivot) R(yaw, pitch, roll) B(child record).
    void place();
    // The speed-dependent yaw: the yaw shrinks while the vehicle is faster than the template's
    // speed.
    void lessenYawAtSpeed(float lesserYawAtSpeed);

    Vec3 mCurrentRotation{0.0f, 0.0f, 0.0f};
    Vec3 mRotationSpeed{0.0f, 0.0f, 0.0f};
    Vec3 mInput{0.0f, 0.0f, 0.0f};
    Vec3 mExcessInput{0.0f, 0.0f, 0.0f};
    bool mFirstUpdate = true;
    bool mAtLimit = false;
};

}  // namespace vosk::zarn::world
