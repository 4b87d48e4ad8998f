#pragma once
// Cameras: the parts of vehicles and soldiers from which a player looks at the world. A camera is
// a rotational bundle that the seat's player can turn; it offers the view of its current mode
// (inside, chase, front chase, fly-by, trace, extern trace), switches the vehicle's interior level
// of detail and the soldier's first-person parts with the mode, and keeps what the views smooth
// from one call to the next. Its template says which modes are allowed.
#include <cstdint>
#include <list>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObject/ICameraObject.h"

namespace vosk::zarn::world {

class IPlayerControlObject;
class SoldierFace;

// The object as a soldier when its template is of the soldier class, else null.
SoldierFace* soldierOf(IObject* object);

class CameraTemplate : public RotationalBundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_CameraTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new camera, not yet initialised; null after "mem err".
    IObject* createObject() const override;
    // The rotational bundle template's lines, then the settings that differ from their defaults.
    bool makeScript(io::IStream* stream) override;

    void setPcoId(int id) { mPcoId = id; }
    int getPcoId() const { return mPcoId; }
    void setHasTarget(bool on) { mHasTarget = on; }
    bool getHasTarget() const { return mHasTarget; }
    void setCameraId(int id) { mCameraId = id; }
    int getCameraId() const { return mCameraId; }
    void setCVMInside(bool on) { mCVMInside = on; }
    bool getCVMInside() const { return mCVMInside; }
    void setCVMChase(bool on) { mCVMChase = on; }
    bool getCVMChase() const { return mCVMChase; }
    void setCVMFlyBy(bool on) { mCVMFlyBy = on; }
    bool getCVMFlyBy() const { return mCVMFlyBy; }
    void setCVMTrace(bool on) { mCVMTrace = on; }
    bool getCVMTrace() const { return mCVMTrace; }
    void setCVMExternTrace(bool on) { mCVMExternTrace = on; }
    bool getCVMExternTrace() const { return mCVMExternTrace; }
    void setCVMFrontChase(bool on) { mCVMFrontChase = on; }
    bool getCVMFrontChase() const { return mCVMFrontChase; }
    void setToggleMouseLook(bool on) { mToggleMouseLook = on; }
    bool getToggleMouseLook() const { return mToggleMouseLook; }
    void setOutsideHudOffset(const Vec3& offset) { mOutsideHudOffset = offset; }
    Vec3& getOutsideHudOffset() { return mOutsideHudOffset; }
    const Vec3& getOutsideHudOffset() const { return mOutsideHudOffset; }
    // Whether the template's switch allows the view mode (0 counts as 3); false for anything that
    // is no view mode.
    bool allowsViewMode(CameraViewMode mode) const;

private:
    int mPcoId = -1;
    bool mHasTarget = false;
    int mCameraId = 0;
    bool mCVMInside = true;
    bool mCVMChase = true;
    bool mCVMFlyBy = true;
    bool mCVMTrace = false;
    bool mCVMExternTrace = false;
    bool mCVMFrontChase = true;
    bool mToggleMouseLook = false;
    Vec3 mOutsideHudOffset{0.0f, 0.0f, 0.0f};
};

class Camera : public RotationalBundle, public ICameraObject {
public:
    // A time-stamped eye position of the fly-by view.
    struct Frame {
        Vec3 position;
        float time;
    };

    explicit Camera(const CameraTemplate* objectTemplate);

    // No pool of their own: cameras take their memory from the world object pool.
    static void initMemory() {}
    static void closeMemory() {}

    int32_t addRef() override { return RotationalBundle::addRef(); }
    int32_t release() override { return RotationalBundle::release(); }
    IBase* queryInterface(uint32_t iid) const override;

    // Nothing while bit 0x4 of the mask is set; otherwise the rotational bundle's update.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    // With the template's mouse-look toggle the part turns only while the mouse-look button is
    // held; otherwise it stops and swings back toward straight ahead by a quarter per input.
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    // A local human entering starts the trace machinery; a player leaving resets the view.
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    // The view of the current mode, kept relative to the camera for the next call.
    bool getTransformation(float dt, Mat4& out) override;
    // False, changing nothing, for a mode the template does not allow.
    bool setViewMode(CameraViewMode mode, IObject* object, bool useOutsideHudOffset) override;
    CameraViewMode getViewMode() const override { return mViewMode; }
    bool getUseOutsideHudOffset() const override { return mUseOutsideHudOffset; }
    void setUseOutsideHudOffset(bool on) override { mUseOutsideHudOffset = on; }
    bool isActive() const override { return mActive; }
    void setIsActive(bool on) override { mActive = on; }
    int getCameraId() override;
    void prevViewMode() override;
    void setTraceObjectId(unsigned int id) override { mTraceObjectId = id; }
    unsigned int getTraceObjectId() override { return mTraceObjectId; }
    void setExternCameraTrans(Mat4 transformation) override { mExternCameraTrans = transformation; }
    Mat4* getExternCameraTrans() override { return &mExternCameraTrans; }
    bool getToggleMouseLook() override;

    // The id of the player-control object the camera belongs to: the template's when it gives
    // one, else the nearest one above the camera's (0 without), remembered after the first call.
    int getPcoId();
    // Back to the inside view with no offset and no trace frames.
    void resetCameraView();
    // True empties the trace frames.
    void setTraceValid(bool valid);
    bool getTraceValid() const { return mTraceValid; }
    CameraViewMode getPreviousViewMode() const { return mPreviousViewMode; }
    const Mat4& getRelativeCameraTransformation() const { return mRelativeTransformation; }
    const Vec3& getTracePoint() const { return mTracePoint; }

    // The fly-by trace buffer: a frame is appended when the buffer is empty or its oldest frame
    // is at least `interval` old; a read drops the frames that time has passed and interpolates
    // between the two oldest.
    void writeFrame(float time, const Pos3& position, float interval);
    Vec3 readFrame(float time);
    void viewTrace(float time, Mat4& out);
    const std::list<Frame>& getTraceFrames() const { return mTraceFrames; }

    // The clock and the last view mode that all cameras share.
    static float getCameraClock() { return sCameraClock; }
    static CameraViewMode getLastViewMode() { return sLastViewMode; }

    // The template as a camera template, or null.
    const CameraTemplate* getCameraTemplate() const;

protected:
    ~Camera() override = default;

private:
    // The nearest player-control object at or above the camera.
    IPlayerControlObject* playerControlObject() const;
    // True when there is a player-control object and nobody, or a local human, occupies it.
    bool hasLocalHumanOccupant() const;
    // Switches the first distance-compare level-of-detail selector below the player-control
    // object (1 inside, 0 outside).
    void setInteriorLod(float value);
    // Shows the first-person or third-person parts of the occupant's and the parent's soldier.
    void setSoldiersFirstPerson(bool on);

    void viewInside(Mat4& out);
    void viewChase(float dt, float direction, Mat4& out);
    void viewFlyBy(Mat4& out);
    void viewTraceMode(Mat4& out);
    void viewExternTrace(Mat4& out);

    CameraViewMode mViewMode = 3;
    float mFlyByScale = 8.0f;
    Mat4 mRelativeTransformation;
    bool mTraceValid = false;
    std::list<Frame> mTraceFrames;
    bool mActive = false;
    int mPcoId = -1;
    Vec3 mTracePoint{0.0f, 0.0f, 0.0f};
    Vec3 mPreviousEyePosition{0.0f, 0.0f, 0.0f};
    Mat4 mExternCameraTrans = Mat4::getIdentity();
    CameraViewMode mPreviousViewMode = 3;
    unsigned int mTraceObjectId = 0;
    bool mUseOutsideHudOffset = false;

    inline static float sCameraClock = 0.0f;
    inline static CameraViewMode sLastViewMode = 18;
};

}  // namespace vosk::zarn::world
