// The commands of the console objects "InputDevices", "ControlMap", "FileManager",
// "FileChangeManager", "ResourceManager" and "BitStream".
#include <sstream>
#include <string>

#include "Engine/Core/StringUtils.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/FileChange.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/IoResource/ResourceInterfaces.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

// An unsigned decimal number after leading blanks; 0 when none can be read.
template <>
struct ConsoleType<unsigned int> {
    static constexpr const char* name = "uint";
    // Reads digits up to the first other character and saturates instead of wrapping: " 42abc"
    // gives 42, "5000000000" gives 4294967295, and "-5" or "+5" gives 0 because a sign is not a
    // digit.
    static void parse(const std::string& text, unsigned int& value) {
        size_t i = text.find_first_not_of(" \t");
        value = 0;
        if (i == std::string::npos || text[i] < '0' || text[i] > '9') return;
        unsigned long long number = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            number = number * 10 + unsigned(text[i] - '0');
            // Clamping after each digit keeps the sum far below the 64-bit limit, since the next
            // step is at most 4294967295 * 10 + 9, so a text of any length cannot overflow.
            if (number > 0xFFFFFFFFull) number = 0xFFFFFFFFull;
        }
        value = static_cast<unsigned int>(number);
    }
    static std::string format(unsigned int value) { return std::to_string(value); }
};

// Devices, axes, buttons and keys are given by their words ("IDFKeyboard", "IDKey_W"); an unknown
// word reads as the type's default without a warning.
template <class E>
struct InputWordType {
    // The words come from the stream operators of E, so a type needs both operators before its
    // ConsoleType can derive from this. One word is read and the rest of the text is ignored
    // without an error.
    static void parse(const std::string& text, E& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(E value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};
// The four specializations add just the type name; parse and format are inherited. A lambda or
// function with one of these types as a parameter can then be bound directly.
template <>
struct ConsoleType<io::InputDeviceFlags> : InputWordType<io::InputDeviceFlags> {
    static constexpr const char* name = "InputDeviceFlags";
};
template <>
struct ConsoleType<io::InputDeviceAxes> : InputWordType<io::InputDeviceAxes> {
    static constexpr const char* name = "InputDeviceAxes";
};
template <>
struct ConsoleType<io::InputDeviceButtons> : InputWordType<io::InputDeviceButtons> {
    static constexpr const char* name = "InputDeviceButtons";
};
template <>
struct ConsoleType<io::InputDeviceKeys> : InputWordType<io::InputDeviceKeys> {
    static constexpr const char* name = "InputDeviceKeys";
};

}  // namespace vosk::zarn

namespace vosk::zarn::io {

// Defined here so that linking the module links these bindings too.
std::list<ConsoleObject*>& ioCommandList() {
    // Built on the first call, which makes it ready for static bindings in whatever order the
    // program's files are initialized. It is also complete before the first binding that asks for
    // it, so it is destroyed after that binding.
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

using Flags = InputDeviceFlags;
using Axes = InputDeviceAxes;
using Buttons = InputDeviceButtons;
using Keys = InputDeviceKeys;
using Text = const std::string&;

std::list<ConsoleObject*>& commands() { return ioCommandList(); }

// ---- InputDevices ---------------------------------------------------------------------------
SetConsoleClassDefaults sInputDevices("InputDevices", c_fullAccess);
// These two need no availability test in their options: the bound functions look up the device
// themselves and return false when there is none, and that becomes the command's result.
ConsoleMethod<bool(Flags, Axes, bool)> sSetInvertAxis(commands(), "setInvertAxis", &inputDevice_setInvertAxis);
ConsoleMethod<bool(Flags, Axes, float)> sSetAxisScale(commands(), "setAxisScale", &inputDevice_setAxisScale);

// ---- ControlMap -----------------------------------------------------------------------------
bool hasControlMapManager() { return controlMapManager != nullptr; }
// Null stands for both a missing manager and a manager without an active map, so this one test
// covers every pointer the mapping lambdas follow.
bool hasActiveControlMap() { return getActiveControlMap() != nullptr; }
// The lambdas bound with these options dereference their manager or map without a test of their
// own. They rely on the active function having been asked first, so a new binding that follows
// such a pointer must carry the matching options.
constexpr ConsoleBindingOptions onManager{.active = &hasControlMapManager};
constexpr ConsoleBindingOptions onMap{.active = &hasActiveControlMap};
// The count is tied to the parameter lists. Methods using this have five parameters, so 4 leaves
// the trailing bool optional; those using the next one have six, so 5 does the same. Adding a
// parameter to a method means choosing its options again.
constexpr ConsoleBindingOptions onMapOptional4{.minArgs = 4, .active = &hasActiveControlMap};
constexpr ConsoleBindingOptions onMapOptional5{.minArgs = 5, .active = &hasActiveControlMap};

// Objects at namespace scope in one file are constructed in order of declaration, so this runs
// after the InputDevices bindings and before the ControlMap ones. Keep each group of bindings
// below its own defaults object.
SetConsoleClassDefaults sControlMap("ControlMap", c_fullAccess);
ConsoleMethod<void(Text)> sCreate(
    commands(), "create", [](Text name) { controlMapManager->create(name); }, onManager);
ConsoleMethod<void(Text)> sDeleteControlMap(
    commands(), "deleteControlMap", [](Text name) { controlMapManager->deleteControlMap(name); }, onManager);
ConsoleMethod<void(float)> sSetButtonRiseTime(
    commands(), "setButtonRiseTime", [](float t) { getActiveControlMap()->setButtonRiseTime(t); }, onMap);
ConsoleMethod<void(float)> sSetButtonFallTime(
    commands(), "setButtonFallTime", [](float t) { getActiveControlMap()->setButtonFallTime(t); }, onMap);
// The axis commands all end in the overloaded addAxisMapping, and the parameter types of each
// lambda select the overload. Console text has no such types, which is why each combination of
// axis, buttons and keys has a command name of its own.
ConsoleMethod<void(int, Flags, Axes, bool, bool)> sAddAxisToAxisMapping(
    commands(), "addAxisToAxisMapping",
    [](int input, Flags device, Axes axis, bool a, bool b) {
        getActiveControlMap()->addAxisMapping(input, device, axis, a, b);
    },
    onMapOptional4);
ConsoleMethod<void(int, Flags, Buttons, Buttons, bool)> sAddButtonsToAxisMapping(
    commands(), "addButtonsToAxisMapping",
    [](int input, Flags device, Buttons positive, Buttons negative, bool toggle) {
        getActiveControlMap()->addAxisMapping(input, device, positive, negative, toggle);
    },
    onMapOptional4);
// The key and the button may sit on different devices, so each comes with its own device flag.
// That makes six parameters instead of five, hence the options with the higher minimum.
ConsoleMethod<void(int, Flags, Keys, Flags, Buttons, bool)> sAddKeyAndButtonToAxisMapping(
    commands(), "addKeyAndButtonToAxisMapping",
    [](int input, Flags keyDevice, Keys key, Flags buttonDevice, Buttons button, bool toggle) {
        getActiveControlMap()->addAxisMapping(input, keyDevice, key, buttonDevice, button, toggle);
    },
    onMapOptional5);
ConsoleMethod<void(int, Flags, Buttons, Flags, Keys, bool)> sAddButtonAndKeyToAxisMapping(
    commands(), "addButtonAndKeyToAxisMapping",
    [](int input, Flags buttonDevice, Buttons button, Flags keyDevice, Keys key, bool toggle) {
        getActiveControlMap()->addAxisMapping(input, buttonDevice, button, keyDevice, key, toggle);
    },
    onMapOptional5);
ConsoleMethod<void(int, Flags, Keys, Keys, bool)> sAddKeysToAxisMapping(
    commands(), "addKeysToAxisMapping",
    [](int input, Flags device, Keys positive, Keys negative, bool toggle) {
        getActiveControlMap()->addAxisMapping(input, device, positive, negative, toggle);
    },
    onMapOptional4);
ConsoleMethod<void(int, Flags, Buttons, float, bool)> sAddButtonToTriggerMapping(
    commands(), "addButtonToTriggerMapping",
    [](int input, Flags device, Buttons button, float time, bool toggle) {
        getActiveControlMap()->addTriggerMapping(input, device, button, time, toggle);
    },
    onMapOptional4);
ConsoleMethod<void(int, Flags, Keys, float, bool)> sAddKeyToTriggerMapping(
    commands(), "AddKeyToTriggerMapping",
    [](int input, Flags device, Keys key, float time, bool toggle) {
        getActiveControlMap()->addTriggerMapping(input, device, key, time, toggle);
    },
    onMapOptional4);
// One axis serves two inputs, one for each direction. The last two arguments are fixed at zero, so
// a script cannot set them through this command.
ConsoleMethod<void(int, int, Flags, Axes, bool)> sAddAxisToTriggerMapping(
    commands(), "addAxisToTriggerMapping",
    [](int positiveInput, int negativeInput, Flags device, Axes axis, bool secondary) {
        getActiveControlMap()->addTriggerMapping(positiveInput, negativeInput, device, axis, secondary, 0.0f, 0.0f);
    },
    onMapOptional4);

// ---- FileManager ----------------------------------------------------------------------------
bool hasFileManager() { return fileManager != nullptr; }
constexpr ConsoleBindingOptions onFileManager{.active = &hasFileManager};

SetConsoleClassDefaults sFileManager("FileManager", c_fullAccess);
// A remote user names only paths inside the game folder.
bool remoteMayUse(const char* command, Text path) { return checkRemotePath(command, path); }
// Both paths have to pass, and the second is not checked once the first is refused.
bool remoteMayUse(const char* command, Text first, Text second) {
    return checkRemotePath(command, first) && checkRemotePath(command, second);
}

// The path check stands left of the &&, so a refused path never reaches the file manager. The
// script then gets false, the same answer as for a file that does not exist.
ConsoleMethod<bool(Text)> sFileExists(
    commands(), "fileExists",
    [](Text name) { return remoteMayUse("FileManager.fileExists", name) && fileManager->fileExists(name); },
    onFileManager);
ConsoleMethod<bool(Text)> sDeleteFile(
    commands(), "deleteFile",
    [](Text name) { return remoteMayUse("FileManager.deleteFile", name) && fileManager->deleteFile(name); },
    onFileManager);
// Source and target are both checked, because a move changes both places.
ConsoleMethod<bool(Text, Text)> sMoveFile(
    commands(), "moveFile",
    [](Text from, Text to) {
        return remoteMayUse("FileManager.moveFile", from, to) && fileManager->moveFile(from, to);
    },
    onFileManager);
// The third argument is fixed at true, so a script has no say in it.
ConsoleMethod<bool(Text, Text)> sCopyFile(
    commands(), "copyFile",
    [](Text from, Text to) {
        return remoteMayUse("FileManager.copyFile", from, to) && fileManager->copyFile(from, to, true);
    },
    onFileManager);
// The sub-folder is checked in its joined form because its effect depends on the folder before it:
// with a folder that passes, a sub-folder such as "../.." can still lead somewhere else.
ConsoleMethod<bool(Text, Text)> sAddMergeDirectory(
    commands(), "addMergeDirectory",
    [](Text folder, Text subFolder) {
        // The archives are looked for in the folder joined with the sub-folder.
        return remoteMayUse("FileManager.addMergeDirectory", folder, getFixPath(folder, '/') + subFolder) &&
               fileManager->addMergeDirectory(folder, subFolder);
    },
    onFileManager);
ConsoleMethod<bool(Text)> sRemoveMergeDirectory(
    commands(), "removeMergeDirectory", [](Text folder) { return fileManager->removeMergeDirectory(folder); },
    onFileManager);
ConsoleMethod<bool(Text, Text)> sAddPathOverload(
    commands(), "addPathOverload",
    [](Text from, Text to) {
        return remoteMayUse("FileManager.addPathOverload", from, to) && fileManager->addPathOverload(from, to);
    },
    onFileManager);
ConsoleMethod<bool(Text, Text)> sRemovePathOverload(
    commands(), "removePathOverload", [](Text from, Text to) { return fileManager->removePathOverload(from, to); },
    onFileManager);

// ---- FileChangeManager ----------------------------------------------------------------------
bool hasFileChangeManager() { return fileChangeManager != nullptr; }
constexpr ConsoleBindingOptions onFileChangeManager{.active = &hasFileChangeManager};

SetConsoleClassDefaults sFileChangeManager("FileChangeManager", c_fullAccess);
// Getter and setter both follow the global pointer, so the availability test in the options has to
// cover reading as well as writing.
ConsoleProperty<float> sDelayTime(
    commands(), "delayTime", [] { return fileChangeManager->getDelayTime(); },
    [](float seconds) { fileChangeManager->setDelayTime(seconds); }, onFileChangeManager);
ConsoleProperty<bool> sEnable(
    commands(), "enable", [] { return fileChangeManager->getEnable(); },
    [](bool on) { fileChangeManager->setEnable(on); }, onFileChangeManager);

// ---- ResourceManager ------------------------------------------------------------------------
bool hasResourceManager() { return resourceManager != nullptr; }
constexpr ConsoleBindingOptions onResourceManager{.active = &hasResourceManager};

SetConsoleClassDefaults sResourceManager("ResourceManager", c_fullAccess);
// Values go through the unsigned conversion at the top, so text that does not start with a number
// sets the limit to 0, and a number too large for 32 bits sets it to 4294967295.
ConsoleProperty<unsigned int> sMemoryLimit(
    commands(), "memoryLimit", [] { return resourceManager->getMemoryLimit(); },
    [](unsigned int kiloBytes) { resourceManager->setMemoryLimit(kiloBytes); }, onResourceManager);
ConsoleMethod<void()> sTempPrintPriorityList(
    commands(), "tempPrintPriorityList", [] { resourceManager->tempPrintPriorityList(); }, onResourceManager);

// ---- BitStream ------------------------------------------------------------------------------
SetConsoleClassDefaults sBitStream("BitStream", c_fullAccess);
// No options are needed, as the flag is a static member that exists without any manager or stream.
// Being static, it is one setting shared by all bit streams.
ConsoleProperty<bool> sRelativeCompressionEnabled(
    commands(), "relativeCompressionEnabled", [] { return BitStream::m_relativeCompressionEnabled; },
    [](bool on) { BitStream::m_relativeCompressionEnabled = on; });

}  // namespace
}  // namespace vosk::zarn::io
