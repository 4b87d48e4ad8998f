#pragma once
// A device manager for tests that hands out one stand-in mouse (or none) and answers every other
// question neutrally; tests install it as `io::inputDeviceManager` and put the old one back.
#include "Engine/Io/InputDevice.h"

namespace korrin_test {

class StandInInputDevices final : public vosk::zarn::io::IInputDeviceManager {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool initDevices(unsigned int*) override { return true; }
    vosk::zarn::io::IInputDevice* getInputDevice(vosk::zarn::io::InputDeviceFlags flags) const override {
        return flags == vosk::zarn::io::IDFMouse ? mouse : nullptr;
    }
    vosk::zarn::io::IInputDevice* const* getInputDevices() const override { return nullptr; }
    bool activateDevices(unsigned int) override { return true; }
    bool deActivateDevices(unsigned int) override { return true; }
    void update(float) override {}
    vosk::zarn::io::IInputDevice* const* getActiveInputDevices() const override { return nullptr; }

    vosk::zarn::io::IInputDevice* mouse = nullptr;
};

}  // namespace korrin_test
