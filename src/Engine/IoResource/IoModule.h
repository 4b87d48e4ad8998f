#pragma once
// The IO module: names the IO singletons, registers the null managers and the control map
// classes, hands the IO unit's commands to the command registry and defines the IO constants.
#include <list>

#include "Engine/Core/IBase.h"
#include "Engine/Io/ControlMap.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::io {

class IAsyncMultiStreamer;
class INetworkableInfoManager;

class Module : public ModuleBase {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

// The bindings of "InputDevices", "ControlMap", "FileManager", "FileChangeManager",
// "ResourceManager" and "BitStream", in construction order.
std::list<ConsoleObject*>& ioCommandList();

// Has no devices: the default class of the "InputDeviceManager" singleton.
class NullInputDeviceManager : public IInputDeviceManager, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    bool initDevices(unsigned int*) override { return true; }
    IInputDevice* getInputDevice(InputDeviceFlags) const override { return nullptr; }
    IInputDevice* const* getInputDevices() const override { return nullptr; }
    bool activateDevices(unsigned int) override { return true; }
    bool deActivateDevices(unsigned int) override { return true; }
    void update(float) override {}
    IInputDevice* const* getActiveInputDevices() const override { return nullptr; }
};

// The singletons this module names that no other header declares.
extern IAsyncMultiStreamer* asyncMultiStreamer;
extern IControlMapManager* controlMapManager;
extern INetworkableInfoManager* networkableInfoManager;

// The active control map of the control map manager; null without an active map or a manager.
IControlMap* getActiveControlMap();
// The input device for the flags, or null (always null without an input device manager).
IInputDevice* getInputDevice(InputDeviceFlags flags);
// False when there is no device for the flags; otherwise passes the setting on and answers true.
bool inputDevice_setInvertAxis(InputDeviceFlags flags, InputDeviceAxes axis, bool invert);
bool inputDevice_setAxisScale(InputDeviceFlags flags, InputDeviceAxes axis, float scale);

}  // namespace vosk::zarn::io
