// What the soldier does with state that arrives over the network: the active item by slot, the
// body states with ladder climbing, and the state bits.
#include <gtest/gtest.h>

#include <string>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

struct SoldierFixture : ::testing::Test {
    SoldierFixture() {
        auto* machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Climb")->setFlag(QVSoldier::LBClimbing);
        machine->createState("Lb_Crouch")->setFlag(QVSoldier::LBItemPutAway);
        soldierTemplate = new QVSoldierTemplate();
        soldierTemplate->setInventorySize(4);
        soldier = dynamic_cast<SoldierBundle*>(soldierTemplate->createObject());
        soldier->getLowerBody().reset(0);
        soldier->init();
        itemTemplate = world.createTemplate("SimpleObject", "rifle");
        for (int slot : {1, 2}) {
            items[slot] = world.createObject(itemTemplate);
            soldier->setItem(slot, items[slot]);
        }
        world.channel.str("");
    }
    ~SoldierFixture() override {
        world.manager->deleteAllRegisteredObjects();
        soldierTemplate->release();
        vosk::anim::AnimationStateMachine::close();
    }
    simple_world::SimpleWorld world;
    QVSoldierTemplate* soldierTemplate = nullptr;
    SoldierBundle* soldier = nullptr;
    SimpleObjectTemplate* itemTemplate = nullptr;
    SimpleObject* items[3] = {};
};

TEST_F(SoldierFixture, TheActiveItemFollowsTheNetwork) {
    EXPECT_EQ(soldier->getInventorySize(), 4);
    struct Case {
        signed char slot;
        int active;
        const char* message;
        bool firstCarried, secondCarried;
    };
    const Case cases[] = {
        {1, 1, "", true, false},
        {2, 2, "", false, true},
        {3, 2, "", false, true},  // an empty slot keeps the item in hand
        {2, 2, "", false, true},  // already active
        {9, 9, "\nSTREAM_WARNING: enableItem(), wrong index??9", false, false},
        {-1, -1, "", false, false},
        {1, 1, "", true, false},
        {0, 0, "\nSTREAM_WARNING: enableItem(), wrong index??0", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.slot));
        soldier->enableItemForceNetwork(c.slot);
        EXPECT_EQ(soldier->getActiveItem(), c.active);
        EXPECT_EQ(world.takeChannel(), c.message);
        EXPECT_EQ(items[1]->getParent() == soldier, c.firstCarried);
        EXPECT_EQ(items[2]->getParent() == soldier, c.secondCarried);
    }
    // With the item put away (lower-body flag 0x2) nothing changes.
    soldier->enableItemForceNetwork(1);
    soldier->getLowerBody().setCurrentState(2);
    soldier->enableItemForceNetwork(2);
    EXPECT_EQ(soldier->getActiveItem(), 1);
    EXPECT_EQ(soldier->getItem(4), nullptr);
    EXPECT_FALSE(soldier->setItem(0, items[1]));
}

TEST_F(SoldierFixture, TheLowerBodysClimbingFlagStartsAndStopsClimbing) {
    struct Case {
        int part, state;
        bool climbing;
        int lower, upper;
    };
    const Case cases[] = {
        {0, 1, true, 1, -2}, {1, 2, true, 1, 2}, {0, 1, true, 1, 2}, {2, 0, true, 1, 2}, {0, 0, false, 0, 2},
    };
    for (const Case& c : cases) {
        soldier->networkForceAnimationState(c.part, c.state);
        EXPECT_EQ(soldier->getIsClimbing(), c.climbing);
        EXPECT_EQ(soldier->getLowerBody().getCurrentState(), c.lower);
        EXPECT_EQ(soldier->getUpperBody().getCurrentState(), c.upper);
    }
}

TEST_F(SoldierFixture, StateBitsSetParachutingAndRecoil) {
    soldier->setStateBits(0xFA31);
    EXPECT_TRUE(soldier->getIsParachuting());
    EXPECT_EQ(soldier->getRecoilCount(), 0x1A);
    EXPECT_EQ(soldier->getStateBits(), 0xFA31);  // no item in hand: all kept
    soldier->setStateBits(0);
    EXPECT_FALSE(soldier->getIsParachuting());
    EXPECT_EQ(soldier->getRecoilCount(), 0);
}

}  // namespace
