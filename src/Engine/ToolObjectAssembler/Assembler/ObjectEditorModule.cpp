// The second object editor module and its twenty commands, built during static initialisation
// under the object name "ObjectEditor" with full access and filed under "objectEditor". Every
// command is active only while an editor is active and works on that editor; a left-out key
// modifier is "None" and no render view is passed on.
#include "Engine/ToolObjectAssembler/Assembler/ObjectEditorModule.h"

#include <sstream>
#include <string>

#include "Engine/ToolObjectAssembler/Assembler/ObjectEditor2.h"
#include "Engine/ToolObjectAssembler/Assembler/StateModifier.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::zarn {

// "None", "Alt", "Ctrl" or "Shift"; any other word reads as "None".
template <>
struct ConsoleType<tool::ObjectEditor2::Modifier> {
    static constexpr const char* name = "ObjectEditor2::Modifier";
    static void parse(const std::string& text, tool::ObjectEditor2::Modifier& value) {
        // The preset matters because operator>> leaves its target alone on an unknown word: "Ctrl"
        // stores 2, while "ctrl" or an empty text leaves the 0 set here.
        value = tool::ObjectEditor2::None;
        std::istringstream in(text);
        tool::operator>>(in, value);
    }
    // Writes the word that parse reads back. Only single bits survive the round trip: 2 gives
    // "Ctrl" and returns as 2, but Alt with Ctrl (3) gives "None" and returns as 0.
    static std::string format(tool::ObjectEditor2::Modifier value) {
        std::ostringstream out;
        tool::operator<<(out, value);
        return out.str();
    }
};

}  // namespace vosk::zarn

namespace vosk::zarn::tool {

// The list is a function-local static, built on the first call, so it exists before the first
// command below takes it in its constructor, whatever the order of static initialisation between
// source files.
std::list<ConsoleObject*>& objectEditorCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

// Appends to what the caller has collected and keeps existing entries. The factory does not call
// the instance's own create, so whoever makes an editor through this entry still has to call it to
// get the modes.
void ObjectEditorModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ObjectEditor2, "vosk.zarn.tool.ObjectEditor", &ObjectEditor2::create});
}

// The command objects already exist by now, since they are statics; this step only makes them
// known to the main console.
bool ObjectEditorModule::init() {
    mainConsoleObjects.registerConsoleObjects(objectEditorCommandList());
    return true;
}

// Takes back the same list that init handed over. The command objects themselves are statics and
// outlive this call.
bool ObjectEditorModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(objectEditorCommandList());
    return true;
}

namespace {

using Mod = ObjectEditor2::Modifier;

// Passed by address in the options below, so it looks at the pointer when it is called, not at
// registration. That lets the commands follow setActive without being registered again.
bool editorActive() { return objectEditor != nullptr; }

// A button command given no argument means a press.
bool pressedOrDefault(bool pressed) { return ConsoleBindingBase::callArgCount() == 0 || pressed; }

// Statics in one source file are constructed from top to bottom, so this has to stand above the
// commands for its defaults to be in place when they are built.
SetConsoleClassDefaults sObjectEditorDefaults("ObjectEditor", c_fullAccess);

constexpr ConsoleBindingOptions kActive{.active = &editorActive};
// For the key commands: the key code must be given, the modifier may be left out.
constexpr ConsoleBindingOptions kOneRequired{.minArgs = 1, .active = &editorActive};
constexpr ConsoleBindingOptions kTwoRequired{.minArgs = 2, .active = &editorActive};
// The explicit 0 lets a button command run bare, the case that pressedOrDefault turns into a
// press.
constexpr ConsoleBindingOptions kNoneRequired{.minArgs = 0, .active = &editorActive};

// Like the other commands, this one tests the pointer again inside the handler, so a call made
// without an active editor does nothing even if it did not pass through editorActive.
ConsoleMethod<void(float, float, Mod)> sEditorAddMousePos(
    objectEditorCommandList(), "addMousePos",
    [](float x, float y, Mod m) {
        if (objectEditor) objectEditor->addMousePos(x, y, m, nullptr);
    },
    kTwoRequired);
ConsoleMethod<void(bool, Mod)> sEditorAddMouseLeft(
    objectEditorCommandList(), "addMouseLeft",
    [](bool pressed, Mod m) {
        // The argument count belongs to the running call, so it is read here in the handler. A
        // bare "addMouseLeft" has count 0 and gives down = true; with an argument that reads as
        // false the count is 1 and down stays false, a release.
        const bool down = pressedOrDefault(pressed);
        if (objectEditor) objectEditor->addMouseLeft(down, m, nullptr);
    },
    kNoneRequired);
ConsoleMethod<void(bool, Mod)> sEditorAddMouseRight(
    objectEditorCommandList(), "addMouseRight",
    [](bool pressed, Mod m) {
        const bool down = pressedOrDefault(pressed);
        if (objectEditor) objectEditor->addMouseRight(down, m, nullptr);
    },
    kNoneRequired);
ConsoleMethod<void(UnsignedInt, Mod)> sEditorAddKeyDown(
    objectEditorCommandList(), "addKeyDown",
    [](UnsignedInt key, Mod m) {
        if (objectEditor) objectEditor->addKeyDown(uint32_t(key), m, nullptr);
    },
    kOneRequired);
ConsoleMethod<void(UnsignedInt, Mod)> sEditorAddKeyUp(
    objectEditorCommandList(), "addKeyUp",
    [](UnsignedInt key, Mod m) {
        if (objectEditor) objectEditor->addKeyUp(uint32_t(key), m, nullptr);
    },
    kOneRequired);
ConsoleMethod<void(float, float, float)> sEditorSetLimits(
    objectEditorCommandList(), "setLimits",
    [](float a, float b, float c) {
        if (objectEditor) objectEditor->setLimits(a, b, c);
    },
    kActive);
ConsoleMethod<void(float)> sEditorSetMouseSensitivity(
    objectEditorCommandList(), "setMouseSensitivity",
    [](float v) {
        if (objectEditor) objectEditor->setMouseSensitivity(v);
    },
    kActive);
ConsoleMethod<void(float)> sEditorSetMouseSensitivityFast(
    objectEditorCommandList(), "setMouseSensitivityFast",
    [](float v) {
        if (objectEditor) objectEditor->setMouseSensitivityFast(v);
    },
    kActive);
ConsoleMethod<void(float)> sEditorSetMouseSensitivitySlow(
    objectEditorCommandList(), "setMouseSensitivitySlow",
    [](float v) {
        if (objectEditor) objectEditor->setMouseSensitivitySlow(v);
    },
    kActive);
// Goes to the mode that is current at the time of the call, unlike the three mouse sensitivities
// above, which the editor itself stores.
ConsoleMethod<void(float)> sEditorSetToolSensitivity(
    objectEditorCommandList(), "setToolSensitivity",
    [](float v) {
        if (objectEditor) objectEditor->setToolSensitivity(v);
    },
    kActive);
// Flips the flag instead of setting it, so running the command twice leaves the mouse as it was.
ConsoleMethod<void()> sEditorInvertMouse(
    objectEditorCommandList(), "invertMouse",
    [] {
        if (objectEditor) objectEditor->invertMouse();
    },
    kActive);
// The bound is stored without being compared with the maximum, so a script may set the two in
// either order.
ConsoleMethod<void(const Vec3&)> sEditorSetRandMinScale(
    objectEditorCommandList(), "setRandMinScale",
    [](const Vec3& v) {
        if (objectEditor) objectEditor->setRandMinScale(v);
    },
    kActive);
ConsoleMethod<void(const Vec3&)> sEditorSetRandMaxScale(
    objectEditorCommandList(), "setRandMaxScale",
    [](const Vec3& v) {
        if (objectEditor) objectEditor->setRandMaxScale(v);
    },
    kActive);
ConsoleMethod<void(const Vec3&)> sEditorSetRandMinColor(
    objectEditorCommandList(), "setRandMinColor",
    [](const Vec3& v) {
        if (objectEditor) objectEditor->setRandMinColor(v);
    },
    kActive);
ConsoleMethod<void(const Vec3&)> sEditorSetRandMaxColor(
    objectEditorCommandList(), "setRandMaxColor",
    [](const Vec3& v) {
        if (objectEditor) objectEditor->setRandMaxColor(v);
    },
    kActive);
ConsoleMethod<void(float)> sEditorSetRandMaxTilt(
    objectEditorCommandList(), "setRandMaxTilt",
    [](float v) {
        if (objectEditor) objectEditor->setRandMaxTilt(v);
    },
    kActive);

// The enable switches: read with no argument ("1" or "0"), set with one.
template <bool (ObjectEditor2::*Get)() const, void (ObjectEditor2::*Set)(bool)>
struct EnableSwitch {
    // The null test comes first and short-circuits, so the member pointer is never applied to a
    // missing editor; the switch then reads as off.
    static bool get() { return objectEditor != nullptr && (objectEditor->*Get)(); }
    static void set(bool on) {
        if (objectEditor) (objectEditor->*Set)(on);
    }
};
using ScaleSwitch = EnableSwitch<&ObjectEditor2::getEnableRandScale, &ObjectEditor2::setEnableRandScale>;
using RotationSwitch = EnableSwitch<&ObjectEditor2::getEnableRandRotation, &ObjectEditor2::setEnableRandRotation>;
using TiltSwitch = EnableSwitch<&ObjectEditor2::getEnableRandTilt, &ObjectEditor2::setEnableRandTilt>;
using ColorSwitch = EnableSwitch<&ObjectEditor2::getEnableRandColor, &ObjectEditor2::setEnableRandColor>;

// Changes only the on/off flag. The bounds given through setRandMinScale and setRandMaxScale stay
// stored while it is off and apply again once it is on.
ConsoleProperty<bool> sEditorEnableRandScale(objectEditorCommandList(), "enableRandScale", &ScaleSwitch::get,
                                             &ScaleSwitch::set, kActive);
ConsoleProperty<bool> sEditorEnableRandRotation(objectEditorCommandList(), "enableRandRotation", &RotationSwitch::get,
                                                &RotationSwitch::set, kActive);
ConsoleProperty<bool> sEditorEnableRandTilt(objectEditorCommandList(), "enableRandTilt", &TiltSwitch::get,
                                            &TiltSwitch::set, kActive);
ConsoleProperty<bool> sEditorEnableRandColor(objectEditorCommandList(), "enableRandColor", &ColorSwitch::get,
                                             &ColorSwitch::set, kActive);

}  // namespace

}  // namespace vosk::zarn::tool
