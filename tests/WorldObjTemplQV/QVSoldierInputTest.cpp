// The soldier's input step on a soldier of the module's template kind with its physics: the input's
// limits and noise filter, turning (the upper body first, the whole body while moving), jumps and
// their refusals, free fall into the parachute states, diagonal movement, the state bits and the
// ground speed handed to the physics.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "support/ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "PoolServer.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/world-networkable/ObjectWorld.h"

namespace soldier_input {

using namespace object_world;
using korrin_test::runLine;
using vosk::anim::AnimationStateMachine;
namespace pi = vosk::zarn::io;

constexpr float kStep = 1.0f / 30.0f;

// A soldier whose lower body stands, crouches or lies, with turn limits of 20 left and 25 right, on
// flat ground at height 0.
struct SoldierInput : ::testing::Test {
    SoldierInput() {
        EXPECT_TRUE(game.ok);
        auto* machine = AnimationStateMachine::init();
        standing = machine->createState("Lb_Stand")->getStateNr();
        for (auto [state, flag, number] : {std::tuple{"Lb_Crouch", 0x20, &crouching}, {"Lb_Lie", 0x40, &lying}}) {
            auto* made = machine->createState(state);
            made->setFlag(flag);
            *number = made->getStateNr();
        }
        for (const char* name : {"Lb_ParachuteFall", "Ub_ParachuteFall", "Ub_StandAim"}) machine->createState(name);
        // A state whose sound trigger is 4 forbids a jump.
        auto* landing = machine->createState("Lb_Landing");
        landing->mSoundTrigger = 4;
        quiet = landing->getStateNr();
        runLine("ObjectTemplate.create QVSoldier trooper");
        for (const char* line : {"hasMobilePhysics 1", "hasCollisionPhysics 1", "hasResponsePhysics 1",
                                 "setTurnLeftRightAngle 20 25", "setPointUpDownAngle 60 50"})
            runLine(std::string("ObjectTemplate.") + line);
        ground = vosk::zarn::geom::terrainBase;
        vosk::zarn::geom::terrainBase = &flat;
    }
    ~SoldierInput() override {
        vosk::zarn::geom::terrainBase = ground;
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        AnimationStateMachine::close();
    }
    QVSoldier* soldier(float height = 0.0f) {
        auto* s = dynamic_cast<QVSoldier*>(objectTemplateManager->getTemplate("trooper")->createObject());
        s->init();
        s->getLowerBody().reset(standing);
        s->setAbsolutePosition(Pos3(0.0f, height, 0.0f));
        s->setStateBit(QVSoldier::kOnGroundBit, true);
        return s;
    }
    static pi::PlayerInput input(std::initializer_list<std::pair<int, float>> values) {
        pi::PlayerInput in;
        for (const auto& [control, value] : values) in.set(control, value);
        return in;
    }
    static Vec3 surfaceSpeed(QVSoldier* s) { return s->getResponsePhysics()->getSurfacePositionalSpeed(); }
    static Vec3 forward(QVSoldier* s) {
        const Mat4& m = s->getAbsoluteTransformation();
        return Vec3(m(2, 0), m(2, 1), m(2, 2));
    }

    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    korrin_test::PoolServer server;
    standin::Terrain flat;
    vosk::zarn::geom::ITerrain* ground = nullptr;
    int standing = -1, crouching = -1, lying = -1, quiet = -1;
};

TEST_F(SoldierInput, ValuesAreLimitedAndNoiseAndNonNumbersAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        pi::PlayerInput in;
        float speed;    // along the forward axis
        uint16_t bits;  // state bits 0 to 3
        float turn;     // the turn angle after the step
    } cases[] = {
        {"full throttle", input({{pi::PIThrottle, 1.0f}}), 1.0f, 0x1, 0.0f},
        {"throttle 5 acts as 1", input({{pi::PIThrottle, 5.0f}}), 1.0f, 0x1, 0.0f},
        {"backwards", input({{pi::PIThrottle, -0.5f}}), -0.5f, 0x2, 0.0f},
        {"0.0005 is noise", input({{pi::PIThrottle, 0.0005f}}), 0.0f, 0x0, 0.0f},
        {"no number", input({{pi::PIThrottle, nan}}), 0.0f, 0x0, 0.0f},
        {"infinite", input({{pi::PIThrottle, -inf}}), 0.0f, 0x0, 0.0f},
        {"a look of 100000 is ignored", input({{pi::PIMouseLookX, 100000.0f}}), 0.0f, 0x0, 0.0f},
        {"a look of no number", input({{pi::PIMouseLookX, nan}, {pi::PIMouseLookY, nan}}), 0.0f, 0x0, 0.0f},
        {"a look within the limit twists", input({{pi::PIMouseLookX, 5.0f}}), 0.0f, 0x0, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QVSoldier* s = soldier();
        const Vec3 ahead = forward(s);
        s->handlePlayerInput(nullptr, c.in, kStep);
        const Vec3 v = surfaceSpeed(s);
        EXPECT_NEAR(v.x, ahead.x * c.speed, 1e-5f);
        EXPECT_NEAR(v.z, ahead.z * c.speed, 1e-5f);
        EXPECT_EQ(s->getStateBits() & 0xF, c.bits);
        EXPECT_FLOAT_EQ(s->getTurnLeftRightAngle(), c.turn);
        EXPECT_TRUE(std::isfinite(s->getPointUpDownAngle()));
        EXPECT_TRUE(std::isfinite(s->getTurnSway()) && std::isfinite(s->getPitchSway()));
        EXPECT_EQ(s->getPlayerInput().mMappedSet, c.in.mMappedSet) << "the stored input is the one that came";
        EXPECT_FALSE(s->getStateBits() & QVSoldier::kOnGroundBit) << "the step clears the ground bit";
    }
}

TEST_F(SoldierInput, StandingTurnsTheUpperBodyWalkingTurnsTheBodyAndTheLegsCatchUp) {
    QVSoldier* s = soldier();
    const Vec3 ahead = forward(s);
    // Standing, within the limit of 25 to the right: only the turn angle changes.
    s->handlePlayerInput(nullptr, input({{pi::PIMouseLookX, 10.0f}}), kStep);
    EXPECT_FLOAT_EQ(s->getTurnLeftRightAngle(), -10.0f);
    EXPECT_NEAR(forward(s).x, ahead.x, 1e-6f);
    EXPECT_NEAR(forward(s).z, ahead.z, 1e-6f);
    // Beyond it the angle stops at the limit and the whole body turns by three times the input.
    s->handlePlayerInput(nullptr, input({{pi::PIMouseLookX, 20.0f}}), kStep);
    EXPECT_FLOAT_EQ(s->getTurnLeftRightAngle(), -25.0f);
    const float turned = std::atan2(forward(s).x, forward(s).z) * 57.29578f;
    EXPECT_NEAR(turned, 60.0f, 1e-3f) << "a positive look turns to the right";

    // Walking: the body turns with the input, and the legs catch up with the upper body.
    QVSoldier* walker = soldier();
    walker->setTurnLeftRightAngle(-4.0f);
    walker->handlePlayerInput(nullptr, input({{pi::PIThrottle, 1.0f}, {pi::PIMouseLookX, 2.0f}}), kStep);
    EXPECT_FLOAT_EQ(walker->getTurnLeftRightAngle(), 0.0f);
    EXPECT_NEAR(std::atan2(forward(walker).x, forward(walker).z) * 57.29578f, 3.0f * 2.0f + 3.0f * 6.0f, 1e-3f);

    // Aim: up and down within the template's angles.
    QVSoldier* aimer = soldier();
    aimer->handlePlayerInput(nullptr, input({{pi::PIMouseLookY, -100.0f}}), kStep);
    EXPECT_FLOAT_EQ(aimer->getPointUpDownAngle(), 60.0f);
    aimer->handlePlayerInput(nullptr, input({{pi::PIMouseLookY, 200.0f}}), kStep);
    EXPECT_FLOAT_EQ(aimer->getPointUpDownAngle(), -50.0f);
    EXPECT_FLOAT_EQ(aimer->getPitchSway(), -30.0f) << "the sway stops at its limit";
}

TEST_F(SoldierInput, AJumpPushesUpOnceAndIsRefusedCrouchingLyingInTheAirOrUnderSoundTrigger4) {
    const struct {
        const char* what;
        bool crouch, lie, onGround, soundTrigger4;
        float up;  // the upward acceleration handed to the physics
    } cases[] = {
        {"standing on the ground", false, false, true, false, 180.0f},
        {"crouching", true, false, true, false, 0.0f},
        {"lying", false, true, true, false, 0.0f},
        {"in the air", false, false, false, false, 0.0f},
        {"under sound trigger 4", false, false, true, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QVSoldier* s = soldier();
        if (c.crouch) s->getLowerBody().reset(crouching);
        if (c.lie) s->getLowerBody().reset(lying);
        if (c.soundTrigger4) s->getLowerBody().reset(quiet);
        s->setStateBit(QVSoldier::kOnGroundBit, c.onGround);
        IPhysicsNode* node = s->getPhysicsNode();
        node->setPositionalAcceleration(Vec3(0.0f, 0.0f, 0.0f));
        const Vec3 ahead = forward(s);
        s->handlePlayerInput(nullptr, input({{pi::PIAction, 1.0f}, {pi::PIThrottle, 1.0f}}), kStep);
        const Vec3 a = node->getPositionalAcceleration();
        EXPECT_NEAR(a.y, c.up, 1e-3f);
        if (c.up != 0.0f) {
            // (0, 180, 0) - 7.5 x movement, and no ground speed in the jump's step.
            EXPECT_NEAR(a.x, -7.5f * ahead.x, 1e-4f);
            EXPECT_NEAR(a.z, -7.5f * ahead.z, 1e-4f);
            EXPECT_FLOAT_EQ(surfaceSpeed(s).x, 0.0f);
            EXPECT_FLOAT_EQ(surfaceSpeed(s).z, 0.0f);
        }
    }
}

TEST_F(SoldierInput, FallingFastHighAboveTheGroundOpensTheParachuteStates) {
    // The template resolves its state names when it makes its first soldier.
    const int lowerFall = soldier()->getSoldierTemplate()->getState(QVSoldierTemplate::LbParachuteFall);
    ASSERT_GE(lowerFall, 0);
    const struct {
        float height, speed;
        bool falls;
    } cases[] = {{12.0f, -8.5f, true}, {9.0f, -8.5f, false}, {12.0f, -7.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        QVSoldier* s = soldier(c.height);
        s->getPhysicsNode()->setPositionalSpeed(Vec3(0.0f, c.speed, 0.0f));
        s->handlePlayerInput(nullptr, input({}), kStep);
        EXPECT_EQ(s->getLowerBody().getCurrentState() == lowerFall, c.falls);
    }
}

TEST_F(SoldierInput, StrafingAtFullThrottleIsNoFasterThanStraightAhead) {
    QVSoldier* s = soldier();
    s->handlePlayerInput(nullptr, input({{pi::PIThrottle, 1.0f}, {pi::PIYaw, 1.0f}}), kStep);
    const Vec3 v = surfaceSpeed(s);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0f, 1e-5f);
    EXPECT_EQ(s->getStateBits() & 0xF, 0x1 | 0x8);
    // Sideways alone keeps its own length.
    QVSoldier* side = soldier();
    side->handlePlayerInput(nullptr, input({{pi::PIYaw, -0.5f}}), kStep);
    const Vec3 u = surfaceSpeed(side);
    EXPECT_NEAR(std::sqrt(u.x * u.x + u.z * u.z), 0.5f, 1e-5f);
    EXPECT_EQ(side->getStateBits() & 0xF, 0x4);
    // A dead soldier takes no input.
    QVSoldier* dead = soldier();
    dead->setIsDead(true);
    dead->handlePlayerInput(nullptr, input({{pi::PIThrottle, 1.0f}}), kStep);
    EXPECT_EQ(dead->getPlayerInput().mMappedSet, 0u);
}

}  // namespace soldier_input
