#pragma once
// A camera for tests: answers the camera interface with neutral values; a test overrides the view
// modes it looks at.
#include "Engine/WorldObjTemplBase/ICameraObject.h"

namespace korrin_test {

class CameraStandIn : public vosk::zarn::world::ICameraObject {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool getTransformation(float, vosk::zarn::Mat4&) override { return false; }
    bool setViewMode(vosk::zarn::world::CameraViewMode m, vosk::zarn::world::IObject*, bool) override {
        mode = m;
        return true;
    }
    vosk::zarn::world::CameraViewMode getViewMode() const override { return mode; }
    bool getUseOutsideHudOffset() const override { return outsideHud; }
    void setUseOutsideHudOffset(bool on) override { outsideHud = on; }
    bool isActive() const override { return true; }
    void setIsActive(bool) override {}
    int getCameraId() override { return 0; }
    void prevViewMode() override {}
    void setTraceObjectId(unsigned int) override {}
    unsigned int getTraceObjectId() override { return 0; }
    void setExternCameraTrans(vosk::zarn::Mat4) override {}
    vosk::zarn::Mat4* getExternCameraTrans() override { return nullptr; }
    bool getToggleMouseLook() override { return false; }

    int mode = 0;
    bool outsideHud = false;
};

}  // namespace korrin_test
