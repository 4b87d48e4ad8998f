#pragma once
// Rotational bundle templates: the per-axis settings (yaw, pitch, roll) of parts that turn
// relative to their place in their parent: limits, pivot, speeds, the player input that drives
// each axis and the modes. Also the text form of the player input map that template scripts use.
#include <cstdint>

#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"

namespace vosk::zarn::world {

class RotationalBundleTemplate : public BundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_RotationalBundleTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new rotational bundle with its children; null after "mem err".
    IObject* createObject() const override;
    // The bundle template's lines, then the settings that differ from their defaults.
    bool makeScript(io::IStream* stream) override;
    // Whether both are rotational bundle templates whose parts turn alike on the network: the same
    // automatic reset, inputs, limits, top speeds and accelerations.
    static bool networkedAlike(IObjectTemplate* a, IObjectTemplate* b);

    void setMinRotation(const Vec3& v) { mMinRotation = v; }
    const Vec3& getMinRotation() const { return mMinRotation; }
    void setMaxRotation(const Vec3& v) { mMaxRotation = v; }
    const Vec3& getMaxRotation() const { return mMaxRotation; }
    void setPivotPosition(const Vec3& v) { mPivotPosition = v; }
    const Vec3& getPivotPosition() const { return mPivotPosition; }
    void setMaxSpeed(const Vec3& v) { mMaxSpeed = v; }
    const Vec3& getMaxSpeed() const { return mMaxSpeed; }
    void setAcceleration(const Vec3& v) { mAcceleration = v; }
    const Vec3& getAcceleration() const { return mAcceleration; }
    void setContinousRotationSpeed(const Vec3& v) { mContinousRotationSpeed = v; }
    const Vec3& getContinousRotationSpeed() const { return mContinousRotationSpeed; }
    void setInputToYaw(int input) { mInputToYaw = input; }
    int getInputToYaw() const { return mInputToYaw; }
    void setInputToPitch(int input) { mInputToPitch = input; }
    int getInputToPitch() const { return mInputToPitch; }
    void setInputToRoll(int input) { mInputToRoll = input; }
    int getInputToRoll() const { return mInputToRoll; }
    // The input mapping of axis 0 (yaw), 1 (pitch) or 2 (roll).
    int getInputToAxis(int axis) const { return axis == 0 ? mInputToYaw : (axis == 1 ? mInputToPitch : mInputToRoll); }
    void setAutomaticReset(bool on) { mAutomaticReset = on; }
    bool getAutomaticReset() const { return mAutomaticReset; }
    void setAutomaticYawStabilization(bool on) { mAutomaticYawStabilization = on; }
    bool getAutomaticYawStabilization() const { return mAutomaticYawStabilization; }
    void setAutomaticPitchStabilization(bool on) { mAutomaticPitchStabilization = on; }
    bool getAutomaticPitchStabilization() const { return mAutomaticPitchStabilization; }
    void setRememberExcessInput(bool on) { mRememberExcessInput = on; }
    bool getRememberExcessInput() const { return mRememberExcessInput; }
    // A value above 0 is stored and switches the speed-dependent yaw on; 0 or below changes
    // nothing, so once on the switch stays on.
    void setLesserYawAtSpeed(float speed);
    float getLesserYawAtSpeed() const { return mLesserYawAtSpeed; }
    bool getHasLesserYawAtSpeed() const { return mHasLesserYawAtSpeed; }

    // True when an axis is driven by the pitch, roll or one of the mouse-look inputs.
    bool getPotentiallyMouseControlled() const;

private:
    Vec3 mMinRotation{0.0f, 0.0f, 0.0f};
    Vec3 mMaxRotation{0.0f, 0.0f, 0.0f};
    Vec3 mPivotPosition{0.0f, 0.0f, 0.0f};
    Vec3 mMaxSpeed{1.0f, 1.0f, 1.0f};
    Vec3 mAcceleration{0.1f, 0.1f, 0.1f};
    Vec3 mContinousRotationSpeed{0.0f, 0.0f, 0.0f};
    int mInputToYaw = io::PINone;
    int mInputToPitch = io::PINone;
    int mInputToRoll = io::PINone;
    bool mAutomaticReset = false;
    bool mAutomaticYawStabilization = false;
    bool mAutomaticPitchStabilization = false;
    bool mRememberExcessInput = false;
    bool mHasLesserYawAtSpeed = false;
    float mLesserYawAtSpeed = 0.0f;
};

}  // namespace vosk::zarn::world
