// The object editor's frame step, driven with recorded inputs on a small world: a plane ground
// named "world", boxes in the collision grid, a vehicle bundle with a wheel, the marker templates,
// a stand-in mouse handed out by a stand-in device manager, and keys put in the console key queue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "support/StandInInputDevices.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"

using namespace editor_test;

namespace {

class StandInMouse final : public io::IInputDevice {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    io::InputDeviceTypes getDeviceType() const override { return io::IDTMouse; }
    bool isKeyDown(unsigned char) const override { return false; }
    bool isKeyPressed(unsigned char) const override { return false; }
    bool isButtonDown(io::InputDeviceButtons button) const override { return button == 1 && down; }
    bool isButtonPressed(io::InputDeviceButtons button) const override { return button == 1 && pressed; }
    void setInvertAxis(io::InputDeviceAxes, bool) override {}
    void setAxisScale(io::InputDeviceAxes, float) override {}

    bool down = false, pressed = false;
};

// One frame's input; an action has a value only when it is given one here.
struct Input {
    float yaw = 0, pitch = 0, roll = 0, throttle = 0;
    bool fire = false, shift = false, ctrl = false, alt = false;
};

// Rows right, up, forward, position.
Mat4 camera(const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& at) {
    return placement(right, up, forward, at);
}
const Mat4 kLevel = camera(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
constexpr float kDeg = 0.017453292f;

class FrameWorld : public EditorWorld {
protected:
    void SetUp() override {
        EditorWorld::SetUp();
        simpleTemplate("DirectionArrow");
        simpleTemplate("MarkBox");
        ground("world", 0.0f, Vec3(0, 0, 0));
        savedDevices = io::inputDeviceManager;
        devices.mouse = &mouse;
        io::inputDeviceManager = &devices;
        ed->enable();
        ed->setCameraMatrix(kLevel);
        // A first step ends the start of editing and lets the next press count as a click.
        step({}, 1.0f);
    }
    void TearDown() override {
        io::InputHandler::mHead = io::InputHandler::mTail = io::InputHandler::mNumConsoleKeys = 0;
        io::inputDeviceManager = savedDevices;
        ed->setStrafing(true);
        ed->disableChildEditing();
        ed->setScaleAxisDUR(true, true, true);
        ed->mRandomizeCreated = false;
        ed->mCreationTemplate = nullptr;
        ed->mCreationScale = Vec3(1, 1, 1);
        EditorWorld::TearDown();
    }

    void step(const Input& in, float dt = 0.1f) {
        io::PlayerInput player;
        const std::pair<int, float> actions[] = {
            {io::PIYaw, in.yaw}, {io::PIPitch, in.pitch}, {io::PIRoll, in.roll}, {io::PIThrottle, in.throttle}};
        for (const auto& [action, value] : actions)
            if (value != 0.0f) player.set(action, value);
        if (in.fire) player.set(io::PIFire, 1.0f);
        io::GameInput game;
        const std::pair<int, bool> keys[] = {
            {io::GILeftShift, in.shift}, {io::GILeftCtrl, in.ctrl}, {io::GILeftAlt, in.alt}};
        for (const auto& [action, held] : keys) {
            if (!held) continue;
            game.mMappedSet |= uint64_t(1) << action;
            game.mValues[action] = 1.0f;
        }
        // The frame's grid pass files what was placed or moved, then the editor steps.
        objectManager->updateObjectsInGrid();
        ed->update(player, game, dt);
    }
    // One step with the key at the tail of the console key queue.
    void press(char key, const Input& in = {}) {
        io::InputHandler::mConsoleBuffer[io::InputHandler::mTail] = key;
        io::InputHandler::mTail = (io::InputHandler::mTail + 1) % 256;
        ++io::InputHandler::mNumConsoleKeys;
        step(in);
    }
    // A box in the collision grid; placing made it active, and it is left inactive.
    IPlayerObject* box(const std::string& name, const Vec3& at) {
        IPlayerObject* object = place(name, at);
        collide(object);
        objectTemplateAdm.activateObject(nullptr, false);
        return object;
    }
    // Makes the object active and lets one step mark it.
    void select(IPlayerObject* object) {
        objectTemplateAdm.activateObject(object, false);
        step({});
        ASSERT_EQ(marked(), std::vector<IPlayerObject*>{object});
    }

    StandInMouse mouse;
    korrin_test::StandInInputDevices devices;
    io::IInputDeviceManager* savedDevices = nullptr;
};

// ---- Camera -------------------------------------------------------------------------------------

TEST_F(FrameWorld, CameraFliesTurnsAndLevels) {
    const float c30 = std::cos(30 * kDeg), s30 = std::sin(30 * kDeg);
    const Mat4 rolled = camera(Vec3(c30, s30, 0), Vec3(-s30, c30, 0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const float c1 = std::cos(kDeg), s1 = std::sin(kDeg), c5 = std::cos(5 * kDeg), s5 = std::sin(5 * kDeg);
    struct Case {
        const char* name;
        Mat4 start;
        bool strafing;
        Input in;
        std::vector<Vec3> rows;
    };
    const Case cases[] = {
        {"strafing moves one metre along the rolled right row and levels",
         rolled,
         true,
         {.yaw = 1},
         {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(c30, 1 + s30, 0)}},
        {"without strafing yaw rolls by -1 degree",
         kLevel,
         false,
         {.yaw = 1},
         {Vec3(c1, -s1, 0), Vec3(s1, c1, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)}},
        {"roll 0.5 turns 5 degrees about up",
         kLevel,
         true,
         {.roll = 0.5f},
         {Vec3(c5, 0, -s5), Vec3(0, 1, 0), Vec3(s5, 0, c5), Vec3(0, 1, 0)}},
        {"pitch 0.1 looks 1 degree down",
         kLevel,
         true,
         {.pitch = 0.1f},
         {Vec3(1, 0, 0), Vec3(0, c1, s1), Vec3(0, -s1, c1), Vec3(0, 1, 0)}},
        {"throttle at move speed 20",
         kLevel,
         true,
         {.throttle = 1},
         {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 2)}},
        {"shift: a tenth",
         kLevel,
         true,
         {.throttle = 1, .shift = true},
         {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 0.2f)}},
        {"ctrl: ten times",
         kLevel,
         true,
         {.throttle = 1, .ctrl = true},
         {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 20)}},
        {"shift and ctrl: move speed 20 again",
         kLevel,
         true,
         {.throttle = 1, .shift = true, .ctrl = true},
         {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 2)}},
        {"shift and ctrl: rotate speed 10 again",
         kLevel,
         true,
         {.yaw = 1, .shift = true, .ctrl = true},
         {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 1, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->setStrafing(c.strafing);
        ed->setCameraMatrix(c.start);
        step(c.in);
        expectRows(ed->getCameraMatrix(), c.rows);
    }
    // A value without its mask bit is no input.
    ed->setCameraMatrix(kLevel);
    io::PlayerInput unmapped;
    unmapped.mValues[io::PIThrottle] = 1.0f;
    ed->update(unmapped, io::GameInput(), 0.1f);
    expectRows(ed->getCameraMatrix(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)});
    // A disabled editor does not step.
    ed->disable();
    step({.throttle = 1});
    expectRows(ed->getCameraMatrix(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)});
}

// ---- Manipulation under the held button ---------------------------------------------------------

TEST_F(FrameWorld, MoveGoesAlongTheFlattenedView) {
    const float c60 = std::cos(60 * kDeg), s60 = std::sin(60 * kDeg);
    const Mat4 steep = camera(Vec3(1, 0, 0), Vec3(0, c60, s60), Vec3(0, -s60, c60), Vec3(0, 10, 0));
    const Mat4 down = camera(Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0), Vec3(0, 10, 0));
    struct Case {
        const char* name;
        Mat4 view;
        bool pressed, positionD;
        Input in;
        Vec3 moved;
    };
    const Case cases[] = {
        {"steep view: towards the camera", steep, false, true, {.pitch = 1}, Vec3(0, 0, -1)},
        {"the second button query turns it away", steep, true, true, {.pitch = 1}, Vec3(0, 0, 1)},
        {"straight down: no forward axis", down, false, true, {.pitch = 1}, Vec3(0, 0, 0)},
        {"D off: pitch moves nothing, R and U still do",
         kLevel,
         false,
         false,
         {.pitch = 1, .roll = 1, .throttle = 1},
         Vec3(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPlayerObject* crate = box(std::string("crate ") + c.name, Vec3(3, 0, 50));
        ed->setCameraMatrix(c.view);
        select(crate);
        ed->setState(tool::OEMove);
        ed->setPositionAxisDUR(c.positionD, true, true);
        mouse.down = true;
        mouse.pressed = c.pressed;
        step(c.in);
        mouse.down = mouse.pressed = false;
        expectPosition(crate, 3 + c.moved.x, c.moved.y, 50 + c.moved.z);
        expectPosition(ed->getParentObject(), 3 + c.moved.x, c.moved.y, 50 + c.moved.z);
        ed->deactivateAllObjects();
        objectTemplateAdm.activateObject(nullptr, false);
    }
}

TEST_F(FrameWorld, RotateAndScaleWhatIsActive) {
    IPlayerObject* crate = shaped("crate", true, false);
    collide(crate);
    crate->setAbsolutePosition(Pos3(0, 0, 40));
    select(crate);
    mouse.down = true;

    ed->setState(tool::OERotate);
    ed->setRotatingAxisYPR(false, true, true);
    step({.roll = 1});
    expectRows(crate->getAbsoluteTransformation(), {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 0, 40)});
    ed->setRotatingAxisYPR(true, true, true);
    step({.roll = 1});  // yaw: 1 degree about the object's up row
    const float c1 = std::cos(kDeg), s1 = std::sin(kDeg);
    expectRows(crate->getAbsoluteTransformation(), {Vec3(c1, 0, -s1), Vec3(0, 1, 0), Vec3(s1, 0, c1), Vec3(0, 0, 40)});

    ed->setState(tool::OEScale);
    struct Case {
        Input in;
        Vec3 scale;
    };
    const Case cases[] = {
        {{.pitch = 2, .roll = 1}, Vec3(2, 3, 2)},  // roll widens x and z, pitch raises y
        {{.pitch = -100, .roll = -100}, Vec3(0.01f, 0.01f, 0.01f)},
    };
    for (const Case& c : cases) {
        standInOf(crate)->scale = Vec3(1, 1, 1);
        step(c.in);
        EXPECT_EQ(standInOf(crate)->scale, c.scale);
    }
    // The uniform key switch: all three by roll.
    standInOf(crate)->scale = Vec3(1, 1, 1);
    press('u', {.pitch = 5, .roll = 1});  // the key acts after the motion of its step
    step({.pitch = 5, .roll = 1});
    EXPECT_EQ(standInOf(crate)->scale, Vec3(3, 7, 3));
    press('u');
    mouse.down = false;
}

// ---- Focus and click ----------------------------------------------------------------------------

TEST_F(FrameWorld, FocusIsTheNearestInTheViewCone) {
    // Each case looks along +z down a lane of its own.
    struct Case {
        const char* name;
        float lane;
        std::vector<float> boxes;  // distances along the view, in creation order
        int focus;                 // index into boxes, -1 for none
    };
    const Case cases[] = {
        {"the nearer of 20 m and 10 m", 0, {20, 10}, 1},
        {"beyond the far plane", 100, {250}, -1},
        {"inside it", 200, {150}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<IPlayerObject*> made;
        for (float d : c.boxes) made.push_back(box(std::string("box ") + c.name, Vec3(c.lane, 1, d)));
        ed->setCameraMatrix(camera(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(c.lane, 1, 0)));
        step({});
        EXPECT_EQ(ed->getFocus(), c.focus < 0 ? nullptr : made[c.focus]);
    }
}

TEST_F(FrameWorld, TheWheelFocusesItsVehicleUnlessChildEditing) {
    simpleTemplate("Wheel");
    auto* jeepTemplate = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate("Bundle", "Jeep"));
    static_cast<IBundleTemplate*>(jeepTemplate->queryInterface(IID_IBundleTemplate))->addTemplate("Wheel");
    IObject* jeep = collide(objectTemplateAdm.createObject(jeepTemplate, Pos3(0, 1, 30)));
    auto* wheel = static_cast<IPlayerObject*>(jeep->getChild());
    ASSERT_NE(wheel, nullptr);
    wheel->setRelativePosition(Vec3(0, 0, -5));  // 25 m away, nearer than the jeep
    step({});
    EXPECT_EQ(ed->getFocus(), jeep);
    ed->enableChildEditing();
    step({});
    EXPECT_EQ(ed->getFocus(), wheel);
}

TEST_F(FrameWorld, TheFocusBoxBlinksWhileNothingIsActive) {
    IPlayerObject* crate = box("crate", Vec3(0, 1, 10));
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) {
        step({}, 0.25f);
        ASSERT_EQ(ed->getFocus(), crate);
        ASSERT_NE(ed->getFocusMarker(), nullptr);
        shown.push_back((ed->getFocusMarker()->getFlags() & OFIsVisible) != 0);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true}));
    select(crate);
    EXPECT_EQ(ed->getFocusMarker()->getFlags() & OFIsVisible, 0u);
    step({.alt = true});  // multi-select shows the focus even with an active object
    EXPECT_NE(ed->getFocusMarker()->getFlags() & OFIsVisible, 0u);
    ed->disable();  // the focus box goes with the editing
    EXPECT_EQ(ed->getFocusMarker(), nullptr);
}

TEST_F(FrameWorld, HoldingFireSelectsOnce) {
    IPlayerObject* crate = box("crate", Vec3(0, 1, 10));
    struct Step {
        bool fire;
        bool selected;
    };
    // Steps of 0.125 s: after a click the next counts from the third step on.
    const Step steps[] = {
        {true, true},    // click
        {false, true},   // released
        {true, true},    // pressed 0.25 s after the click: too soon
        {true, true},    // held
        {false, true},   // released
        {true, false},   // the second click unmarks it
        {false, false},  //
        {false, false},  //
        {true, true},    // and the next marks it again
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        step({.fire = s.fire}, 0.125f);
        EXPECT_EQ(marked(), s.selected ? std::vector<IPlayerObject*>{crate} : std::vector<IPlayerObject*>{});
        EXPECT_EQ(objectManager->getActiveObject(), s.selected ? crate : nullptr);
    }
    // Only in SELECT.
    ed->setState(tool::OEMove);
    step({.fire = false}, 1.0f);
    step({.fire = true});
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{crate});
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(FrameWorld, KeysSwitchStatesAndAxes) {
    struct Key {
        char key;
        tool::ObjectEditorState state;
        const char *position, *rotating, *scale;
    };
    // Without an active object: 4 holds for its own step, x in SELECT does nothing.
    press('4');
    EXPECT_EQ(ed->getState(), tool::OEScale);
    step({});
    EXPECT_EQ(ed->getState(), tool::OESelect);
    EXPECT_EQ(ed->getStateText(), "Select");
    select(box("crate", Vec3(0, 1, 10)));
    const Key keys[] = {
        {'x', tool::OESelect, "1 1 1 ", "1 1 1 ", "1 1 1 "},
        {'2', tool::OEMove, "1 1 1 ", "1 1 1 ", "1 1 1 "},
        {'x', tool::OEMove, "1 1 0 ", "1 1 1 ", "1 1 1 "},
        {'y', tool::OEMove, "1 0 0 ", "1 1 1 ", "1 1 1 "},
        {'3', tool::OERotate, "1 0 0 ", "1 1 1 ", "1 1 1 "},
        {'x', tool::OERotate, "1 0 0 ", "0 1 1 ", "1 1 1 "},
        {'z', tool::OERotate, "1 0 0 ", "0 1 0 ", "1 1 1 "},
        {'4', tool::OEScale, "1 0 0 ", "0 1 0 ", "1 1 1 "},
        {'z', tool::OEScale, "1 0 0 ", "0 1 0 ", "0 1 1 "},
        {'X', tool::OEScale, "1 0 0 ", "0 1 0 ", "0 1 1 "},  // keys are case-sensitive
        {'1', tool::OESelect, "1 0 0 ", "0 1 0 ", "0 1 1 "},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        press(k.key);
        EXPECT_EQ(ed->getState(), k.state);
        EXPECT_EQ(ed->getPositionAxisDUR(), k.position);
        EXPECT_EQ(ed->getRotatingAxisYPR(), k.rotating);
        EXPECT_EQ(ed->getScaleAxisDUR(), k.scale);
    }
    // The state text is that of the step's start, before its key.
    step({});
    EXPECT_EQ(ed->getStateText(), "Select");
}

TEST_F(FrameWorld, SwitchKeysShowInTheStatusLine) {
    // Level at (1, 2, 3) looking along +z with every switch as it starts.
    ed->setCameraMatrix(camera(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 2, 3)));
    step({});
    const std::string line = ed->getStatusLine();
    const std::string start = "CAMERA [guFRToCpv]      X:1.000 Y:2.000 Z:3.000   Y:0.000 P:0.000 ";
    const std::string end = "   SX SY SZ ";
    EXPECT_TRUE(line == start + "R:0.000" + end || line == start + "R:-0.000" + end) << line;

    struct Key {
        char key;
        const char* letters;
    };
    const Key keys[] = {{'g', "GuFRToCpv"}, {'u', "GUFRToCpv"}, {'f', "GUfRToCpv"},
                        {'r', "GUfrToCpv"}, {'t', "GUfrtoCpv"}, {'o', "GUfrtOCpv"},
                        {'c', "GUfrtOcpv"}, {'p', "GUfrtOcPv"}, {'v', "GUfrtOcPV"}};
    for (const Key& k : keys) {
        press(k.key);
        EXPECT_EQ(ed->getStatusLine().substr(7, 11), std::string("[") + k.letters + "]") << k.key;
    }
    for (const Key& k : keys) press(k.key);  // back to the start
    EXPECT_EQ(ed->getStatusLine().substr(7, 11), "[guFRToCpv]");
    ed->setFixToGround(false);
}

TEST_F(FrameWorld, StatusLineShowsTheEditedObjectsAngles) {
    // A vehicle 30 m ahead, turned 90 degrees to the right and pitched 30 degrees down, with its
    // wheel 5 m nearer.
    simpleTemplate("Wheel");
    auto* jeepTemplate = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate("Bundle", "Jeep"));
    static_cast<IBundleTemplate*>(jeepTemplate->queryInterface(IID_IBundleTemplate))->addTemplate("Wheel");
    IObject* jeep = collide(objectTemplateAdm.createObject(jeepTemplate, Pos3(0, 1, 30)));
    objectTemplateAdm.activateObject(nullptr, false);
    const float c30 = std::cos(30 * kDeg), s30 = std::sin(30 * kDeg);
    jeep->setAbsoluteTransformation(camera(Vec3(0, 0, -1), Vec3(s30, c30, 0), Vec3(c30, -s30, 0), Vec3(0, 1, 30)));
    IObject* wheel = jeep->getChild();
    wheel->setRelativePosition(Vec3(5, 0, 0));
    ed->setPositionAxisDUR(false, true, true);
    ed->setRotatingAxisYPR(true, false, true);
    const auto click = [this] {
        step({}, 1.0f);
        step({.fire = true});
    };
    // The click marks the vehicle; a second click unmarks it; with child editing the next click
    // marks the wheel off its parent.
    click();
    ASSERT_EQ(marked(), std::vector<IPlayerObject*>{static_cast<IPlayerObject*>(jeep)});
    const std::string root = "ROOT\t[guFRToCpv]      X:0.000 Y:1.000 z:30.000   Y:90.000 p:30.000 R:";
    const std::string line = ed->getStatusLine();
    EXPECT_EQ(line.substr(0, root.size()), root);
    EXPECT_EQ(line.substr(line.size() - 12), "   SX SY SZ ");
    click();
    ASSERT_TRUE(marked().empty());
    ed->enableChildEditing();
    click();
    ASSERT_EQ(marked(), std::vector<IPlayerObject*>{static_cast<IPlayerObject*>(wheel)});
    const std::string child = "CHILD [guFRToCpv]      X:0.000 Y:1.000 z:25.000   Y:90.000 p:30.000 R:";
    EXPECT_EQ(ed->getStatusLine().substr(0, child.size()), child);
}

TEST_F(FrameWorld, TabSpaceAndBackspaceWorkOnTheFocus) {
    // Looking 45 degrees down from (0, 11, 0) at a crate at (0, 1, 10): the view meets the ground at
    // (0, 0, 11). (The grid files no object at a height of exactly 0.)
    const float h = std::sqrt(0.5f);
    ed->setCameraMatrix(camera(Vec3(1, 0, 0), Vec3(0, h, h), Vec3(0, -h, h), Vec3(0, 11, 0)));
    IPlayerObject* crate = shaped("crate", true, false, Vec3(0, 1, 10));
    collide(crate);
    standInOf(crate)->scale = Vec3(2, 2, 2);
    objectTemplateAdm.activateObject(nullptr, false);
    const unsigned crateId = crate->getId();
    step({});
    ASSERT_EQ(ed->getFocus(), crate);

    press(' ');  // no creation template yet
    EXPECT_EQ(objectManager->getActiveObject(), nullptr);
    press(9);
    EXPECT_EQ(ed->mCreationTemplate, crate->getTemplate());
    EXPECT_EQ(ed->mCreationScale, Vec3(2, 2, 2));

    press('g');  // fix to ground: the new object stands where the view meets the ground
    ed->setFixToGroundHeight(0.0f);
    press(' ');
    IObject* made = objectManager->getActiveObject();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, crate);
    EXPECT_EQ(made->getTemplate(), crate->getTemplate());
    expectPosition(made, 0, 0, 11);
    step({});
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{static_cast<IPlayerObject*>(made)});
    ASSERT_EQ(ed->getFocus(), crate);  // the new object is not in the collision grid

    press(8);  // deletes the tab object: the creation template goes with it
    EXPECT_EQ(ed->mCreationTemplate, nullptr);
    EXPECT_EQ(ed->mCreationScale, Vec3(1, 1, 1));
    EXPECT_EQ(ed->getFocus(), nullptr);
    objectManager->destroyObjects();
    EXPECT_EQ(objectManager->getObjectFromGrid(crateId), nullptr);
    EXPECT_EQ(marked(), std::vector<IPlayerObject*>{static_cast<IPlayerObject*>(made)});
    step({});
    press(8);  // no focus: nothing happens
    EXPECT_EQ(objectManager->getActiveObject(), made);
    ed->setFixToGround(false);
}

TEST_F(FrameWorld, UndoRestoresThePlaceAtTheClick) {
    IPlayerObject* crate = box("crate", Vec3(0, 1, 10));
    step({.fire = true});
    ASSERT_EQ(marked(), std::vector<IPlayerObject*>{crate});
    press('2');
    mouse.down = true;
    step({.roll = 1, .throttle = 1});
    mouse.down = false;
    expectPosition(crate, 1, 2, 10);
    press('U');
    expectPosition(crate, 0, 1, 10);
}

TEST_F(FrameWorld, ActiveOrFocusTextByMultiSelect) {
    IPlayerObject* crate = box("crate", Vec3(0, 1, 10));
    IPlayerObject* other = box("other", Vec3(50, 1, 10));
    step({});
    const std::string focusText = "FOCUS: " + objectTemplateAdm.getObjectInfo(crate);
    EXPECT_EQ(ed->getActiveText(), focusText);
    select(other);
    EXPECT_EQ(ed->getActiveText(), "ACTIVE: " + objectTemplateAdm.getObjectInfo(other));
    step({.alt = true});
    EXPECT_EQ(ed->getActiveText(), focusText);
    ed->setCameraMatrix(camera(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(300, 1, 0)));  // nothing in view
    step({.alt = true});
    EXPECT_EQ(ed->getActiveText(), "ACTIVE: " + objectTemplateAdm.getObjectInfo(other));
    objectTemplateAdm.activateObject(nullptr, false);
    step({});
    EXPECT_EQ(ed->getActiveText(), "");
}

}  // namespace
