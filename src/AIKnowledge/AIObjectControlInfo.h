#pragma once
// How a bot drives, aims and looks with the object it controls: the object plug-in of the control
// information, which answers the template's inputs, gains and scales and measures the object's
// camera against its rest pose and its limits, and the information plug-in a side's record holds
// of it, which only marks the capability.
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObjectControlInfo : public AIObjectPlugIn {
public:
    using AIObjectPlugIn::AIObjectPlugIn;

    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    // Takes the camera's rest pose from the object into the template, once per template.
    void init() override;

    const AITemplateControlInfo& getControlTemplate() const {
        return *static_cast<const AITemplateControlInfo*>(mTemplate.get());
    }
    float getThrottleSensitivity() const { return getControlTemplate().throttleSensitivity; }
    float getPitchSensitivity() const { return getControlTemplate().pitchSensitivity; }
    float getRollSensitivity() const { return getControlTemplate().rollSensitivity; }
    float getYawSensitivity() const { return getControlTemplate().yawSensitivity; }
    float getPitchScale() const { return getControlTemplate().pitchScale; }
    float getRollScale() const { return getControlTemplate().rollScale; }
    float getYawScale() const { return getControlTemplate().yawScale; }
    int getLookVerticalControl() const { return getControlTemplate().lookVerticalControl; }
    int getLookHorizontalControl() const { return getControlTemplate().lookHorizontalControl; }
    int getAimVerticalControl() const { return getControlTemplate().aimVerticalControl; }
    int getAimHorizontalControl() const { return getControlTemplate().aimHorizontalControl; }
    const zarn::Vec3& getCameraRelativeMinRotation() const { return getControlTemplate().cameraRelativeMinRotation; }
    const zarn::Vec3& getCameraRelativeMaxRotation() const { return getControlTemplate().cameraRelativeMaxRotation; }

    // The absolute transformation of the active camera of the player-control object; the AI
    // object's own without one.
    zarn::Mat4 getCameraTransformation() const;
    // The camera's rest pose carried along with the object: the relative base transform times the
    // object's transformation.
    void getCameraBaseTransformation(zarn::Mat4& out) const;
    // The yaw and pitch of the camera's direction of fire against its rest pose, as (yaw, pitch, 0).
    void getCameraRelativeRotation(zarn::Vec3& out) const;
    // Whether a world direction lies within the camera's limits (an axis from -pi to pi always
    // passes); the full test checks pitch, then yaw.
    bool validateCameraDirectionYaw(const zarn::Vec3& direction) const;
    bool validateCameraDirectionPitch(const zarn::Vec3& direction) const;
    bool validateCameraDirection(const zarn::Vec3& direction) const;

    // The yaw and pitch of a direction against a camera base (rows right, up, forward).
    static float yawAgainst(const zarn::Mat4& base, const zarn::Vec3& direction);
    static float pitchAgainst(const zarn::Mat4& base, const zarn::Vec3& direction);

private:
    zarn::Mat4 objectTransformation() const;
};

// A side's record of the control information: it carries nothing but its kind.
class IPIControlInfo : public InformationPlugIn {
public:
    using InformationPlugIn::InformationPlugIn;
    int getType() const override { return IPTControlInfo; }
    void setTime(float /*time*/) override {}
    // The object plug-in behind the record, or null when the record's object is gone or has none.
    AIObjectControlInfo* getObjectControlInfo() const;
};

}  // namespace vosk::qv::ai
