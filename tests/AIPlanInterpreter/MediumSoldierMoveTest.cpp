// The soldier's moves at reduced detail: a bot whose body is a soldier of the test's making, standing,
// crouching or lying as its lower body's animation state says, on ground whose height and normal
// the test sets. The entries walk the body themselves, its physics off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLightSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumSoldier.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "VehicleFixture.h"

namespace {

using namespace vehicle_test;
namespace world = vosk::zarn::world;

class SoldierBody final : public standin::Object, public world::SoldierFace {
public:
    world::SoldierFace* getSoldierFace() override { return this; }
    explicit SoldierBody(standin::Template* t) : standin::Object(nullptr, t, 0) {}
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
};

// The ground beneath the soldier: its height as a function of (x, z), one normal, radius 0.4.
struct SoldierGround final : ai::IAIEnvironment {
    bool getPathfindingHeightAndNormal(ai::Bot*, float x, float z, float& h, Vec3& n, float& e) override {
        h = height ? height(x, z) : 0.0f;
        n = normal;
        e = 0.4f;
        return false;
    }
    std::function<float(float, float)> height;
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

// The soldier at (100, 0, 100) facing +z, top speed 4 and lod height 0.9, the AI clock's step 1;
// the lower body's states 0 to 2 stand, crouch and lie.
struct CarriedSoldier : VehicleFixture {
    CarriedSoldier() {
        clock.step = 1.0f;
        input().mMappedSet = ~0ull;
        bot.removal = 0.1f;
        soldierTemplate.mImplementation = &soldierTemplate;
        machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Stand");
        machine->createState("Crouch")->setFlag(0x20);
        machine->createState("Lie")->setFlag(0x40);
        soldier.mPhysicsNodeComp = &legs;
        soldier.setAbsoluteTransformation(Mat4::getIdentity());
        soldier.setPosition(100.0f, 0.0f, 100.0f);
        auto aiTemplate = std::make_shared<ai::AITemplate>("Soldier");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        walker = std::make_shared<ai::AITemplateMobile>();
        walker->maxSpeed = 4.0f;
        walker->lodHeight = 0.9f;
        aiTemplate->addPlugIn(walker);
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &soldier));
        soldier.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        bot.setCurrentEquipment(aiObject->getInformation(1));
    }
    ~CarriedSoldier() override { vosk::anim::AnimationStateMachine::close(); }
    // 1 standing, 2 crouching, 3 lying; 0: the body is no soldier.
    void pose(int p) {
        soldierTemplate.mImplementation = p == 0 ? nullptr : &soldierTemplate;
        soldier.getLowerBody().setCurrentState(p == 0 ? 0 : p - 1);
    }
    Pos3 position() { return soldier.getAbsolutePosition(); }
    Vec3 axis(int row) {
        const Mat4& m = soldier.getAbsoluteTransformation();
        return Vec3(m[row * 4], m[row * 4 + 1], m[row * 4 + 2]);
    }
    void expectNear(const Pos3& a, const Pos3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
    ai::BAPAMoveToFinding move{&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConFalse, 0, 1, true, 1};
    vosk::anim::AnimationStateMachine* machine = nullptr;
    standin::Template soldierTemplate{"Soldier", world::CID_QVSoldierTemplate};
    SoldierBody soldier{&soldierTemplate};
    vosk::zarn::world::PhysicsNode legs;
    std::shared_ptr<ai::AITemplateMobile> walker;
    SoldierGround ground;
};

// A step of the medium move towards a point 10 m to the right (+x), on ground 2 high sloping
// along x: the pose sets the pace, the height (lying 0.5 lower) and the frame (lying tilted with
// the ground, else upright); the pose asked for now does not change this step's.
TEST_F(CarriedSoldier, TheMediumStepByPose) {
    const Vec3 slope(-0.6f, 0.8f, 0.0f);
    const struct {
        const char* what;
        int pose;
        Pos3 end;
        bool tilted;
    } cases[] = {
        {"standing: the full 4", 1, Pos3(104, 2.9f, 100), false},
        {"crouching: half", 2, Pos3(102, 2.9f, 100), false},
        {"lying: a quarter, 0.5 lower, tilted", 3, Pos3(101, 2.4f, 100), true},
        {"no pose: turns to the point without moving", 0, Pos3(100, 2.9f, 100), false},
    };
    ground.height = [](float, float) { return 2.0f; };
    ground.normal = slope;
    bot.next = MapPos(110, 0, 100);
    move.setNormalPose(ai::SPCrouching);
    for (const auto& c : cases) {
        soldier.setAbsoluteTransformation(Mat4::getIdentity());
        soldier.setPosition(100.0f, 0.0f, 100.0f);
        pose(c.pose);
        legs.setIsAwake();
        move.setStatus(3);
        ai::EntryMoveToMediumSoldier entry;
        const Flags f = run(entry, move);
        EXPECT_TRUE(f.result && f.success && !f.finished) << c.what;
        expectNear(position(), c.end, c.what);
        if (c.tilted) {
            EXPECT_EQ(axis(1), slope) << c.what;
            EXPECT_NEAR(axis(2).dot(slope), 0.0f, 1e-6f) << c.what;
            EXPECT_GT(axis(2).x, 0.0f) << c.what;
        } else {
            EXPECT_EQ(axis(1), Vec3(0, 1, 0)) << c.what;
            EXPECT_EQ(axis(2), Vec3(1, 0, 0)) << c.what;
            EXPECT_EQ(axis(0), Vec3(0, 0, -1)) << c.what;
        }
        EXPECT_EQ(bot.getRequestedPose(), ai::SPCrouching) << c.what;
        EXPECT_EQ(move.getStatus(), 0) << c.what;
        EXPECT_TRUE(legs.isSleeping()) << c.what;
    }
    EXPECT_EQ(capture.expressions(), "");
}

// The point move creeps 0.5 along the nose onto a point 0.3 away and sinks from high up; the
// object move lands on such a point; arrival ends the point move only at the path's end and the
// object move never; a vanished object ends the move well.
TEST_F(CarriedSoldier, MediumArrivalCreepAndSinking) {
    ai::EntryMoveToMediumSoldier toPoint;
    ai::EntryMoveToObjectMediumSoldier toObject;
    Body target;
    target.setAbsolutePosition(Pos3(100.0f, 0.0f, 160.0f));
    ai::BAPAMoveToObjectFinding toTarget(&bot, give(target, false), 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                         nullptr, 5.0f);
    soldier.setPosition(100.0f, 0.0f, 99.7f);
    bot.next = MapPos(100, 0, 100);
    run(toPoint, move);
    expectNear(position(), Pos3(100, 0.9f, 100.2f), "creeps along the nose");
    soldier.setPosition(100.0f, 0.0f, 99.7f);
    Flags f = run(toObject, toTarget);
    EXPECT_TRUE(f.success && !f.finished);
    expectNear(position(), Pos3(100, 0.9f, 100), "the object move lands on it");
    // More than twice the smallest radius (0.4) above the ground: down by 0.4 a step.
    soldier.setPosition(100.0f, 5.0f, 100.0f);
    bot.next = MapPos(100, 0, 120);
    run(toPoint, move);
    expectNear(position(), Pos3(100, 4.6f, 104), "sinks");
    bot.removal = 30.0f;
    EXPECT_FALSE(run(toPoint, move).finished);
    EXPECT_FALSE(run(toObject, toTarget).finished);
    bot.atEnd = true;
    EXPECT_TRUE(run(toPoint, move).finished);
    EXPECT_FALSE(run(toObject, toTarget).finished);
    expectNear(position(), Pos3(100, 4.6f, 104), "arrived, nothing moves");
    ai::BAPAMoveToObjectFinding gone(&bot, ai::kNoInformation, 5.0f, 4.0f, 2.0f, new ai::BAPConFalse, 0x9, 8, true,
                                     nullptr, 5.0f);
    f = run(toObject, gone);
    EXPECT_TRUE(f.success && f.finished);
    ai::BAPAMoveToFinding done(&bot, Pos3(100, 0, 150), 4, 2, new ai::BAPConTrue, 0, 1, true, 1);
    bot.setCurrentEquipment(ai::kNoInformation);
    f = run(toPoint, done);
    EXPECT_TRUE(f.success && f.finished);
    f = run(toPoint, move);
    EXPECT_TRUE(!f.success && f.finished);
    EXPECT_EQ(capture.expressions(), "");
}

// At light detail the soldier walks along its strategic path, upright, its height changing by
// exactly the ground's rise; the pose it wants is pressed on the keys; without a path it stands.
// The rough move and the keys' routine are each reported once per statement.
TEST_F(CarriedSoldier, TheLightWalkAlongTheStrategicPath) {
    ai::EntryMoveToLightSoldier entry;
    soldier.setPosition(100.0f, 5.0f, 100.0f);
    Flags f = run(entry, move);
    EXPECT_TRUE(f.success && !f.finished);
    EXPECT_EQ(position(), Pos3(100, 5, 100));
    EXPECT_TRUE(legs.isSleeping());
    bot.strategic = {MapPos(100, 0, 150)};
    ground.height = [](float x, float z) { return 0.1f * z + 0.05f * x; };
    ground.normal = Vec3(0.0f, 0.8f, -0.6f);
    move.setNormalPose(ai::SPLying);
    for (int i = 0; i < 3; ++i) {
        const Pos3 before = position();
        f = run(entry, move);
        EXPECT_TRUE(f.success && !f.finished);
        const Pos3 after = position();
        EXPECT_FLOAT_EQ(after.z, before.z + 4.0f);
        EXPECT_EQ(after.y, before.y + (ground.height(after.x, after.z) - ground.height(before.x, before.z)));
    }
    EXPECT_EQ(axis(1), Vec3(0, 1, 0));
    EXPECT_EQ(axis(2), Vec3(0, 0, 1));
    EXPECT_EQ(input().mValues[io::PILie], 1.0f);
    EXPECT_EQ(input().mValues[io::PICrouch], 0.0f);
    EXPECT_EQ(capture.expressions(), "false|Shouldn't call this function.... ;false|NOT IMPLEMENTED CORRECTLY;");
    // Lying it crawls at a quarter of the pace.
    pose(3);
    const float z = position().z;
    run(entry, move);
    EXPECT_FLOAT_EQ(position().z, z + 1.0f);
}

}  // namespace

// At light detail a soldier whose route holds local points walks them, stepping onto each, and not
// straight at its strategic point: the line from its place to that point crosses a hut that the
// legs go round. The points it reaches drop off the route; on the last it waits for the next leg.
TEST_F(CarriedSoldier, TheLightWalkKeepsToTheLocalLegsRoundAHut) {
    ai::EntryMoveToLightSoldier entry;
    LightBot walker(bot.getCurrentEquipment());
    soldier.mRadius = 0.5f;
    // The hut covers x and z from 115 to 125; the legs bend round it at (100, 138), their lengths
    // no whole number of the soldier's 4 m steps.
    ai::BotMain::Path& route =
        walker.route({MapPos(100, 0, 100), MapPos(100, 0, 138), MapPos(138, 0, 138)}, {MapPos(150, 7, 150)});
    const auto inTheHut = [](const Pos3& p) { return p.x > 115.0f && p.x < 125.0f && p.z > 115.0f && p.z < 125.0f; };
    for (int step = 0; step < 25; ++step) {
        bool success = true, finished = false;
        entry.execute(&move, &walker, success, finished);
        EXPECT_TRUE(success && !finished) << step;
        EXPECT_FALSE(inTheHut(position())) << step << ": " << position().x << " " << position().z;
    }
    EXPECT_EQ(position(), Pos3(138, 0, 138));
    EXPECT_EQ(axis(2), Vec3(1, 0, 0));  // still facing along the last leg
    ASSERT_EQ(route.mLocal.size(), 1u);
    EXPECT_EQ(route.mLocal.front().getX(), 138);
    EXPECT_EQ(route.mLocal.front().getZ(), 138);
    EXPECT_EQ(route.mStrategic.size(), 1u);
    // The entry's own reports only: the keys' routine and the rough move, once each.
    EXPECT_EQ(capture.expressions(), "false|Shouldn't call this function.... ;false|NOT IMPLEMENTED CORRECTLY;");
}

// At light detail a soldier walks its route's cells and never passes a closed one: not the closed
// cell at the corner of its way to the next point (the last leg by the sample's hut, from
// 258.38/244.32 to its doorway 257/245 past the wall's cell 257/244; from a large cell's centre
// to a small cell beside it), it slides along the closed side until the way round is free; no
// step of it passes a closed cell however long the step is (it waits at the wall that its point
// lies behind). One that stands on a closed cell walks off it.
TEST_F(CarriedSoldier, TheLightWalkKeepsOffClosedCells) {
    ai::EntryMoveToLightSoldier entry;
    LightBot hiker(bot.getCurrentEquipment());
    soldier.mRadius = 0.5f;
    walker->setVehicleNumber(0);
    map.vehicles = 1;
    using Cell = std::pair<int, int>;
    const struct {
        const char* what;
        Pos3 start;
        std::vector<MapPos> points;
        std::set<Cell> walls;
        float timeStep;  // 4 m/s for this long
        Pos3 end;
    } cases[] = {
        {"the hut's corner", Pos3(258.38f, 0, 244.32f), {MapPos(257, 0, 245)}, {{257, 244}}, 0.05f, Pos3(257, 0, 245)},
        {"a large cell's centre to a small cell",
         Pos3(102, 0, 102),
         {MapPos(102, 0, 102), MapPos(99, 0, 103)},
         {{99, 102}},
         0.05f,
         Pos3(99, 0, 103)},
        {"a long step", Pos3(100.5f, 0, 100), {MapPos(104, 0, 100)}, {{102, 100}}, 1.0f, Pos3(100.5f, 0, 100)},
        {"off a closed cell", Pos3(100.5f, 0, 100.5f), {MapPos(100, 0, 103)}, {{100, 100}}, 0.05f, Pos3(100, 0, 103)},
    };
    for (const auto& c : cases) {
        map.walls = c.walls;
        clock.step = c.timeStep;
        soldier.setAbsoluteTransformation(Mat4::getIdentity());
        soldier.setPosition(c.start.x, c.start.y, c.start.z);
        hiker.route(c.points, {MapPos(300, 0, 300)});
        walkOffClosedCells(
            entry, move, hiker, 100, [&] { return position(); }, c.what,
            Cell(int(std::floor(c.start.x)), int(std::floor(c.start.z))));
        expectNear(position(), c.end, c.what);
    }
}
