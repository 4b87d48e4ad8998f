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

// A mouse whose button 1 is held until a test lets it go.
class HeldMouse final : public vosk::zarn::io::IInputDevice {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    vosk::zarn::io::InputDeviceTypes getDeviceType() const override { return vosk::zarn::io::IDTMouse; }
    bool isKeyDown(unsigned char) const override { return false; }
    bool isKeyPressed(unsigned char) const override { return false; }
    bool isButtonDown(vosk::zarn::io::InputDeviceButtons button) const override { return button == 1 && down; }
    bool isButtonPressed(vosk::zarn::io::InputDeviceButtons) const override { return false; }
    void setInvertAxis(vosk::zarn::io::InputDeviceAxes, bool) override {}
    void setAxisScale(vosk::zarn::io::InputDeviceAxes, float) override {}
    bool down = true;
};

}  // namespace korrin_test
