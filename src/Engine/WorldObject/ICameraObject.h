#pragma once
// Cameras: the view of a vehicle for one of its input slots, and every player's free camera.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_ICameraObject = 50023;

// 3 inside, 12 chase, 13 front chase, 14 fly-by, 16 trace, 17 extern trace; 0 counts as 3.
using CameraViewMode = int;

class ICameraObject : public IBase {
public:
    // The transformation the player looks from: rows right, up, forward, then the eye.
    virtual bool getTransformation(float dt, Mat4& out) = 0;
    virtual bool setViewMode(CameraViewMode mode, IObject* object, bool useOutsideHudOffset) = 0;
    virtual CameraViewMode getViewMode() const = 0;
    virtual bool getUseOutsideHudOffset() const = 0;
    virtual void setUseOutsideHudOffset(bool on) = 0;
    virtual bool isActive() const = 0;
    virtual void setIsActive(bool on) = 0;
    virtual int getCameraId() = 0;
    virtual void prevViewMode() = 0;
    virtual void setTraceObjectId(unsigned int id) = 0;
    virtual unsigned int getTraceObjectId() = 0;
    virtual void setExternCameraTrans(Mat4 transformation) = 0;
    virtual Mat4* getExternCameraTrans() = 0;
    virtual bool getToggleMouseLook() = 0;

protected:
    ~ICameraObject() = default;
};

}  // namespace vosk::zarn::world
