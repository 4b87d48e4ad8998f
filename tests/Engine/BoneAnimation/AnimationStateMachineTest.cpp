// The active animation state machine's numbered states and the instances that name them by number:
// lookups without regard to case, numbers that never change, and what an instance answers for a
// state the active machine does not have.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Core/Debug.h"

using vosk::anim::AnimationStateMachine;
using vosk::anim::AnimationStateMachineInstance;

namespace {

struct Machine : ::testing::Test {
    Machine() {
        vosk::zarn::setChannelStream(&channel);
        machine = AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Climb")->setFlag(0x10);
        machine->getActiveState()->setFlag(0x4);
        machine->getActiveState()->setSpeed(0.5f, 2.0f, 3.0f);
        machine->createState("lb_stand");  // the same name again keeps its first number
    }
    ~Machine() override {
        AnimationStateMachine::close();
        vosk::zarn::setChannelStream(nullptr);
    }
    std::ostringstream channel;
    AnimationStateMachine* machine = nullptr;
};

TEST_F(Machine, StatesAreFoundByNameWithoutRegardToCase) {
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine(), machine);
    EXPECT_EQ(machine->getNumStates(), 3);
    struct Case {
        const char* name;
        int number;
    };
    for (const Case& c : {Case{"Lb_Stand", 0}, Case{"LB_CLIMB", 1}, Case{"lb_stand", 0}, Case{"Lb_Swim", -1}})
        EXPECT_EQ(machine->findState(c.name, false), c.number) << c.name;
    EXPECT_EQ(channel.str(), "\nSTREAM_ERROR: createState. State already exists:lb_stand");
    channel.str("");
    machine->findState("Lb_Swim", true);  // a miss is reported in debug mode only
    EXPECT_EQ(channel.str(), "");
    machine->setDebugMode(true);
    machine->findState("Lb_Swim", true);
    EXPECT_EQ(channel.str(), "\nSTREAM_WARNING: findState fails. couldn't find state: \"Lb_Swim\"");
    EXPECT_EQ(machine->getState(2)->getName(), "lb_stand");
    EXPECT_EQ(machine->getState(3), nullptr);
    EXPECT_EQ(machine->getState(-1), nullptr);
    EXPECT_EQ(machine->getState(1)->getFlags(), 0x14);
}

TEST_F(Machine, AnInstanceAnswersForTheStatesOfTheActiveMachineOnly) {
    AnimationStateMachineInstance instance;
    EXPECT_EQ(instance.getCurrentState(), -2);
    float a = -9, b = -9, c = -9;
    EXPECT_EQ(instance.getCurrentState(a, b, c), -1);
    EXPECT_EQ(a, -9.0f);
    EXPECT_EQ(instance.getCurrentStateFlags(), 0);
    instance.reset(0);
    EXPECT_EQ(instance.getFallbackState(), 0);
    EXPECT_FALSE(instance.setCurrentState(0));
    EXPECT_TRUE(instance.setCurrentState(1));
    EXPECT_EQ(instance.getCurrentState(a, b, c), 1);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(c, 3.0f);
    EXPECT_EQ(instance.getCurrentStateFlags(), 0x14);
    // Any number is taken; one the machine lacks has no speeds and no flags.
    EXPECT_TRUE(instance.setCurrentState(7));
    EXPECT_EQ(instance.getCurrentState(), 7);
    EXPECT_EQ(instance.getCurrentState(a, b, c), -1);
    EXPECT_EQ(instance.getCurrentStateFlags(), 0);
    // A new machine replaces the old: the instance's numbers now name its states.
    instance.setCurrentState(1);
    AnimationStateMachine::init()->createState("Other");
    EXPECT_EQ(instance.getCurrentStateFlags(), 0);
    AnimationStateMachine::close();
    EXPECT_EQ(instance.getCurrentState(a, b, c), -1);
}

TEST_F(Machine, InDebugModeAChangeOfStateIsReported) {
    AnimationStateMachineInstance instance;
    machine->setDebugMode(true);
    instance.setCurrentState(1);
    EXPECT_NE(channel.str().find("\nSTREAM_WARNING: setCurrentState:0x"), std::string::npos);
    EXPECT_NE(channel.str().find(" Lb_Climb speed:0.5/2/3"), std::string::npos);
}

}  // namespace
