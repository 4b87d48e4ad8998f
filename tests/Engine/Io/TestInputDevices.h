#pragma once
// Input devices for tests: a manager handing out a keyboard, a mouse and game controllers whose
// keys, buttons, axes and hat switches a test sets before each update. A key or button counts as
// pressed when it is held now and was not at the previous frame().
#include <map>
#include <set>

#include "Engine/Io/ControlMap.h"
#include "Engine/Io/InputDevice.h"

namespace korrin_test {

using namespace vosk::zarn::io;

class TestInputDevice : public IInputDevice, public IAdvancedInputDevice, public vosk::zarn::RefCounted {
public:
    // Without the advanced interface the device offers no axis and no hat switch.
    explicit TestInputDevice(InputDeviceTypes type, bool advanced = true) : mType(type), mAdvanced(advanced) {}
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<TestInputDevice*>(this);
        if (iid == vosk::zarn::IID_IBase || iid == IID_IInputDevice) return static_cast<IInputDevice*>(self);
        if (iid == IID_IAdvancedInputDevice && mAdvanced) return static_cast<IAdvancedInputDevice*>(self);
        return nullptr;
    }

    InputDeviceTypes getDeviceType() const override { return mType; }
    bool isKeyDown(unsigned char key) const override { return mKeys.count(key) != 0; }
    bool isKeyPressed(unsigned char key) const override { return isKeyDown(key) && mKeysBefore.count(key) == 0; }
    bool isButtonDown(InputDeviceButtons button) const override { return (mButtons & button) != 0; }
    bool isButtonPressed(InputDeviceButtons button) const override {
        return isButtonDown(button) && (mButtonsBefore & button) == 0;
    }
    void setInvertAxis(InputDeviceAxes, bool) override {}
    void setAxisScale(InputDeviceAxes, float) override {}
    float getAxis(InputDeviceAxes axis, bool) const override {
        auto it = mAxes.find(axis);
        return it != mAxes.end() ? it->second : 0.0f;
    }
    int getPOV(InputDevicePOVs pov) const override {
        auto it = mPovs.find(pov);
        return it != mPovs.end() ? it->second : -1;
    }

    void hold(InputDeviceKeys key, bool down = true) {
        if (down)
            mKeys.insert(static_cast<unsigned char>(key));
        else
            mKeys.erase(static_cast<unsigned char>(key));
    }
    void hold(uint32_t buttons, bool down = true) { mButtons = down ? mButtons | buttons : mButtons & ~buttons; }
    void setAxis(int axis, float position) { mAxes[static_cast<InputDeviceAxes>(axis)] = position; }
    void setPov(int pov, int reading) { mPovs[static_cast<InputDevicePOVs>(pov)] = reading; }
    // Ends a frame: what is held now is no longer new at the next.
    void frame() {
        mKeysBefore = mKeys;
        mButtonsBefore = mButtons;
    }

private:
    InputDeviceTypes mType;
    bool mAdvanced;
    std::set<unsigned char> mKeys, mKeysBefore;
    uint32_t mButtons = 0, mButtonsBefore = 0;
    std::map<InputDeviceAxes, float> mAxes;
    std::map<InputDevicePOVs, int> mPovs;
};

// Installs itself as the input-device manager while it lives.
class TestInputDeviceManager : public IInputDeviceManager, public vosk::zarn::RefCounted {
public:
    TestInputDeviceManager() : mSaved(inputDeviceManager) { inputDeviceManager = this; }
    ~TestInputDeviceManager() override {
        inputDeviceManager = mSaved;
        for (auto& [flags, device] : mDevices) device->release();
    }
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::zarn::IID_IBase || iid == IID_IInputDeviceManager
                   ? const_cast<TestInputDeviceManager*>(this)
                   : nullptr;
    }

    TestInputDevice& add(InputDeviceFlags flags, InputDeviceTypes type, bool advanced = true) {
        auto* device = new TestInputDevice(type, advanced);
        mDevices[flags] = device;
        return *device;
    }

    bool initDevices(unsigned int*) override { return true; }
    IInputDevice* getInputDevice(InputDeviceFlags flags) const override {
        auto it = mDevices.find(flags);
        return it != mDevices.end() ? it->second : nullptr;
    }
    IInputDevice* const* getInputDevices() const override { return nullptr; }
    bool activateDevices(unsigned int) override { return true; }
    bool deActivateDevices(unsigned int) override { return true; }
    void update(float) override {
        for (auto& [flags, device] : mDevices) device->frame();
    }
    IInputDevice* const* getActiveInputDevices() const override { return nullptr; }

private:
    IInputDeviceManager* mSaved;
    std::map<InputDeviceFlags, TestInputDevice*> mDevices;
};

// A map made as the manager makes one, with a keyboard, a mouse and a game controller.
struct ControlMapRig {
    TestInputDeviceManager devices;
    TestInputDevice& keyboard = devices.add(IDFKeyboard, IDTKeyboard);
    TestInputDevice& mouse = devices.add(IDFMouse, IDTMouse);
    TestInputDevice& pad = devices.add(IDFGameController_0, IDTGameController);
    ControlMap* map = static_cast<ControlMap*>(ControlMap::create(IID_IControlMap, nullptr));
    ~ControlMapRig() { map->release(); }

    // One frame: the map's update, then the devices move on.
    void update(float dt) {
        map->update(dt);
        devices.update(dt);
    }
};

}  // namespace korrin_test
