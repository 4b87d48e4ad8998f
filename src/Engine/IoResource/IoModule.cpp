/*
 * Describes the unit's classes and singletons to the engine and sets up its console side. The
 * global manager pointers defined here start as null, and getSingletonList hands them out as slots
 * together with a default class for each. init registers the command lists and script constants,
 * and close takes the command lists off again. The free functions at the end wrap the globals for
 * callers such as the console bindings, turning a missing manager, map or device into null or
 * false.
 */
#include "Engine/IoResource/IoModule.h"

#include <string>

#include "Engine/Io/FileChange.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/GameInput.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/System.h"
#include "Engine/IoResource/CacheManager.h"
#include "Engine/IoResource/ResourceManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::io {

// These stay null until something is stored through their slots, so code that may run earlier has
// to test them first.
IResourceManager* resourceManager = nullptr;
ICacheManager* cacheManager = nullptr;
IAsyncMultiStreamer* asyncMultiStreamer = nullptr;
IControlMapManager* controlMapManager = nullptr;
INetworkableInfoManager* networkableInfoManager = nullptr;

IBase* Module::create(uint32_t iid, IBase* outer) { return createInstanceOf<Module>(iid, outer); }

void Module::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ControlMap, "vosk.zarn.io.ControlMap.Standard", &ControlMap::create});
    classes.push_back(
        {CID_NullInputDeviceManager, "vosk.zarn.io.InputDeviceManager.Null", &NullInputDeviceManager::create});
    classes.push_back({CID_NullResourceManager, "vosk.zarn.io.ResourceManager.Null", &NullResourceManager::create});
    classes.push_back({CID_NullCacheManager, "vosk.zarn.io.CacheManager.Null", &NullCacheManager::create});
    classes.push_back({CID_ControlMapManager, "vosk.zarn.io.ControlMapManager.Standard", &ControlMapManager::create});
}

// Each entry joins a name, the global to fill, the interface wanted and the default class.
// ResourceManager, CacheManager and InputDeviceManager default to their null classes, so by
// default the cache, for example, opens nothing and reports nothing as cached.
void Module::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"FileManager", singletonSlot(fileManager), IID_IFileManager, CID_FileManager});
    singletons.push_back(
        {"FileChangeManager", singletonSlot(fileChangeManager), IID_IFileChangeManager, CID_FileChangeManager});
    singletons.push_back(
        {"ResourceManager", singletonSlot(resourceManager), IID_IResourceManager, CID_NullResourceManager});
    singletons.push_back({"CacheManager", singletonSlot(cacheManager), IID_ICacheManager, CID_NullCacheManager});
    singletons.push_back(
        {"AsyncMultiStreamer", singletonSlot(asyncMultiStreamer), IID_IAsyncMultiStreamer, CID_AsyncMultiStreamer});
    singletons.push_back(
        {"InputDeviceManager", singletonSlot(inputDeviceManager), IID_IInputDeviceManager, CID_NullInputDeviceManager});
    singletons.push_back(
        {"ControlMapManager", singletonSlot(controlMapManager), IID_IControlMapManager, CID_ControlMapManager});
    singletons.push_back({"NetworkableInfoManager", singletonSlot(networkableInfoManager), IID_INetworkableInfoManager,
                          CID_NetworkableInfoManager});
}

namespace {

void addTextConstant(const char* name, const char* value) { addConstantToAllConsoles(name, value); }
void addUIntConstant(const char* name, unsigned int value) { addConstantHelper(name, value); }
void addFloatConstant(const char* name, float value) { addConstantFloatHelper(name, value); }

// Game-input actions (23 has no name).
const struct {
    const char* name;
    GameInputMap value;
} gameInputs[] = {
    {"c_GIMenu", GIMenu},
    {"c_GIToggleConsole", GIToggleConsole},
    {"c_GIEscape", GIEscape},
    {"c_GIUp", GIUp},
    {"c_GIDown", GIDown},
    {"c_GILeft", GILeft},
    {"c_GIRight", GIRight},
    {"c_GIScript1", GIScript1},
    {"c_GIScript2", GIScript2},
    {"c_GIScript3", GIScript3},
    {"c_GIScript4", GIScript4},
    {"c_GIScript5", GIScript5},
    {"c_GIPageUp", GIPageUp},
    {"c_GIPageDown", GIPageDown},
    {"c_GIRightShift", GIRightShift},
    {"c_GILeftShift", GILeftShift},
    {"c_GILeftCtrl", GILeftCtrl},
    {"c_GIRightCtrl", GIRightCtrl},
    {"c_GILeftAlt", GILeftAlt},
    {"c_GIRightAlt", GIRightAlt},
    {"c_GIOk", GIOk},
    {"c_GICancel", GICancel},
    {"c_GIScreenShot", GIScreenShot},
    {"c_GIToolTip", GIToolTip},
    {"c_GITogglePause", GITogglePause},
    {"c_GIMouseLookX", GIMouseLookX},
    {"c_GIMouseLookY", GIMouseLookY},
    {"c_GIInGameMenu", GIInGameMenu},
    {"c_GISayAll", GISayAll},
    {"c_GISayTeam", GISayTeam},
    {"c_GIMouseWheelUp", GIMouseWheelUp},
    {"c_GIMouseWheelDown", GIMouseWheelDown},
    {"c_GIQuit", GIQuit},
    {"c_GITab", GITab},
    {"c_GIShowScoreBoard", GIShowScoreBoard},
    {"c_GIEnter", GIEnter},
    {"c_GIDelete", GIDelete},
    {"c_GIBack", GIBack},
    {"c_GINone", GINone},
};

// Adding or removing an action stops the build until this count is changed too, which guards
// against an entry lost by accident.
static_assert(sizeof gameInputs / sizeof *gameInputs == 39);

// The text and access values are written out as literals, not taken from engine enums, so a change
// to such an enum has to be repeated here. The game and player inputs further down do use the enum
// values and follow them by themselves.
void addConstants() {
    // No preprocessor test picks these four: scripts see c_Release and c_Win32 as 1 and c_Debug
    // and c_Xbox as 0 whatever the build or platform.
    addTextConstant("c_Debug", "0");
    addTextConstant("c_Release", "1");
    addTextConstant("c_Xbox", "0");
    addTextConstant("c_Win32", "1");

    addTextConstant("c_DTDebug", "0");
    addTextConstant("c_DTInfo", "1");
    addTextConstant("c_DTWarning", "2");
    addTextConstant("c_DTAssert", "3");
    addTextConstant("c_DTError", "4");

    addFloatConstant("c_CMMinFallTime", 0.001f);
    addFloatConstant("c_CMNonRepetive", 10000.0f);
    addFloatConstant("c_CMPushAndHold", 0.0f);

    addUIntConstant("c_noAccess", 0);
    addUIntConstant("c_endUserAccess", 1);
    addUIntConstant("c_fullAccess", 2);
    addUIntConstant("c_totalAccess", 7);

    for (const auto& input : gameInputs) addUIntConstant(input.name, unsigned(input.value));

    addFloatConstant("c_NIGhostAlways", -1.0f);

    // The bound is inclusive, so PINone gets a constant as well. playerInputConstantName must
    // therefore have a name for each value from 0 to PINone.
    for (int value = 0; value <= PINone; ++value) addUIntConstant(playerInputConstantName(value), unsigned(value));
    addUIntConstant("c_PINumInput", PINumInput);
}

}  // namespace

bool Module::init() {
    // "Console" and "Utils" first, then the unit's other objects.
    registerConsoleAndUtilsCommands();
    mainConsoleObjects.registerConsoleObjects(ioCommandList());
    mainConsoleObjects.registerTypeConversion("std::string", "string");
    System::resetExactTime();
    addConstants();
    return true;
}

// Takes off the three command lists in the order init put them on. The constants and the type
// conversion added by init are not removed here.
bool Module::close() {
    mainConsoleObjects.unregisterConsoleObjects(getConsoleCommandList());
    mainConsoleObjects.unregisterConsoleObjects(getUtilsCommandList());
    mainConsoleObjects.unregisterConsoleObjects(ioCommandList());
    return true;
}

IBase* NullInputDeviceManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<NullInputDeviceManager>(iid, outer);
}

// The pointer is returned without adding a reference. The cast is needed because the method is
// const while the interface it hands out is not.
IBase* NullInputDeviceManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IInputDeviceManager) return const_cast<NullInputDeviceManager*>(this);
    return nullptr;
}

// Null means either no manager or no active map; callers cannot tell the two apart and need not.
IControlMap* getActiveControlMap() { return controlMapManager ? controlMapManager->getActive() : nullptr; }

IInputDevice* getInputDevice(InputDeviceFlags flags) {
    return inputDeviceManager ? inputDeviceManager->getInputDevice(flags) : nullptr;
}

// False means that no device was found, either for lack of a manager or because it has none for
// these flags. True says that the setter was called, not that the device has such an axis.
bool inputDevice_setInvertAxis(InputDeviceFlags flags, InputDeviceAxes axis, bool invert) {
    IInputDevice* device = getInputDevice(flags);
    if (device == nullptr) return false;
    device->setInvertAxis(axis, invert);
    return true;
}

// Follows the same rule for its result as inputDevice_setInvertAxis; the scale is passed on
// without a range check.
bool inputDevice_setAxisScale(InputDeviceFlags flags, InputDeviceAxes axis, float scale) {
    IInputDevice* device = getInputDevice(flags);
    if (device == nullptr) return false;
    device->setAxisScale(axis, scale);
    return true;
}

}  // namespace vosk::zarn::io
