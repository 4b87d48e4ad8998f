/*
 * Answers the camera interface from three public members and gives fixed replies for the rest.
 * setViewMode stores the mode and the HUD flag, which the two getters hand back, so a test can
 * preset or read the members directly.
 */
#pragma once
// A camera that answers the camera interface from plain members, for tests that need a vehicle's
// view without a real camera object.
#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/ICameraObject.h"

namespace korrin_test {

class CameraStandIn : public vosk::zarn::world::ICameraObject, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    virtual ~CameraStandIn() = default;
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    // Returns false and leaves the caller's matrix as it came in.
    bool getTransformation(float, vosk::zarn::Mat4&) override { return false; }
    // Takes a mode without checking it and ignores the object. A mode of 0 stays 0 here, whereas
    // Camera turns it into 3.
    bool setViewMode(vosk::zarn::world::CameraViewMode m, vosk::zarn::world::IObject*, bool h) override {
        mode = m, hud = h;
        return true;
    }
    vosk::zarn::world::CameraViewMode getViewMode() const override { return mode; }
    bool getUseOutsideHudOffset() const override { return hud; }
    void setUseOutsideHudOffset(bool on) override { hud = on; }
    bool isActive() const override { return true; }
    void setIsActive(bool) override {}
    int getCameraId() override { return 0; }
    void prevViewMode() override {}
    void setTraceObjectId(unsigned int) override {}
    unsigned int getTraceObjectId() override { return 0; }
    void setExternCameraTrans(vosk::zarn::Mat4) override {}
    vosk::zarn::Mat4* getExternCameraTrans() override { return nullptr; }
    bool getToggleMouseLook() override { return mouseLook; }

    int mode = 0;
    bool mouseLook = false, hud = false;
};

}  // namespace korrin_test
