// The soldier's controls and interpreter entries: the look and walk inputs a direction gives, the
// pose keys, the resets, and what each entry writes and reports for a soldier bot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToDirection.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryResetControls.h"
#include "AIPlanInterpreter/Main/Entries/EntrySoldierPose.h"
#include "AIPlanInterpreter/Main/Entries/EntryMouseTurretLookAt.h"
#include "AIBotActionPlan/Actions/BAPALookInDir.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "Engine/Io/AssertCapture.h"
#include "SensingStandIns.h"

namespace {

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;
using vosk::qv::ai::compressLook;
using vosk::zarn::Mat4;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

// Radians per degree, so 30 * kDeg is about 0.5236; the case tables below speak in degrees and
// convert with this.
constexpr float kDeg = 0.017453292f;

// A bot that looks through a view of the test's, whose path ends when the test says so and which
// remembers the pose it was asked for.
struct SoldierBot final : ai::BotMain {
    SoldierBot()
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                  1, nullptr, nullptr) {}
    // The entries read the view through this override, so assigning `view` turns the bot's eyes
    // without moving the body. The tests that call the controls directly pass the same member.
    Mat4 getCameraTransformation() override { return view; }
    bool reachedEndOfPath() const override { return atEnd; }
    // Only remembers the request. No pose key is pressed from here, so a test can tell what an
    // entry asked for apart from what it wrote to the inputs.
    void requestSoldierPose(ai::SoldierPose pose) override { requested = pose; }
    Mat4 view = Mat4::getIdentity();
    bool atEnd = false;
    // -1 stands for no request yet; the pose test compares with it to show that an entry asked for
    // nothing.
    int requested = -1;
};

// A standing soldier at (10, 0, 10) facing +z (right +x), with the AI of a soldier: physical,
// mobile at top speed 6, and control information whose horizontal look turns right for a turn to
// the right.
struct InfanteryControls : ::testing::Test {
    // The global manager is set before the AI object is created, and the object is created before
    // its handle is given to the bot. Keep that order when adding to the setup.
    InfanteryControls() {
        ai::informationManager = &table;
        soldierTemplate.mImplementation = &soldierTemplate;
        body.setPosition(10.0f, 0.0f, 10.0f);
        auto aiTemplate = std::make_shared<ai::AITemplate>("Soldier");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->maxSpeed = 6.0f;
        aiTemplate->addPlugIn(mobile);
        // Kept as a member as well as a plug-in: both pointers share one object, so a test that
        // changes a scale or a camera limit through `controls` changes what controlInfo() returns.
        controls = std::make_shared<ai::AITemplateControlInfo>();
        // With a sensitivity of 1, a wanted speed of 0.5 gives throttle 0.5, and speeds beyond 1
        // in size are held to full throttle, as the first test's table expects.
        controls->throttleSensitivity = 1.0f;
        controls->pitchSensitivity = 1.0f;
        controls->pitchScale = 1.0f;
        controls->rollSensitivity = 1.0f;
        controls->rollScale = 1.0f;
        controls->lookVerticalControl = io::PIMouseLookY;
        controls->lookHorizontalControl = io::PIMouseLookX;
        aiTemplate->addPlugIn(controls);
        aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &body));
        body.mAIObjectComp = aiObject;
        // The local pointer ends with this constructor; this member keeps the template alive for
        // as long as the object made from it.
        keep = aiTemplate;
        bot.setCurrentEquipment(aiObject->getInformation(1));
        // Sets all 64 bits, so each of the 52 inputs counts as mapped and no write is lost because
        // a key is missing from the set.
        input().mMappedSet = ~0ull;
    }
    // The release runs in the destructor's body, while the body, the template and the table still
    // exist. The global pointer is cleared after it, so it never outlives the table it points at.
    ~InfanteryControls() override {
        aiObject->release();
        ai::informationManager = nullptr;
    }
    io::PlayerInput& input() { return *bot.getPlayerInput(); }
    // Goes from the bot's equipment handle to its control information. The looked-up entry is used
    // without a check, so call this only while the bot holds the fixture's equipment, not after
    // kNoInformation was set.
    ai::IPIControlInfo* controlInfo() {
        return static_cast<ai::IPIControlInfo*>(
            table.getInformation(bot.getCurrentEquipment())->getPlugIn(ai::IPTControlInfo));
    }
    // The index is not checked here; pass an input below PINumInput.
    float value(int control) { return input().mValues[control]; }

    // Declared first, so it is built before the other members and destroyed after them; reports
    // raised while they are set up or torn down are captured too.
    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    standin::Template soldierTemplate{"Soldier", vosk::zarn::world::CID_QVSoldierTemplate};
    sensing_standins::Soldier body{nullptr, &soldierTemplate};
    std::shared_ptr<ai::AITemplateControlInfo> controls;
    std::shared_ptr<ai::AITemplate> keep;
    ai::AIObject* aiObject = nullptr;
    SoldierBot bot;
};

// A level unit direction, with positive angles to the right of +z: 0 gives (0, 0, 1), 30 gives
// about (0.5, 0, 0.866) and 170 gives about (0.174, 0, -0.985).
Vec3 ahead(float degrees) { return Vec3(std::sin(degrees * kDeg), 0.0f, std::cos(degrees * kDeg)); }

// ---- the controls ---------------------------------------------------------------------------------

TEST_F(InfanteryControls, ASoldierWalksOnlyTowardsWhatLiesWithinThirtyOneAndAHalfDegreesAhead) {
    // The largest look at scale 1: compressLook(1) is 1 and asin(1) is pi/2.
    const float halfPi = 1.5707964f;
    // Ahead of the soldier the look follows the sine of the angle: 30 degrees right gives sine
    // 0.5, compressed to about 0.740, and asin of that is 0.834, negative for right. Behind him
    // the sine shrinks again, 0.174 at 170 degrees, so those cases expect the full pi/2 instead.
    // Straight behind has no side and turns right.
    const struct {
        const char* name;
        Vec3 direction;
        float wanted;
        float throttle;
        bool turning;
        float horizontal;  // the horizontal look (scale 1)
    } cases[] = {
        {"straight ahead", ahead(0), 6.0f, 1.0f, false, 0.0f},
        {"30 degrees right walks", ahead(30), 6.0f, 1.0f, false, -std::asin(compressLook(std::sin(30 * kDeg)))},
        {"32 degrees right turns", ahead(32), 6.0f, 0.0f, true, -std::asin(compressLook(std::sin(32 * kDeg)))},
        {"32 degrees left turns", ahead(-32), 6.0f, 0.0f, true, std::asin(compressLook(std::sin(32 * kDeg)))},
        {"straight behind turns round", Vec3(0.0f, 0.0f, -1.0f), 6.0f, 0.0f, true, -halfPi},
        {"behind on the right turns at the fastest", ahead(170), 6.0f, 0.0f, true, -halfPi},
        {"behind on the left", ahead(-170), 6.0f, 0.0f, true, halfPi},
        {"backwards at full throttle", ahead(0), -6.0f, -1.0f, false, 0.0f},
        {"below the sensitivity in proportion", ahead(0), 0.5f, 0.5f, false, 0.0f},
        {"straight up keeps the view and walks", Vec3(0.0f, 1.0f, 0.0f), 6.0f, 1.0f, false, 0.0f},
    };
    // The inputs are not cleared between cases. The backwards case, which follows a look of pi/2,
    // therefore also shows that a look of 0 is really written.
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag alone
        // fails the comparison.
        bool turning = !c.turning;
        EXPECT_TRUE(ai::infanteryControlTowardsDirection(c.direction, &input(), Mat4::getIdentity(), bot.view,
                                                         controlInfo(), turning, 0, 0, c.wanted))
            << c.name;
        EXPECT_EQ(value(io::PIThrottle), c.throttle) << c.name;
        EXPECT_EQ(turning, c.turning) << c.name;
        EXPECT_NEAR(value(io::PIMouseLookX), c.horizontal, 1e-5f) << c.name;
        // No case moves the vertical look, not even the one that points straight up: walking
        // steers on the level part of the direction.
        EXPECT_EQ(value(io::PIMouseLookY), 0.0f) << c.name;
    }
}

TEST_F(InfanteryControls, TheMouseLookIsCompressedScaledHeldToFourAndRespectsTheCameraLimits) {
    // The three values checked here fit sign(x) * log10(1 + 9 * |x|): 1 gives log10(10) = 1, -0.5
    // gives -log10(5.5), about -0.740, and 0 stays 0. Small deviations are thereby enlarged while
    // the ends stay at 1 and -1.
    EXPECT_FLOAT_EQ(compressLook(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(compressLook(-0.5f), -std::log10(5.5f));
    EXPECT_EQ(compressLook(0.0f), 0.0f);
    struct Case {
        const char* name;
        Vec3 direction;
        float tolerance;
        float rollScale;
        // Camera limits in radians relative to the body. Minus pi to pi is the full circle and so
        // limits nothing.
        float minYaw, maxYaw;
        float vertical, horizontal;
        // Also decides whether the call gets a place for the flag. The case with false passes
        // nullptr, which covers the call without it, and checks the two inputs alone.
        bool reachable;
    };
    // About -0.834. It serves for both axes, because 30 degrees to the right and 30 degrees
    // upwards each have a sine of 0.5.
    const float up = -std::asin(compressLook(0.5f));
    // The angle is scaled before it is held: 90 degrees right gives -1.571, times 10 is -15.7,
    // held to -4. Two degrees are 0.035 radians, inside the tolerance of 0.2, so both inputs are
    // 0. At 175 degrees, 3.05 radians, the target lies beyond the limit of one radian and the look
    // stays at 0.
    const Case cases[] = {
        {"within the tolerance", ahead(2), 0.2f, 1.0f, -3.1415927f, 3.1415927f, 0.0f, 0.0f, true},
        {"right, scaled by 2", ahead(30), 0.0f, 2.0f, -3.1415927f, 3.1415927f, 0.0f, 2.0f * up, true},
        {"held to 4", ahead(90), 0.0f, 10.0f, -3.1415927f, 3.1415927f, 0.0f, -4.0f, true},
        {"above", Vec3(0.0f, 0.5f, 0.8660254f), 0.0f, 1.0f, -3.1415927f, 3.1415927f, up, 0.0f, true},
        {"behind with the camera limited to one radian", ahead(175), 0.0f, 1.0f, -1.0f, 1.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Each case sets the scale and both limits anew, since the control information is shared
        // by the whole loop.
        controls->rollScale = c.rollScale;
        controls->cameraRelativeMinRotation.x = c.minYaw;
        controls->cameraRelativeMaxRotation.x = c.maxYaw;
        // 9 lies beyond the bound of 4, so an input the call did not write cannot pass for a
        // result, nor for a released input.
        input().mValues[io::PIMouseLookX] = input().mValues[io::PIMouseLookY] = 9.0f;
        float vertical = 7.0f, horizontal = 7.0f;
        bool reachable = false;
        ai::mouseControlLookAtDirection(c.direction, bot.view, vertical, horizontal, c.tolerance, controlInfo(),
                                        &input(), c.reachable ? &reachable : nullptr);
        EXPECT_NEAR(value(io::PIMouseLookY), c.vertical, 1e-5f) << c.name;
        EXPECT_NEAR(value(io::PIMouseLookX), c.horizontal, 1e-5f) << c.name;
        if (c.reachable) {
            EXPECT_TRUE(reachable) << c.name;
        }
    }
    // An input the control information never named is reported and written nowhere.
    controls->cameraRelativeMinRotation.x = -3.1415927f;
    // The last case left the camera at one radian either way; the full circle is put back so that
    // the limits play no part in what follows.
    controls->cameraRelativeMaxRotation.x = 3.1415927f;
    controls->lookVerticalControl = ai::AITemplateControlInfo::kNoInput;
    float vertical = 0.0f, horizontal = 0.0f;
    // Only the vertical control is unnamed here. The number in the message, 52, is PINumInput, one
    // past the last input.
    ai::mouseControlLookAtDirection(ahead(40), bot.view, vertical, horizontal, 0.0f, controlInfo(), &input(), nullptr);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52"), std::string::npos)
        << capture.output();
}

// A look statement turns the view by the mouse look until its break condition holds; the statement
// keeps the last horizontal angle (pi after an end or failure) and the view's forward row.
TEST_F(InfanteryControls, AMouseLookTurnsTheViewUntilItsBreakConditionHolds) {
    ai::EntryMouseTurretLookAt entry;
    bool broken = false;
    // Holds a reference, so the flag must outlive the statement that has the condition. Flipping
    // `broken` then changes the answer without building a new statement.
    struct Switch final : ai::BAPCondition {
        explicit Switch(const bool& on) : on(on) {}
        bool evaluate(ai::Bot*) override { return on; }
        int getConditionType() const override { return 35; }
        const bool& on;
    };
    const Vec3 unit = ahead(30);
    // The direction is five times too long, x 2.5 instead of 0.5, so the comparison below holds
    // only if it is brought to unit length before the look is worked out.
    ai::BAPALookInDir right(Vec3(unit.x * 5.0f, unit.y * 5.0f, unit.z * 5.0f), 0.0f, new Switch(broken), 0, -1);
    // Both flags start opposite to what a running look reports, so both have to be written.
    bool success = false, finished = true;
    input().mValues[io::PIMouseLookX] = 0.0f;
    EXPECT_TRUE(entry.execute(&right, &bot, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    float vertical = 0.0f, horizontal = 0.0f;
    // A copy of the inputs, so that the direct call for comparison does not write to the bot's
    // own.
    io::PlayerInput alone = input();
    ai::mouseControlLookAtDirection(ahead(30), bot.view, vertical, horizontal, 0.0f, controlInfo(), &alone, nullptr);
    EXPECT_EQ(value(io::PIMouseLookX), alone.mValues[io::PIMouseLookX])
        << "as the mouse look towards the unit direction";
    // Guards the comparison above: two looks of 0 would be equal as well.
    EXPECT_NE(value(io::PIMouseLookX), 0.0f);
    // The statement keeps the angle handed back by the mouse control, not the value written to the
    // input.
    EXPECT_EQ(right.getLastRollAngle(), horizontal);
    EXPECT_EQ(right.getLastDir().z, 1.0f) << "the view's forward row";
    // Within the allowed deviation both inputs are released.
    ai::BAPALookInDir nearlyAhead(ahead(2), 0.2f, new Switch(broken), 0, -1);
    EXPECT_TRUE(entry.execute(&nearlyAhead, &bot, success, finished));
    EXPECT_EQ(value(io::PIMouseLookX), 0.0f);
    EXPECT_EQ(value(io::PIMouseLookY), 0.0f);
    // The break condition ends it before any input; without equipment it fails and ends.
    broken = true;
    // A marker that no step here would produce; finding it unchanged shows that the break
    // condition is asked before any input is written.
    input().mValues[io::PIMouseLookX] = 0.5f;
    EXPECT_TRUE(entry.execute(&right, &bot, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(value(io::PIMouseLookX), 0.5f);
    // After an end the kept angle is pi, the largest possible deviation, so an old small angle
    // cannot be taken for a view that is on target.
    EXPECT_EQ(right.getLastRollAngle(), 3.1415927f);
    broken = false;
    bot.setCurrentEquipment(ai::kNoInformation);
    // The return value stays true: the entry dealt with the statement, and the failure is told
    // through `success` and `finished`.
    EXPECT_TRUE(entry.execute(&right, &bot, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    // The text is compared letter by letter, spelling included.
    EXPECT_NE(capture.output().find("No Eqipment."), std::string::npos);
    // The missing equipment goes to the output stream only; no assertion is raised.
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(InfanteryControls, ThePoseKeysToggleFromEachPoseToEachOther) {
    // Each key toggles. The key of the wanted pose is pressed, except that standing has none, so
    // the key of the present pose is pressed again: from crouching to standing is crouch, from
    // lying to standing is lie. The same pose on both sides presses nothing.
    const struct {
        ai::SoldierPose from, to;
        float crouch, lie;
    } cases[] = {
        {ai::SPStanding, ai::SPStanding, 0, 0},   {ai::SPStanding, ai::SPCrouching, 1, 0},
        {ai::SPStanding, ai::SPLying, 0, 1},      {ai::SPCrouching, ai::SPStanding, 1, 0},
        {ai::SPCrouching, ai::SPCrouching, 0, 0}, {ai::SPCrouching, ai::SPLying, 0, 1},
        {ai::SPLying, ai::SPStanding, 0, 1},      {ai::SPLying, ai::SPCrouching, 1, 0},
        {ai::SPLying, ai::SPLying, 0, 0},
    };
    for (const auto& c : cases) {
        // The keys carry over from case to case, so the key that is not needed has to be written
        // as 0. From lying to crouching, for example, follows a case that left the lie key at 1.
        EXPECT_TRUE(ai::infanteryPose(input(), c.from, c.to));
        EXPECT_EQ(value(io::PICrouch), c.crouch) << c.from << " to " << c.to;
        EXPECT_EQ(value(io::PILie), c.lie) << c.from << " to " << c.to;
    }
    // Both keys are down beforehand, so the check after the failing call shows that an unknown
    // starting pose leaves the lie key alone.
    input().mValues[io::PICrouch] = input().mValues[io::PILie] = 1.0f;
    EXPECT_FALSE(ai::infanteryPose(input(), ai::SPNone, ai::SPLying));
    EXPECT_EQ(value(io::PILie), 1.0f);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: Internal error, unknown pose."), std::string::npos);
    // The capture joins the failed expression and its message with a bar and ends each report with
    // a semicolon.
    EXPECT_NE(capture.expressions().find("false|Shouldn't call this function.... ;"), std::string::npos);
}

TEST_F(InfanteryControls, AResetReleasesItsGroupsAndLeavesThePoseKeys) {
    // The two mouse looks belong to the drive group and to the aim group, so either flag releases
    // them.
    const std::initializer_list<int> drive = {io::PIYaw,      io::PIRoll,       io::PIPitch,
                                              io::PIThrottle, io::PIMouseLookX, io::PIMouseLookY};
    // PIMenuSelect4 is not among them: the group ends at the third menu key, and the loop below
    // expects the fourth to keep its value.
    const std::initializer_list<int> buttons = {io::PIFire,        io::PIAltFire, io::PIMenuSelect1, io::PIMenuSelect2,
                                                io::PIMenuSelect3, io::PIUse,     io::PIReload};
    const struct {
        bool drive, aim, buttons;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        // Everything is pressed first, so an input at 0 was released by the call and one at 1 was
        // left alone.
        for (float& v : input().mValues) v = 1.0f;
        EXPECT_TRUE(ai::infanteryResetControls(input(), c.drive, c.aim, c.buttons));
        for (int control : drive) {
            const bool look = control == io::PIMouseLookX || control == io::PIMouseLookY;
            // With drive set all six are 0; with aim alone the two looks are 0 and yaw, roll,
            // pitch and throttle stay at 1.
            EXPECT_EQ(value(control), c.drive || (c.aim && look) ? 0.0f : 1.0f) << control;
        }
        for (int control : buttons) EXPECT_EQ(value(control), c.buttons ? 0.0f : 1.0f) << control;
        EXPECT_EQ(value(io::PICrouch), 1.0f);
        EXPECT_EQ(value(io::PILie), 1.0f);
        EXPECT_EQ(value(io::PIMenuSelect4), 1.0f);
    }
}

// ---- the entries ----------------------------------------------------------------------------------

// A move in a direction as the soldier's entry needs it: a turn condition, a break condition, a
// direction and two points, which move on by a metre to the north on each switch.
struct DirectionMove final : ai::BAPAMoveToDirection {
    DirectionMove(bool turnInPlace, Vec3 direction, Pos2 first, Pos2 second)
        : BAPAMoveToDirection(
              ai::BAPAComponentSoldierPose(ai::SPStanding, ai::SPStanding, 1.0e9f, ai::SPStanding, 0.0f, 0.0f), -1, 0),
          turn(turnInPlace), direction(direction), first(first), second(second) {}
    // The entry is meant to work from the getters below and not from this. A call would show up as
    // a failure that ends the move, the opposite of what the test expects.
    bool execute(ai::Bot*, bool& success, bool& finished) override {
        success = false;
        finished = true;
        return false;
    }
    ai::BAPCondition* getTurnInPlaceCondition() const override {
        // The cast gives both branches one type; pointers to two different condition classes have
        // no common type by themselves.
        return turn ? static_cast<ai::BAPCondition*>(&yes) : &no;
    }
    ai::BAPCondition* getBreakCondition() const override { return &no; }
    const Vec3& getDirection() const override { return direction; }
    // The pointer leads to the member itself, so getNewPoints changes what an already fetched
    // pointer shows.
    const Pos2* getFirstPoint() override { return &first; }
    const Pos2* getSecondPoint(bool& valid) override {
        valid = true;
        return &second;
    }
    void getNewPoints(ai::Bot*, bool&) override {
        // The order matters: the old second point becomes the first before it moves on. From (10,
        // 13.5) and (10, 23.5) one switch makes (10, 23.5) and (10, 24.5).
        first = second;
        second = Pos2(second.x, second.y + 1.0f);
        ++switches;
    }
    // The soldier's entry walks at the template's speed, not the move's.
    float getMaxSpeed() const override { return 0.0f; }
    bool turn;
    Vec3 direction;
    Pos2 first, second;
    int switches = 0;
    // Mutable because the const getters hand out pointers to non-const conditions.
    mutable ai::BAPConTrue yes;
    mutable ai::BAPConFalse no;
};

TEST_F(InfanteryControls, TheMoveEntriesStopFinishAndSteerAsTheirStatementsSay) {
    ai::EntryInfanteryMoveTo entry;
    // Sets both flags to a running success before each call, so a failure or an end seen
    // afterwards comes from that call and not from an earlier one.
    auto run = [&](ai::BotScript& statement, bool& success, bool& finished) {
        success = true;
        finished = false;
        return entry.execute(&statement, &bot, success, finished);
    };
    bool success = false, finished = false;
    // A break condition that holds ends the walk before anything is written, without a body too.
    {
        ai::BAPAMoveToDirect move(&bot, Pos3(50.0f, 0.0f, 10.0f), 6.0f, 6.0f, new ai::BAPConTrue(), 0, -1, false);
        bot.setCurrentEquipment(ai::kNoInformation);
        // A marker: a released throttle would be 0 and a walking one 1.
        input().mValues[io::PIThrottle] = 0.25f;
        EXPECT_TRUE(run(move, success, finished));
        EXPECT_TRUE(success && finished);
        EXPECT_EQ(value(io::PIThrottle), 0.25f);
        // Without a body and without the break it fails.
        ai::BAPAMoveToDirect walk(&bot, Pos3(50.0f, 0.0f, 10.0f), 6.0f, 6.0f, new ai::BAPConFalse(), 0, -1, false);
        EXPECT_TRUE(run(walk, success, finished));
        EXPECT_TRUE(!success && finished);
        // The blocks share one bot, so the soldier's handle is given back before the next one
        // starts.
        bot.setCurrentEquipment(aiObject->getInformation(1));
    }
    // Inside the removal distance the drive inputs are released; the walk ends only at the path's
    // end.
    {
        // The goal is 0.05 away, inside the 0.1 within which a direct move counts its point as
        // reached.
        ai::BAPAMoveToDirect move(&bot, Pos3(10.05f, 0.0f, 10.0f), 6.0f, 6.0f, new ai::BAPConFalse(), 0, -1, false);
        input().mValues[io::PIThrottle] = input().mValues[io::PIMouseLookX] = 1.0f;
        input().mValues[io::PICrouch] = 1.0f;
        EXPECT_TRUE(run(move, success, finished));
        EXPECT_TRUE(success);
        EXPECT_FALSE(finished);
        EXPECT_EQ(value(io::PIThrottle), 0.0f);
        EXPECT_EQ(value(io::PIMouseLookX), 0.0f);
        EXPECT_EQ(value(io::PICrouch), 1.0f);
        bot.atEnd = true;
        EXPECT_TRUE(run(move, success, finished));
        EXPECT_TRUE(success && finished);
    }
    // Away from it the soldier turns on the spot, then walks, standing as its policy says.
    {
        // The goal lies 40 to the east while the view looks along +z, a turn of 90 degrees. The
        // bot still reports the end of its path from the block above, yet the walk is not
        // finished: the end counts only inside the removal distance.
        ai::BAPAMoveToDirect move(&bot, Pos3(50.0f, 0.0f, 10.0f), 6.0f, 6.0f, new ai::BAPConFalse(), 0, -1, false);
        EXPECT_TRUE(run(move, success, finished));
        EXPECT_TRUE(success);
        EXPECT_FALSE(finished);
        EXPECT_EQ(value(io::PIThrottle), 0.0f);
        EXPECT_EQ(move.getStatus(), 1);                            // turning
        EXPECT_NEAR(value(io::PIMouseLookX), -1.5707964f, 1e-5f);  // a quarter turn to the right, at the most
        EXPECT_EQ(bot.requested, ai::SPStanding);
        Mat4 east = Mat4::getIdentity();
        // Rows are right, up and forward. The forward row becomes (1, 0, 0) and the right row (0,
        // 0, -1), a view turned a quarter to the right, now looking at the goal.
        east[0] = 0, east[2] = -1, east[8] = 1, east[10] = 0;
        bot.view = east;
        EXPECT_TRUE(run(move, success, finished));
        EXPECT_EQ(value(io::PIThrottle), 1.0f);
        EXPECT_EQ(move.getStatus(), 0);
    }
    // A soldier without control information cannot be steered: the walk fails.
    {
        // Physical and mobile, but without the control plug-in, so the body is found and the
        // failure comes from the missing control information alone.
        auto bare = std::make_shared<ai::AITemplate>("Bare");
        bare->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        bare->addPlugIn(std::make_shared<ai::AITemplateMobile>());
        sensing_standins::Soldier other{nullptr, &soldierTemplate};
        other.setPosition(10.0f, 0.0f, 10.0f);
        auto* object = static_cast<ai::AIObject*>(bare->createObject(1, &other));
        other.mAIObjectComp = object;
        bot.setCurrentEquipment(object->getInformation(1));
        ai::BAPAMoveToDirect move(&bot, Pos3(50.0f, 0.0f, 10.0f), 6.0f, 6.0f, new ai::BAPConFalse(), 0, -1, false);
        EXPECT_TRUE(run(move, success, finished));
        EXPECT_TRUE(!success && finished);
        // The bot gets its old handle back before the object goes, so that it does not keep the
        // handle of a released object.
        bot.setCurrentEquipment(aiObject->getInformation(1));
        object->release();
    }
}

TEST_F(InfanteryControls, AMoveInADirectionTurnsByFiveAndSwitchesPointsWithinFourMetres) {
    ai::EntryInfanteryMoveToDirection entry;
    // The soldier at (10, 10) faces the points, which lie along +z. Right is positive here, the
    // reverse of the walk towards a point above. At 45 degrees the look is the full 5; at 5
    // degrees it is 0.5, a tenth of the angle.
    const struct {
        const char* name;
        bool turn;
        Vec3 direction;
        Pos2 first;
        float look, throttle;
        int switches;
    } cases[] = {
        {"turning right", true, ahead(45), Pos2(10, 30), 5.0f, 0.0f, 0},
        {"turning behind on the left", true, ahead(-175), Pos2(10, 30), -5.0f, 0.0f, 0},
        {"within ten degrees in proportion", true, ahead(5), Pos2(10, 30), 0.5f, 0.0f, 0},
        {"far point: walks at 6 of 6.829", false, Vec3(), Pos2(10, 30), 0.0f, 6.0f / 6.829f, 0},
        {"near point: the next one", false, Vec3(), Pos2(10, 13.5f), 0.0f, 6.0f / 6.829f, 1},
    };
    for (const auto& c : cases) {
        // The second point lies 10 beyond the first. In the near case the first is 3.5 away,
        // within 4; after one switch the new first point is 13.5 away, so there is no second
        // switch.
        DirectionMove move(c.turn, c.direction, c.first, Pos2(c.first.x, c.first.y + 10.0f));
        bool success = false, finished = true;
        EXPECT_TRUE(entry.execute(&move, &bot, success, finished)) << c.name;
        EXPECT_TRUE(success) << c.name;
        EXPECT_FALSE(finished) << c.name;
        EXPECT_NEAR(value(io::PIMouseLookX), c.look, 1e-4f) << c.name;
        // The 6 is the top speed of the fixture's template; the move itself names 0, so a throttle
        // taken from the move would fail here.
        EXPECT_NEAR(value(io::PIThrottle), c.throttle, 1e-6f) << c.name;
        EXPECT_EQ(move.switches, c.switches) << c.name;
    }
}

TEST_F(InfanteryControls, APoseFinishesOnceReachedAndAResetOfOneInputBeyondTheTableWritesNothing) {
    ai::EntrySoldierPose pose;
    bool success = false, finished = false;
    // Standing already, no break condition: done at once.
    {
        ai::BAPASoldierPose stand(ai::SPStanding, new ai::BAPConTrue(), -1);
        EXPECT_TRUE(pose.execute(&stand, &bot, success, finished));
        EXPECT_TRUE(success && finished);
        EXPECT_EQ(bot.requested, -1);
    }
    // Lying is asked for while the run condition holds, and not while it does not.
    {
        ai::BAPASoldierPose lie(ai::SPLying, new ai::BAPConFalse(), -1);
        EXPECT_TRUE(pose.execute(&lie, &bot, success, finished));
        // A false run condition is not a failure: the statement stays running and successful, and
        // merely asks for nothing.
        EXPECT_TRUE(success && !finished);
        EXPECT_EQ(bot.requested, -1);
        ai::BAPASoldierPose down(ai::SPLying, new ai::BAPConTrue(), -1);
        EXPECT_TRUE(pose.execute(&down, &bot, success, finished));
        EXPECT_TRUE(success && !finished);
        EXPECT_EQ(bot.requested, ai::SPLying);
        // Without a body it cannot be carried out.
        bot.setCurrentEquipment(ai::kNoInformation);
        // Unlike the walk and the look, this entry returns false without a body, and it reports
        // neither success nor an end.
        EXPECT_FALSE(pose.execute(&down, &bot, success, finished));
        EXPECT_FALSE(success || finished);
    }
    ai::EntryInfanteryResetControls reset;
    // PINumInput is one past the last input. The entry still reports a finished success; the bad
    // number appears only in the output.
    ai::BAPAResetControls one(static_cast<io::PlayerInputMap>(io::PINumInput), -1);
    input().mValues[io::PIThrottle] = 1.0f;
    EXPECT_TRUE(reset.execute(&one, &bot, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(value(io::PIThrottle), 1.0f);
    EXPECT_NE(capture.output().find("\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52"), std::string::npos)
        << capture.output();
}

}  // namespace
