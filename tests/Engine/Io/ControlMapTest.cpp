// Control maps resolved against test devices, and the control map manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertCapture.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/PlayerInput.h"
#include "TestInputDevices.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using korrin_test::AssertCapture;
using korrin_test::TestInputDevice;
using korrin_test::TestInputDeviceManager;

namespace {

constexpr InputDeviceFlags kPad = IDFGameController_0;

InputDeviceAxes axisNo(int n) { return static_cast<InputDeviceAxes>(n); }
InputDeviceButtons button(int n) { return static_cast<InputDeviceButtons>(1u << n); }

using Rig = korrin_test::ControlMapRig;

TEST(ControlMap, KeysRampWithTheMapsRiseAndFallTimes) {
    Rig rig;
    rig.map->setButtonRiseTime(0.5f);
    rig.map->setButtonFallTime(0.25f);
    ASSERT_TRUE(rig.map->addAxisMapping(PIThrottle, IDFKeyboard, IDKey_W, IDKey_S, false));
    const struct {
        bool up, down;
        float value;
    } steps[] = {
        {true, false, 0.2f},
        {true, false, 0.4f},
        {true, false, 0.6f},
        {true, false, 0.8f},
        {true, false, 1.0f},
        {true, false, 1.0f},
        {false, false, 0.6f},
        {false, false, 0.2f},
        {false, false, 0.0f},
        {false, false, 0.0f},
        // Both keys act as the positive one; a reversal starts from where the value is.
        {true, true, 0.2f},
        {true, true, 0.4f},
        {false, true, 0.2f},
        {false, true, 0.0f},
        {false, true, -0.2f},
        {false, false, 0.0f},
    };
    int n = 0;
    for (const auto& step : steps) {
        rig.keyboard.hold(IDKey_W, step.up);
        rig.keyboard.hold(IDKey_S, step.down);
        rig.update(0.1f);
        EXPECT_NEAR(rig.map->getAxisValue(PIThrottle), step.value, 1e-5) << "update " << ++n;
        EXPECT_FALSE(rig.map->isAxisValueAnalogue(PIThrottle));
    }
}

TEST(ControlMap, TheDeviceKindChoosesKeysOrButtonsAndAnAddWritesOnlyItsFields) {
    Rig rig;
    // The keys stay in the entry when buttons are written over it; on a keyboard the keys count.
    rig.map->addAxisMapping(1, IDFKeyboard, IDKey_W, IDKey_S, false);
    rig.map->addAxisMapping(1, IDFKeyboard, button(0), button(1), false);
    rig.map->addAxisMapping(2, kPad, button(0), button(1), false);
    rig.keyboard.hold(button(0) | button(1));
    rig.keyboard.hold(IDKey_S);
    rig.pad.hold(button(1));
    rig.update(0.1f);
    EXPECT_EQ(rig.map->getAxisValue(1), -1.0f);
    EXPECT_EQ(rig.map->getAxisValue(2), -1.0f);

    // One button and one key, either way round: the first drives the value up.
    rig.map->addAxisMapping(3, kPad, button(2), IDFKeyboard, IDKey_D, false);
    rig.map->addAxisMapping(4, IDFKeyboard, IDKey_D, kPad, button(2), false);
    for (bool padButton : {true, false}) {
        rig.pad.hold(button(2), padButton);
        rig.keyboard.hold(IDKey_D, !padButton);
        rig.update(0.1f);
        EXPECT_EQ(rig.map->getAxisValue(3), padButton ? 1.0f : -1.0f);
        EXPECT_EQ(rig.map->getAxisValue(4), padButton ? -1.0f : 1.0f);
    }
}

TEST(ControlMap, HatSwitchDirections) {
    Rig rig;
    AssertCapture capture;
    EXPECT_TRUE(rig.map->addAxisMapping(6, 7, kPad, IDPOV_1, false, false, false));
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Pov mapping added ok");
    // Counted clockwise from ahead: right is positive across, back positive and ahead negative along.
    const struct {
        int reading;
        float horizontal, vertical;
    } readings[] = {{9000, 1, 0}, {27000, -1, 0}, {0, 0, -1}, {18000, 0, 1}, {-1, 0, 0}, {4500, 1, -1}};
    for (const auto& r : readings) {
        rig.pad.setPov(1, r.reading);
        rig.update(1.0f / 30);
        EXPECT_EQ(rig.map->getAxisValue(6), r.horizontal) << r.reading;
        EXPECT_EQ(rig.map->getAxisValue(7), r.vertical) << r.reading;
    }
    // One direction with invert, on a device without hat switches: nothing.
    rig.map->addAxisMapping(8, kPad, IDPOV_1, true, true, false);
    rig.pad.setPov(1, 9000);
    rig.update(1.0f / 30);
    EXPECT_EQ(rig.map->getAxisValue(8), -1.0f);
    TestInputDevice& plain = rig.devices.add(IDFGameController_1, IDTGameController, false);
    plain.setPov(1, 9000);
    rig.map->addAxisMapping(9, IDFGameController_1, IDPOV_1, true, false, false);
    rig.update(1.0f / 30);
    EXPECT_EQ(rig.map->getAxisValue(9), 0.0f);
}

TEST(ControlMap, TriggerRepeatTimes) {
    const struct {
        float repeat;
        const char* on;  // the updates, from 1, in which the trigger is on while the key is held
    } cases[] = {{0.5f, "1 5 9 "}, {10000.0f, "1 "}, {0.0f, "1 2 3 4 5 6 7 8 9 10 "}};
    for (const auto& c : cases) {
        Rig rig;
        ASSERT_TRUE(rig.map->addTriggerMapping(PIFire, IDFKeyboard, IDKey_Space, c.repeat, false));
        ASSERT_TRUE(rig.map->addTriggerMapping(PIAltFire, kPad, button(3), c.repeat, false));
        rig.keyboard.hold(IDKey_Space);
        rig.pad.hold(button(3));
        std::string on, padOn;
        for (int update = 1; update <= 10; ++update) {
            rig.update(0.125f);
            if (rig.map->getTriggerState(PIFire)) on += std::to_string(update) + " ";
            if (rig.map->getTriggerState(PIAltFire)) padOn += std::to_string(update) + " ";
        }
        EXPECT_EQ(on, c.on) << c.repeat;
        EXPECT_EQ(padOn, c.on) << c.repeat;
        rig.keyboard.hold(IDKey_Space, false);
        rig.update(0.125f);
        EXPECT_FALSE(rig.map->getTriggerState(PIFire));
    }

    // The countdown keeps falling while nothing is held: a key held again without a new press
    // (the device saw no frame in between) fires once the interval is over.
    Rig rig;
    rig.map->addTriggerMapping(PIFire, IDFKeyboard, IDKey_Space, 0.5f, false);
    rig.keyboard.hold(IDKey_Space);
    rig.update(0.125f);  // on, 0.375 left
    rig.keyboard.hold(IDKey_Space, false);
    for (int i = 0; i < 3; ++i) rig.map->update(0.125f);
    rig.keyboard.hold(IDKey_Space);
    rig.map->update(0.125f);
    EXPECT_TRUE(rig.map->getTriggerState(PIFire));
}

TEST(ControlMap, AxisTriggers) {
    Rig rig;
    // The float of the one-action form does not become a repeat time.
    ASSERT_TRUE(rig.map->addTriggerMapping(ControlMap::PositiveHalf, 20, IDFMouse, axisNo(2), false, 3.0f));
    EXPECT_EQ(rig.map->getTriggerRemap(20)->primary.repeatTime, 0.0f);
    ASSERT_TRUE(rig.map->addTriggerMapping(31, 32, IDFMouse, axisNo(2), false, 0.0f, 0.0f));
    const struct {
        float position;
        bool first, second;
    } positions[] = {{0.0f, false, false}, {0.5f, true, false}, {-0.25f, false, true}};
    for (const auto& p : positions) {
        rig.mouse.setAxis(2, p.position);
        rig.update(0.1f);
        EXPECT_EQ(rig.map->getTriggerState(20), p.first) << p.position;
        EXPECT_EQ(rig.map->getTriggerState(31), p.first) << p.position;
        EXPECT_EQ(rig.map->getTriggerState(32), p.second) << p.position;
    }
    // A game controller's and a keyboard's axis triggers read the mapping's button and key.
    rig.map->addTriggerMapping(ControlMap::WholeAxis, 21, kPad, axisNo(0), false, 0.0f);
    rig.map->addTriggerMapping(21, kPad, button(5), 0.0f, true);
    rig.map->addTriggerMapping(ControlMap::WholeAxis, 21, kPad, axisNo(0), true, 0.0f);  // keeps the button
    rig.pad.hold(button(5));
    rig.update(0.1f);
    EXPECT_TRUE(rig.map->getTriggerState(21));
}

TEST(ControlMap, PrimaryAndSecondary) {
    Rig rig;
    EXPECT_FALSE(rig.map->addAxisMapping(0, IDFKeyboard, IDKey_W, IDKey_S, true));
    EXPECT_FALSE(rig.map->axisExists(0));
    EXPECT_FALSE(rig.map->addTriggerMapping(8, IDFKeyboard, IDKey_Space, 0.0f, true));
    EXPECT_FALSE(rig.map->triggerExists(8));
    ASSERT_TRUE(rig.map->addAxisMapping(0, IDFMouse, axisNo(1), false, false));
    ASSERT_TRUE(rig.map->addAxisMapping(0, IDFKeyboard, IDKey_W, IDKey_S, true));

    // Equal magnitudes keep the primary's value and flag; a larger secondary wins.
    rig.keyboard.hold(IDKey_W);
    const struct {
        float mouse, value;
        bool analogue;
    } cases[] = {{-1.0f, -1.0f, true}, {-0.5f, 1.0f, false}, {1.0f, 1.0f, true}};
    for (const auto& c : cases) {
        rig.mouse.setAxis(1, c.mouse);
        rig.update(0.1f);
        EXPECT_EQ(rig.map->getAxisValue(0), c.value) << c.mouse;
        EXPECT_EQ(rig.map->isAxisValueAnalogue(0), c.analogue) << c.mouse;
    }

    // A trigger is on when either mapping is.
    rig.map->addTriggerMapping(8, IDFKeyboard, IDKey_Space, 0.0f, false);
    rig.map->addTriggerMapping(8, kPad, button(0), 0.0f, true);
    rig.pad.hold(button(0));
    rig.update(0.1f);
    EXPECT_TRUE(rig.map->getTriggerState(8));
}

TEST(ControlMap, MissingDevicesEmptyMappingsAndBadTypes) {
    Rig rig;
    AssertCapture capture;
    EXPECT_EQ(rig.map->getAxisValue(5), 0.0f);
    EXPECT_FALSE(rig.map->isAxisValueAnalogue(5));
    EXPECT_FALSE(rig.map->getTriggerState(5));

    // A device the manager does not have gives 0 and off without a word; so does no manager.
    rig.map->addAxisMapping(1, IDFGameController_7, IDKey_W, IDKey_S, false);
    rig.map->addTriggerMapping(2, IDFGameController_7, IDKey_W, 0.0f, false);
    rig.keyboard.hold(IDKey_W);
    rig.update(0.1f);
    EXPECT_EQ(capture.output(), "");
    EXPECT_EQ(rig.map->getAxisValue(1), 0.0f);

    // An unknown device word gives an empty primary: said on every update, the value kept.
    rig.map->addAxisMapping(3, IDFKeyboard, IDKey_W, IDKey_S, false);
    rig.map->addTriggerMapping(4, IDFKeyboard, IDKey_W, 0.0f, false);
    rig.update(0.1f);
    rig.map->addAxisMapping(3, IDFNone, IDKey_W, IDKey_S, false);
    rig.map->addTriggerMapping(4, IDFNone, IDKey_W, 0.0f, false);
    rig.keyboard.hold(IDKey_W, false);
    rig.update(0.1f);
    EXPECT_EQ(rig.map->getAxisValue(3), 1.0f);
    EXPECT_TRUE(rig.map->getTriggerState(4));
    EXPECT_EQ(capture.output(),
              "\nFORMAT_DEBUG: No valid mapping exists for 3\nFORMAT_DEBUG: No valid mapping exists for 4");

    // A button-and-key axis whose key device is missing.
    rig.map->addAxisMapping(5, kPad, button(0), IDFGameController_7, IDKey_W, false);
    rig.map->removeMapping(3);
    rig.map->removeMapping(4);
    rig.map->removeMapping(3);
    IInputDeviceManager* saved = inputDeviceManager;
    inputDeviceManager = nullptr;
    rig.update(0.1f);
    inputDeviceManager = saved;
    rig.update(0.1f);
    EXPECT_EQ(capture.output().substr(capture.output().rfind('\n')), "\nSTREAM_WARNING: device not found");
    EXPECT_TRUE(capture.get().empty());
}

TEST(ControlMap, RemoveResetAndValidate) {
    Rig rig;
    rig.map->setName("keys");
    rig.map->setID(4);
    rig.map->setButtonRiseTime(-2.0f);
    EXPECT_EQ(rig.map->getButtonRiseTime(), -2.0f);
    EXPECT_EQ(rig.map->getButtonFallTime(), 0.001f);
    rig.map->addTriggerMapping(3, IDFKeyboard, IDKey_W, 0.0f, false);
    rig.map->addAxisMapping(3, IDFKeyboard, IDKey_W, IDKey_S, false);
    const std::vector<std::pair<bool, bool>> after{{false, true}, {false, false}, {false, false}};
    for (const auto& [trigger, axis] : after) {
        rig.map->removeMapping(3);
        EXPECT_EQ(rig.map->triggerExists(3), trigger);
        EXPECT_EQ(rig.map->axisExists(3), axis);
    }
    rig.map->addTriggerMapping(3, IDFKeyboard, IDKey_W, 0.0f, false);
    rig.map->addAxisMapping(9, IDFKeyboard, IDKey_W, IDKey_S, false);
    rig.map->reset();
    EXPECT_FALSE(rig.map->triggerExists(3) || rig.map->axisExists(9));
    EXPECT_EQ(rig.map->getName(), "keys");
    EXPECT_EQ(rig.map->getID(), 4);
    EXPECT_EQ(rig.map->getButtonRiseTime(), -2.0f);

    AssertCapture capture;
    EXPECT_TRUE(rig.map->validate());
    EXPECT_EQ(capture.output(), "\nFORMAT_WARNING: Unimplemented method");
}

// A class manager that makes control maps, or none.
struct ManagerRig {
    struct Maps : ModuleBase {
        void getClassList(std::vector<ClassRegInfo>& classes) override {
            classes.push_back({CID_ControlMap, "vosk.zarn.io.ControlMap.Standard", &ControlMap::create});
        }
    };
    ClassManager* saved = classManager;
    ClassManager* made = new ClassManager();
    Maps* maps = new Maps();
    ControlMapManager* manager =
        static_cast<ControlMapManager*>(ControlMapManager::create(IID_IControlMapManager, nullptr));
    explicit ManagerRig(bool withMaps = true) {
        classManager = made;
        if (withMaps) made->registerServer(maps);
    }
    ~ManagerRig() {
        manager->release();
        classManager = saved;
        made->release();
        maps->release();
    }
};

TEST(ControlMapManager, NumbersNamesAndTheActiveMap) {
    ManagerRig rig;
    IControlMapManager* manager = rig.manager;
    IControlMap* a = manager->create("Keys");
    IControlMap* b = manager->create("keys");
    IControlMap* c = manager->create("Pad");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->getID(), 0);
    EXPECT_EQ(b->getID(), 1);
    EXPECT_EQ(c->getID(), 2);
    EXPECT_EQ(manager->getActive(), c);
    EXPECT_EQ(manager->getControlMap("Keys"), a);
    EXPECT_EQ(manager->getControlMap("keys"), b);
    EXPECT_EQ(manager->getControlMap("KEYS"), nullptr);
    EXPECT_EQ(manager->getControlMap(""), nullptr);
    EXPECT_EQ(manager->getControlMap(2), c);

    manager->deleteControlMap(1);
    EXPECT_EQ(manager->getControlMap("keys"), nullptr);
    IControlMap* d = manager->create("Stick");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getID(), 3);

    // A name in use makes no map: that map becomes the active one.
    EXPECT_EQ(manager->create("Keys"), a);
    EXPECT_EQ(manager->getActive(), a);
    EXPECT_EQ(manager->getControlMap("Keys"), a);
    EXPECT_EQ(manager->getControlMap(3), d);
    IControlMap* loose = manager->create("Loose");
    EXPECT_EQ(manager->getControlMap(4), loose);

    // The deleted active map stays active and usable; its name is free again.
    manager->setActive(a);
    manager->deleteControlMap("Keys");
    EXPECT_EQ(manager->getControlMap("Keys"), nullptr);
    EXPECT_EQ(manager->getControlMap(0), nullptr);
    EXPECT_EQ(manager->getActive(), a);
    EXPECT_TRUE(manager->getActive()->addAxisMapping(0, IDFKeyboard, IDKey_W, IDKey_S, false));
    IControlMap* again = manager->create("Keys");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getID(), 5);
    // Deleting the old map again leaves the new one of its name alone.
    manager->deleteControlMap(a);
    EXPECT_EQ(manager->getControlMap("Keys"), again);
    manager->deleteControlMap(static_cast<const IControlMap*>(nullptr));
    manager->deleteControlMap("none");
}

TEST(ControlMapManager, UpdateVisitsTheMapsInIdOrder) {
    ManagerRig rig;
    TestInputDeviceManager devices;
    devices.add(IDFKeyboard, IDTKeyboard);
    AssertCapture capture;
    // Each map's empty axis entry says its number, so the lines show the order.
    const char* names[] = {"zeta", "alpha", "Mid"};
    for (int i = 0; i < 3; ++i) rig.manager->create(names[i])->addAxisMapping(10 + i, IDFNone, IDKey_W, IDKey_S, false);
    rig.manager->deleteControlMap("alpha");
    rig.manager->update(0.1f);
    EXPECT_EQ(capture.output(),
              "\nFORMAT_DEBUG: No valid mapping exists for 10\nFORMAT_DEBUG: No valid mapping exists for 12");
}

TEST(ControlMapManager, ACreateWithoutAMapUsesNoId) {
    ManagerRig rig(false);
    auto* other = static_cast<IControlMap*>(ControlMap::create(IID_IControlMap, nullptr));
    rig.manager->setActive(other);
    EXPECT_EQ(rig.manager->create("Keys"), nullptr);
    EXPECT_EQ(rig.manager->getActive(), nullptr);
    other->release();
    rig.made->registerServer(rig.maps);
    IControlMap* map = rig.manager->create("Keys");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getID(), 0);
}

}  // namespace
