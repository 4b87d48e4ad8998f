// The controls page on a real menu system: its names under each line's category and bound to the
// page, a data object that cannot be made; the stored keys' items, devices and mappings; the key
// names; the binding editor's rules for axes, alternates and inner calls; the collision check on
// each tab; and the key-binding tables against the lines of the pages.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/ControlsInput.h"
#include "QvMenu/Controls.h"
#include "QvMenu/HudPage.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"
#include "menuframework/Memory.h"

namespace controls_page {

using vosk::qv::menu::ControlCategory;
using vosk::qv::menu::Controls;
using vosk::qv::menu::ControlsInput;

// Copies code unit by code unit with no decoding, so it holds only for plain ASCII text. The key
// names and texts compared in these tests are all ASCII.
std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The lines of each category as the key-binding pages show them.
ControlCategory categoryOf(int slot) {
    static const std::set<int> common{0,  1,  2,  3,  4,  5,  42, 56, 57, 58, 60, 61,
                                      64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76};
    static const std::set<int> infantry{6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 59};
    static const std::set<int> landSea{26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, 40, 62};
    static const std::set<int> air{43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 63, 67};
    if (common.count(slot)) return vosk::qv::menu::CategoryCommon;
    if (infantry.count(slot)) return vosk::qv::menu::CategoryInfantry;
    if (landSea.count(slot)) return vosk::qv::menu::CategoryLandSea;
    if (air.count(slot)) return vosk::qv::menu::CategoryAir;
    return vosk::qv::menu::CategoryNone;
}

// Name of the data object whose allocation is to fail. It is a global because the allocator hook
// is a plain function pointer that carries no context. While it is empty, objects with a non-empty
// name are allocated as usual.
std::string gFailAt;
// Stands in for menuMemoryAllocate. The name is compared by content, not by pointer, and must
// match in full: "Key14" fails while "AltKey14" still gets its memory.
void* failingAllocate(size_t size, const char* name) {
    return gFailAt == name ? nullptr : vosk::mosk::Memory::operator new(size);
}

// Gives each test a fresh menu system and a fresh page. The page is not registered by the fixture,
// so a test that needs the named objects calls registered() first, and the others work on the
// page's own storage.
class ControlsPage : public ::testing::Test {
protected:
    // Runs after a failed assertion as well. The page is released first, while the system it was
    // registered with has not yet exited.
    void TearDown() override {
        page.reset();
        system.exit();
        // The hook is global to the process. Left pointing at failingAllocate, it would carry over
        // into the tests that run afterwards.
        vosk::qv::menu::hudDataAllocator = &vosk::qv::menu::menuMemoryAllocate;
        gFailAt.clear();
    }
    // init hands the page its system before the two registration calls put names into that system.
    // The checks are EXPECT, so a failure is recorded and the test carries on.
    void registered() {
        page->init(&system);
        EXPECT_TRUE(page->registerMenuData());
        EXPECT_TRUE(page->registerMenuFunctions());
    }
    // Binds text and key to a line's primary (or alternate) binding as the file reader does.
    void bind(int slot, const std::string& text, const std::string& key, bool alternate = false) {
        // setKey takes no line number. It works on the active line and the alternate flag held by
        // the page, so both must be set before it. They keep their values afterwards, and a test
        // that calls setKey directly has to set them again.
        page->setActiveKey(slot);
        page->setAlternate(alternate);
        page->setKey(wide(text), key, false);
    }
    // The cast is unchecked, so the path must name a data object and not a function. An unknown
    // path gives null, which callers test or rely on the name being registered.
    vosk::mosk::Data* data(const std::string& path) {
        return static_cast<vosk::mosk::Data*>(system.findNamedObject(path.c_str()));
    }
    std::string wideText(const std::string& path) {
        vosk::mosk::Data* d = data(path);
        if (d == nullptr) return "<none>";
        std::string text;
        // The text ends at the first zero character, so no length is needed.
        for (int i = 0; int c = d->character(system, i); ++i) text += char(c);
        return text;
    }

    // Declared before the page so that it is destroyed after it even by the default member order.
    // The page sits behind a pointer so that TearDown can end it earlier still.
    vosk::zarn::menu::ZarnSystem system;
    std::unique_ptr<Controls> page = std::make_unique<Controls>();
};

TEST_F(ControlsPage, EveryLineRegistersUnderItsCategoryBoundToThePage) {
    // Flags set before registration are cleared by it.
    bind(0, "X", "IDKey_X");
    bind(13, "X", "IDKey_X");
    page->checkKeyCollision();
    // Stops the test here if there is no conflict, since the check after registration would then
    // prove nothing.
    ASSERT_TRUE(page->conflictExists());
    registered();
    EXPECT_FALSE(page->conflictExists());

    for (const char* path :
         {"Options/Controls/WaitForKey", "Options/Controls/Key/ActiveKey", "Options/Controls/Alternate",
          "Options/Controls/Tab", "Options/Controls/Conflict/ConflictText", "Options/Controls/PrimaryMouseButton",
          "Options/Controls/SaveAllControls", "Options/Controls/LoadAllControls",
          "Options/Controls/DefaultAllControls"})
        EXPECT_NE(system.findNamedObject(path), nullptr) << path;
    static const char* const kDirectory[] = {"", "Options/Controls/Common/", "Options/Controls/Infantry/",
                                             "Options/Controls/LandSea/", "Options/Controls/Air/"};
    for (int s = 0; s < vosk::qv::menu::kControlSlots; ++s) {
        EXPECT_EQ(Controls::getControl(s), categoryOf(s)) << s;
        const std::string d = kDirectory[categoryOf(s)];
        const std::string n = std::to_string(s + 1);
        for (const std::string& path : {d + "Primary/Key" + n, d + "Alternate/AltKey" + n,
                                        d + "PrimaryConflict/Conflict" + n, d + "AlternateConflict/AltConflict" + n})
            EXPECT_NE(system.findNamedObject(path.c_str()), nullptr) << path;
    }
    // Written out in full, so that a mistake shared by the set lookup and the path building above
    // would still show.
    EXPECT_NE(system.findNamedObject("Options/Controls/Infantry/Primary/Key14"), nullptr);
    EXPECT_NE(system.findNamedObject("Options/Controls/Infantry/Primary/Key17"), nullptr);  // shown on land/sea too
    EXPECT_NE(system.findNamedObject("Primary/Key13"), nullptr);

    // The references write the page; the texts reach their objects.
    data("Options/Controls/Tab")->set(system, 3.0f);
    data("Options/Controls/Key/ActiveKey")->set(system, 45.0f);
    data("Options/Controls/Alternate")->set(system, 1.0f);
    EXPECT_EQ(page->getTab(), 3);
    EXPECT_EQ(page->getActiveKey(), 45);
    EXPECT_TRUE(page->getAlternate());
    page->setKey(u"Mouse X", "Mouse_IDAxis_0", false);  // an empty primary takes it
    EXPECT_EQ(wideText("Options/Controls/Air/Primary/Key46"), "Mouse X");
    data("Options/Controls/Air/AlternateConflict/AltConflict46")->set(system, 1.0f);
    EXPECT_TRUE(page->getAltConflict(45));

    // A number that is no line is reported on the debug channel; the four lines on no page are not.
    for (const auto& [slot, line] :
         std::vector<std::pair<int, std::string>>{{77, "\nSTREAM_DEBUG: Couldn't find control: 77"},
                                                  {-1, "\nSTREAM_DEBUG: Couldn't find control: -1"},
                                                  {12, ""},
                                                  {32, ""},
                                                  {33, ""},
                                                  {41, ""}}) {
        ::testing::internal::CaptureStdout();
        // All six numbers give CategoryNone, so only the printed line tells a number outside the
        // table from a line that is on no page.
        EXPECT_EQ(Controls::getControl(slot), vosk::qv::menu::CategoryNone);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), line) << slot;
    }
}

// Writes each setting through its registered name and reads it back through the page's getter,
// then looks up the file functions by name without calling them.
TEST_F(ControlsPage, TheCategoryPagesRegisterTheirSettingsAndFileFunctions) {
    registered();
    // Each setting's name writes the page's field: the menu copy of the mouse sensitivity, the
    // inversion and the keyboard sensitivity.
    const struct {
        const char* path;
        float value;
        // A callable, because the values sit behind different objects and getters. The inversions
        // are turned into 1 or 0 so that one float comparison serves every row.
        std::function<float()> field;
    } settings[] = {
        {"Options/Controls/Common/MenuMouseSensitivity", 0.3f,
         [&] { return page->getCommonControls()->getMenuMouseSensitivity(); }},
        {"Options/Controls/Infantry/InfMouseSensitivity", 0.4f,
         [&] { return page->getInfantryControls()->getMenuMouseSensitivity(); }},
        {"Options/Controls/Infantry/InfMouseInvert", 1.0f, [&] { return page->getInfMouseInvert() ? 1.0f : 0.0f; }},
        {"Options/Controls/LandSea/LandSeaMouseSensitivity", 0.6f,
         [&] { return page->getLandSeaControls()->getMenuMouseSensitivity(); }},
        {"Options/Controls/LandSea/LandSeaMouseInvert", 1.0f,
         [&] { return page->getLandSeaMouseInvert() ? 1.0f : 0.0f; }},
        {"Options/Controls/LandSea/LandSeaKeyboardSensitivity", 0.7f,
         [&] { return page->getLandSeaKeyboardSensitivity(); }},
        {"Options/Controls/Air/AirMouseSensitivity", 0.8f,
         [&] { return page->getAirControls()->getMenuMouseSensitivity(); }},
        {"Options/Controls/Air/AirMouseInvert", 1.0f, [&] { return page->getAirMouseInvert() ? 1.0f : 0.0f; }},
        {"Options/Controls/Air/AirKeyboardSensitivity", 0.9f, [&] { return page->getAirKeyboardSensitivity(); }},
    };
    // The sensitivities all have different values, so a name bound to another category's
    // sensitivity would fail here.
    for (const auto& setting : settings) {
        vosk::mosk::Data* d = data(setting.path);
        // Must stop the test on null, as the object is used on the next line.
        ASSERT_NE(d, nullptr) << setting.path;
        d->set(system, setting.value);
        EXPECT_FLOAT_EQ(setting.field(), setting.value) << setting.path;
    }
    // The menu's copy is not the effective sensitivity.
    EXPECT_FLOAT_EQ(page->getAirMouseSensitivity(), 0.5f);
    // The common category has a sensitivity but no inversion, so this name has to be absent.
    EXPECT_EQ(system.findNamedObject("Options/Controls/Common/MenuMouseInvert"), nullptr);
    for (const char* category : {"Common", "Infantry", "LandSea", "Air"})
        for (const char* verb : {"Save", "Load", "Reset", "Default"}) {
            // The category appears twice, as directory and inside the name, for example
            // Options/Controls/LandSea/SaveLandSeaControls. Four categories and four verbs give
            // sixteen names.
            const std::string path = std::string("Options/Controls/") + category + "/" + verb + category + "Controls";
            EXPECT_NE(system.findNamedObject(path.c_str()), nullptr) << path;
        }
}

TEST_F(ControlsPage, ADataObjectThatCannotBeMadeIsReportedAndTheRestRegistered) {
    // The hook must be in place before registerMenuData, which is where the data objects get made.
    vosk::qv::menu::hudDataAllocator = &failingAllocate;
    gFailAt = "Key14";
    page->init(&system);
    ::testing::internal::CaptureStderr();
    // One failed object does not fail the registration: it still returns true, and the loss is
    // told only on the error stream.
    EXPECT_TRUE(page->registerMenuData());
    // An exact match of the whole output, so a second report for another object would fail the
    // test too.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "\n\nError RegisterData: Failed to register: Key14 in Options/Controls/Infantry/Primary\n\n");
    EXPECT_EQ(system.findNamedObject("Options/Controls/Infantry/Primary/Key14"), nullptr);
    // The alternate of the same line and the next line's primary are both present, so registration
    // went on past the failure.
    EXPECT_NE(system.findNamedObject("Options/Controls/Infantry/Alternate/AltKey14"), nullptr);
    EXPECT_NE(system.findNamedObject("Options/Controls/Infantry/Primary/Key15"), nullptr);
    // The line without its text object keeps its own copy.
    bind(13, "Fire", "Mouse_IDButton_0");
    EXPECT_EQ(narrow(page->getPrimaryText(13)), "Fire");
    bind(14, "R", "IDKey_R");
    EXPECT_EQ(wideText("Options/Controls/Infantry/Primary/Key15"), "R");
}

// Binds a series of keys to one line of an unregistered page and reads back what each is turned
// into. The device follows the prefix, while the prefix is cut off only for numbers in range:
// mouse button 5 becomes IDButton_5, but button 6 keeps its full name and is still a mouse item.
// The wheel is a device of its own that maps like a key.
TEST_F(ControlsPage, StoredKeysGiveTheirItemDeviceAndMapping) {
    EXPECT_FALSE(page->conflictExists());
    EXPECT_FALSE(page->hasAlternate(3));
    EXPECT_FALSE(page->waitingForKey());
    const struct {
        const char* key;
        const char* item;
        const char* device;
        const char* mapping;
    } cases[] = {
        {"", "", "IDFKeyboard", "addKeyToTriggerMapping"},
        {"M", "M", "IDFKeyboard", "addKeyToTriggerMapping"},
        {"IDKey_Space", "IDKey_Space", "IDFKeyboard", "addKeyToTriggerMapping"},
        {"Mouse_IDButton_2", "IDButton_2", "IDFMouse", "addButtonToTriggerMapping"},
        {"Mouse_IDButton_5", "IDButton_5", "IDFMouse", "addButtonToTriggerMapping"},
        {"Mouse_IDButton_6", "Mouse_IDButton_6", "IDFMouse", "addButtonToTriggerMapping"},
        {"Mouse_IDAxis_1", "IDAxis_1", "IDFMouse", "addButtonToTriggerMapping"},
        {"Mouse_IDAxis_2", "Mouse_IDAxis_2", "IDFMouse", "addButtonToTriggerMapping"},
        {"Mouse", "Mouse", "IDFMouse", "addButtonToTriggerMapping"},
        {"MWheelDown", "MWheelDown", "MWheel", "addKeyToTriggerMapping"},
        {"MWheelUp", "MWheelUp", "MWheel", "addKeyToTriggerMapping"},
        {"Joystick_IDButton_31", "IDButton_31", "IDFGameController_0", "addButtonToTriggerMapping"},
        {"Joystick_IDButton_32", "Joystick_IDButton_32", "IDFGameController_0", "addButtonToTriggerMapping"},
        {"Joystick_IDAxis_3", "IDAxis_3", "IDFGameController_0", "addButtonToTriggerMapping"},
        {"Joystick_IDAxis_0", "IDAxis_0", "IDFGameController_0", "addButtonToTriggerMapping"},
    };
    for (const auto& c : cases) {
        bind(5, "Text", c.key);
        // The text differs from the primary's on purpose. With text and key both equal, the
        // alternate would be left empty, as the editor test shows, and there would be nothing to
        // read back.
        bind(5, "Alt", c.key, true);
        // These getters take true for the primary, the reverse of the alternate flag that bind
        // takes.
        for (bool primary : {true, false}) {
            EXPECT_EQ(page->getKey(5, primary), c.item) << c.key;
            EXPECT_EQ(page->getInputDevice(5, primary), c.device) << c.key;
            EXPECT_EQ(page->getMapping(5, primary), c.mapping) << c.key;
        }
    }
    // The alternate is told by its text, not its key.
    bind(3, "T", "IDKey_T");
    bind(3, "", "IDKey_Y", true);
    EXPECT_EQ(page->getAltKey(3), "IDKey_Y");
    EXPECT_FALSE(page->hasAlternate(3));
    bind(3, "Y", "IDKey_Y", true);
    EXPECT_TRUE(page->hasAlternate(3));
    // The tool-tip and camera keys are their lines' primary texts.
    bind(65, "F1", "IDKey_F1");
    bind(66, "C", "IDKey_C");
    EXPECT_EQ(narrow(page->getToolTipKey()), "F1");
    EXPECT_EQ(narrow(page->getToggleCameraKey()), "C");
    EXPECT_EQ(narrow(page->getKeyStringFromIndex(3)), "T");
}

TEST_F(ControlsPage, KeyNamesByTheirTableAndSource) {
    // Without a lexicon loaded a lexicon text is its key, so the key looked up shows.
    const struct {
        // The name without a device prefix; one that already has it, such as Mouse_IDButton_0, is
        // not recognised.
        const char* name;
        // Picks the device for names that mouse and joystick share: 0 is the mouse, 1 and 2 the
        // joystick. For axes, 1 and 2 also give the direction, plus or minus. A button number too
        // high for the mouse falls through to the joystick, as IDButton_7 does with source 0, but
        // IDAxis_3 with source 0 gives nothing.
        int source;
        // Empty for a name that is in no table. Numbers must be written without a leading zero,
        // and letters in upper case, while function keys accept either case of the F and come out
        // in upper case.
        const char* text;
    } cases[] = {
        {"IDButton_3", 0, "Mouse_IDButton_3"},
        {"IDButton_3", 1, "Joystick_IDButton_3"},
        {"IDButton_3", 2, "Joystick_IDButton_3"},
        {"IDButton_7", 0, "Joystick_IDButton_7"},
        {"IDButton_31", 0, "Joystick_IDButton_31"},
        {"IDButton_32", 1, ""},
        {"IDButton_03", 0, ""},
        {"IDAxis_1", 0, "Mouse_IDAxis_1"},
        {"IDAxis_1", 1, "Joystick_IDAxis_1 +"},
        {"IDAxis_1", 2, "Joystick_IDAxis_1 -"},
        {"IDAxis_1", 3, ""},
        {"IDAxis_3", 0, ""},
        {"IDAxis_3", 2, "Joystick_IDAxis_3 -"},
        {"IDKey_f5", 0, "F5"},
        {"IDKey_F5", 2, "F5"},
        {"IDKey_F12", 0, "F12"},
        {"IDKey_f12", 0, "F12"},
        {"IDKey_F13", 0, ""},
        {"IDKey_F0", 0, ""},
        {"IDKey_F05", 0, ""},
        {"IDKey_7", 1, "7"},
        {"IDKey_Q", 0, "Q"},
        {"IDKey_F", 0, "F"},
        {"IDKey_q", 0, ""},
        {"IDKey_Space", 0, "IDKey_Space"},
        {"IDKey_space", 0, ""},
        {"IDKey_Numpad7", 2, "IDKey_Numpad7"},
        {"MWheelUp", 1, "MWheelUp"},
        {"IDKey_Escape", 0, ""},
        {"Mouse_IDButton_0", 0, ""},
        {"IDPOV_0", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(narrow(page->getKeyString(c.name, c.source)), c.text) << c.name << " " << c.source;
        // Unknown names yield an empty text silently, so a caller has only the text itself to go
        // by.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
    }
}

TEST_F(ControlsPage, TheEditorKeepsAxesAndTheTwoBindingsOfALineApart) {
    registered();
    // An alternate into an empty primary becomes the primary.
    bind(10, "E", "IDKey_E", true);
    EXPECT_EQ(narrow(page->getPrimaryText(10)), "E");
    EXPECT_EQ(page->getAltKey(10), "");
    // The primary's key again as alternate leaves the alternate empty.
    bind(10, "E", "IDKey_E", true);
    EXPECT_EQ(page->getAltText(10), u"");
    EXPECT_EQ(page->getAltKey(10), "");
    // The alternate's key as primary empties the alternate, in its object too.
    bind(10, "Q", "IDKey_Q", true);
    EXPECT_EQ(wideText("Options/Controls/Infantry/Alternate/AltKey11"), "Q");
    bind(10, "Q", "IDKey_Q");
    EXPECT_EQ(page->getAltKey(10), "");
    EXPECT_EQ(wideText("Options/Controls/Infantry/Alternate/AltKey11"), "");

    // Replacing an axis key empties the same binding of the axis's other line.
    for (int s : {45, 46}) {
        bind(s, "Mouse X", "Mouse_IDAxis_0");
        bind(s, "Pad X", "Joystick_IDAxis_0", true);
    }
    bind(45, "A", "IDKey_A");
    EXPECT_EQ(page->getPrimaryKey(46), "");
    EXPECT_EQ(wideText("Options/Controls/Air/Primary/Key47"), "");
    EXPECT_EQ(page->getAltKey(46), "Joystick_IDAxis_0");  // the other binding stays
    bind(46, "D", "IDKey_D", true);                       // the primary is empty: the key goes there
    EXPECT_EQ(page->getPrimaryKey(46), "IDKey_D");
    EXPECT_EQ(page->getAltKey(45), "");  // the replaced binding was an axis: its partner's alternate empties
    EXPECT_EQ(page->getAltKey(46), "Joystick_IDAxis_0");
    // A wheel direction or a key has no partner rule, nor has a line outside the pairs.
    bind(45, "Up", "MWheelUp");
    bind(45, "B", "IDKey_B");
    EXPECT_EQ(page->getPrimaryKey(46), "IDKey_D");
    bind(42, "Mouse X", "Mouse_IDAxis_0");
    bind(41, "Z", "IDKey_Z");
    bind(42, "C", "IDKey_C");
    EXPECT_EQ(page->getPrimaryKey(41), "IDKey_Z");
    // The partner is found from either side: 16 leads to 17 and 50 back to 49. A result of 0 means
    // the line has no partner.
    EXPECT_EQ(Controls::getNextAxisIndex(16), 17);
    EXPECT_EQ(Controls::getNextAxisIndex(50), 49);
    EXPECT_EQ(Controls::getNextAxisIndex(42), 0);

    // An inner call neither follows partners nor ends the wait; an outer one ends it.
    bind(8, "Mouse X", "Mouse_IDAxis_0");
    bind(9, "Mouse X", "Mouse_IDAxis_0");
    page->setWaitForKey(true);
    page->setActiveKey(8);
    page->setAlternate(false);
    page->setKey(u"W", "IDKey_W", true);
    EXPECT_TRUE(page->waitingForKey());
    EXPECT_EQ(page->getPrimaryKey(9), "Mouse_IDAxis_0");
    page->setKey(u"S", "IDKey_S", false);
    EXPECT_FALSE(page->waitingForKey());

    // A line the menu wrote outside the table binds nothing.
    for (int outside : {77, -1}) {
        page->setActiveKey(outside);
        page->setKey(u"P", "IDKey_P", false);
    }
    // Looks through the whole table, since a write with a bad index could have landed on a
    // different line.
    for (int s = 0; s < vosk::qv::menu::kControlSlots; ++s) EXPECT_NE(page->getPrimaryKey(s), "IDKey_P") << s;

    // Emptying by category keeps the next/previous item lines on a land/sea clear.
    for (int s : {12, 16, 17, 26, 32, 0}) bind(s, "K" + std::to_string(s), "IDKey_K");
    page->clearControls(vosk::qv::menu::CategoryLandSea);
    EXPECT_EQ(page->getPrimaryKey(26), "");
    EXPECT_EQ(page->getPrimaryKey(16), "IDKey_K");
    EXPECT_EQ(page->getPrimaryKey(17), "IDKey_K");
    page->clearControls(vosk::qv::menu::CategoryCommon);
    EXPECT_EQ(page->getPrimaryKey(0), "");
    EXPECT_EQ(page->getPrimaryKey(12), "IDKey_K");
    page->clearAllControls();
    for (int s : {12, 16, 32, 45, 46})
        EXPECT_TRUE(page->getPrimaryKey(s).empty() && page->getAltKey(s).empty() && page->getPrimaryText(s).empty() &&
                    page->getAltText(s).empty())
            << s;
    EXPECT_EQ(wideText("Primary/Key13"), "");
}

// Each case starts from an empty page, binds its keys, runs the check on one tab and compares the
// complete set of marked bindings, so a flag too many fails as much as one too few.
TEST_F(ControlsPage, CollisionsAreCheckedWithinTheGroupsOfTheTab) {
    registered();
    struct Binding {
        int slot;
        bool alternate;
        const char* text;
        const char* key;
    };
    const struct {
        const char* label;
        // The tab number is the category value: 1 common, 2 infantry, 3 land/sea, 4 air.
        int tab;
        std::vector<Binding> bindings;
        std::set<std::pair<int, bool>> marked;  // (line, alternate)
    } cases[] = {
        {"lines of two vehicles", 1, {{13, false, "X", "IDKey_X"}, {62, false, "X", "IDKey_X"}}, {}},
        {"common and infantry",
         1,
         {{0, false, "X", "IDKey_X"}, {13, false, "X", "IDKey_X"}},
         {{0, false}, {13, false}}},
        {"two common lines", 1, {{0, false, "X", "IDKey_X"}, {76, false, "X", "IDKey_X"}}, {{0, false}, {76, false}}},
        {"two infantry lines on the common tab", 1, {{13, false, "X", "IDKey_X"}, {14, false, "X", "IDKey_X"}}, {}},
        {"two infantry lines",
         2,
         {{13, false, "X", "IDKey_X"}, {14, false, "X", "IDKey_X"}},
         {{13, false}, {14, false}}},
        {"an axis on its two lines",
         2,
         {{8, false, "Mouse X", "Mouse_IDAxis_1"}, {9, false, "Mouse X", "Mouse_IDAxis_1"}},
         {}},
        {"neighbours, one an axis", 2, {{7, false, "Mouse Y", "IDKey_W"}, {8, false, "Mouse Y", "Mouse_IDAxis_1"}}, {}},
        {"neighbours without an axis",
         2,
         {{7, false, "W", "IDKey_W"}, {8, false, "W", "IDKey_W"}},
         {{7, false}, {8, false}}},
        {"an axis on lines apart",
         2,
         {{6, false, "Mouse X", "Mouse_IDAxis_1"}, {8, false, "Mouse X", "Mouse_IDAxis_1"}},
         {{6, false}, {8, false}}},
        {"primary against alternate",
         2,
         {{13, false, "X", "IDKey_X"}, {14, false, "Y", "IDKey_Y"}, {14, true, "X", "IDKey_X"}},
         {{13, false}, {14, true}}},
        {"alternate against alternate",
         4,
         {{63, false, "A", "IDKey_A"},
          {63, true, "X", "IDKey_X"},
          {51, false, "B", "IDKey_B"},
          {51, true, "X", "IDKey_X"}},
         {{63, true}, {51, true}}},
        {"land/sea next and previous item",
         3,
         {{16, false, "Wheel", "MWheelUp"}, {62, false, "Wheel", "MWheelUp"}},
         {{16, false}, {62, false}}},
    };
    for (const auto& c : cases) {
        // Adds the case's label to each failure message, since the checks below are the same for
        // every row.
        SCOPED_TRACE(c.label);
        // The common tab's check covers every line of a page: it clears the flags of earlier cases.
        page->clearAllControls();
        page->setTab(1);
        page->checkKeyCollision();
        page->setTab(c.tab);
        for (const Binding& b : c.bindings) bind(b.slot, b.text, b.key, b.alternate);
        page->checkKeyCollision();
        std::set<std::pair<int, bool>> marked;
        for (int s = 0; s < vosk::qv::menu::kControlSlots; ++s) {
            if (page->getPrimaryConflict(s)) marked.insert({s, false});
            if (page->getAltConflict(s)) marked.insert({s, true});
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(page->conflictExists(), !c.marked.empty());
        // With no lexicon loaded, the message appears as its lexicon key.
        const std::string text = c.marked.empty() ? "" : "CONTROLS_CONFLICT_DETECTED";
        EXPECT_EQ(narrow(page->getConflictText()), text);
        EXPECT_EQ(wideText("Options/Controls/Conflict/ConflictText"), text);
    }
    // A tab that is no category compares nothing: the flags stay, the text empties.
    page->setTab(5);
    page->checkKeyCollision();
    EXPECT_TRUE(page->getPrimaryConflict(16));
    EXPECT_EQ(page->getConflictText(), u"");
    // A tab's check clears the flags of its own groups only.
    page->setTab(4);
    page->checkKeyCollision();
    EXPECT_TRUE(page->getPrimaryConflict(16));
    page->setTab(3);
    // The two lines still share their key, so a check that does cover them raises the flags again.
    page->checkKeyCollision();
    EXPECT_TRUE(page->getPrimaryConflict(62));
    page->clearAllControls();
    page->checkKeyCollision();
    EXPECT_FALSE(page->getPrimaryConflict(62) || page->getPrimaryConflict(16));
}

TEST_F(ControlsPage, PrimaryMouseButtonBindsTheLineBeingEdited) {
    registered();
    page->setTab(1);
    bind(0, "Mouse_IDButton_0", "Mouse_IDButton_0");
    page->setActiveKey(13);
    page->setAlternate(false);
    page->setWaitForKey(true);
    auto* function = static_cast<vosk::mosk::Function*>(system.findNamedObject("Options/Controls/PrimaryMouseButton"));
    ASSERT_NE(function, nullptr);
    EXPECT_TRUE(function->call(system));
    // The function receives no line or key. It binds the first mouse button to the line and
    // binding the page is editing.
    EXPECT_EQ(page->getPrimaryKey(13), "Mouse_IDButton_0");
    EXPECT_EQ(wideText("Options/Controls/Infantry/Primary/Key14"), "Mouse_IDButton_0");
    EXPECT_FALSE(page->waitingForKey());
    // The test makes no collision check itself, so the flags show that the function ran one after
    // binding.
    EXPECT_TRUE(page->getPrimaryConflict(0) && page->getPrimaryConflict(13));
}

// Each key-binding table row by row, and each row's lines on its category's page.
TEST(KeyBindingTableLines, EveryRowAndItsLinesCategory) {
    using Row = std::tuple<std::string, std::string, int>;
    // The two mode names used in the tables. A row with an empty mode is an axis.
    const std::string nr = "c_CMNonRepetive", ph = "c_CMPushAndHold";
    const struct {
        const ControlsInput* rows;
        size_t count;
        // The rows in table order, as input name, mode and line.
        std::vector<Row> expected;
        ControlCategory category;
    } tables[] = {
        {vosk::qv::menu::commonGameInputs,
         std::size(vosk::qv::menu::commonGameInputs),
         {{"c_GISayAll", nr, 2},
          {"c_GISayTeam", nr, 3},
          {"c_GIInGameMenu", nr, 60},
          {"c_GITogglePause", nr, 64},
          {"c_GIShowScoreBoard", ph, 58},
          {"c_GIToolTip", nr, 65},
          {"c_GIScreenShot", nr, 68}},
         vosk::qv::menu::CategoryCommon},
        {vosk::qv::menu::commonPlayerInputs,
         std::size(vosk::qv::menu::commonPlayerInputs),
         {{"c_PISayAll", nr, 2},          {"c_PISayTeam", nr, 3},      {"c_PIUse", ph, 0},
          {"c_PIMenuSelect9", nr, 1},     {"c_PIMap", nr, 56},         {"c_PIZoomMap", nr, 57},
          {"c_PIShowScoreBoard", ph, 58}, {"c_PICameraMode1", nr, 4},  {"c_PICameraMode2", nr, 5},
          {"c_PICameraMode3", nr, 42},    {"c_PICameraMode4", nr, 61}, {"c_PIToggleCameraMode", nr, 66},
          {"c_PIRadio1", nr, 69},         {"c_PIRadio2", nr, 70},      {"c_PIRadio3", nr, 71},
          {"c_PIRadio4", nr, 72},         {"c_PIRadio5", nr, 73},      {"c_PIRadio6", nr, 74},
          {"c_PIRadio7", nr, 75},         {"c_PIRadio8", nr, 76},      {"c_PIScreenShot", nr, 68},
          {"c_PIToolTip", nr, 65}},
         vosk::qv::menu::CategoryCommon},
        {vosk::qv::menu::infantryInputs,
         std::size(vosk::qv::menu::infantryInputs),
         {{"c_PIThrottle", "", 6},
          {"c_PIYaw", "", 8},
          {"c_PIAction", nr, 10},
          {"c_PIWalk", ph, 11},
          {"c_PIFire", ph, 13},
          {"c_PIReload", nr, 14},
          {"c_PIAltFire", ph, 15},
          {"c_PINextItem", nr, 16},
          {"c_PIPrevItem", nr, 17},
          {"c_PIMenuSelect1", nr, 18},
          {"c_PIMenuSelect2", nr, 19},
          {"c_PIMenuSelect3", nr, 20},
          {"c_PIMenuSelect4", nr, 21},
          {"c_PIMenuSelect5", nr, 22},
          {"c_PIMenuSelect6", nr, 23},
          {"c_PICrouch", ph, 24},
          {"c_PILie", nr, 25},
          {"c_PIDrop", nr, 59}},
         vosk::qv::menu::CategoryInfantry},
        {vosk::qv::menu::landSeaInputs,
         std::size(vosk::qv::menu::landSeaInputs),
         {{"c_PIThrottle", "", 26},
          {"c_PIYaw", "", 28},
          {"c_PIPitch", "", 30},
          {"c_PIAltFire", ph, 34},
          {"c_PIMenuSelect1", nr, 35},
          {"c_PIMenuSelect2", nr, 36},
          {"c_PIMenuSelect3", nr, 37},
          {"c_PIMenuSelect4", nr, 38},
          {"c_PIMenuSelect5", nr, 39},
          {"c_PIMenuSelect6", nr, 40},
          {"c_PIFire", ph, 62},
          {"c_PINextItem", nr, 16},
          {"c_PIPrevItem", nr, 17}},
         vosk::qv::menu::CategoryLandSea},
        {vosk::qv::menu::airInputs,
         std::size(vosk::qv::menu::airInputs),
         {{"c_PIThrottle", "", 43},
          {"c_PIYaw", "", 45},
          {"c_PIPitch", "", 47},
          {"c_PIRoll", "", 49},
          {"c_PIAltFire", ph, 51},
          {"c_PIMenuSelect1", nr, 53},
          {"c_PIMenuSelect2", nr, 54},
          {"c_PIMenuSelect3", nr, 55},
          {"c_PIFire", ph, 63},
          {"c_PIMouseLook", ph, 67}},
         vosk::qv::menu::CategoryAir},
    };
    for (const auto& t : tables) {
        std::vector<Row> rows;
        for (size_t i = 0; i < t.count; ++i) {
            const ControlsInput& row = t.rows[i];
            rows.emplace_back(row.inputName, row.modeName, row.controlIndex);
            // An axis occupies its line and the next; next and previous item stay infantry lines.
            for (int line = row.controlIndex; line <= row.controlIndex + (row.modeName.empty() ? 1 : 0); ++line) {
                const ControlCategory expected =
                    (line == 16 || line == 17) ? vosk::qv::menu::CategoryInfantry : t.category;
                EXPECT_EQ(Controls::getControl(line), expected) << row.inputName;
            }
        }
        // Compares number, order and content of the rows at once, so a row that is added, dropped
        // or moved has to be entered in the expected list as well.
        EXPECT_EQ(rows, t.expected);
    }
}

}  // namespace controls_page
