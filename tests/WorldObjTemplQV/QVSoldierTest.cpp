// What the soldier does with state that arrives over the network (the active item by slot, the
// body states with ladder climbing, the state bits), how it is built from its template, entered
// and left, and which parts its view and level of detail show.
#include <gtest/gtest.h>

#include <string>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// One soldier with a four-slot inventory, two items in slots 1 and 2, and a three-state animation
// machine. The tests drive the soldier directly and read its messages back from the world's
// channel. Each test gets a new fixture, so state changed by one does not reach the next.
struct SoldierFixture : ::testing::Test {
    SoldierFixture() {
        // States are numbered in the order they are created: Lb_Stand is 0, Lb_Climb 1 and
        // Lb_Crouch 2. The tests below use these bare numbers, so a state inserted here would
        // shift their meaning.
        auto* machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Climb")->setFlag(SoldierFace::LBClimbing);
        machine->createState("Lb_Crouch")->setFlag(SoldierFace::LBItemPutAway);
        soldierTemplate = new QVSoldierTemplate();
        soldierTemplate->setInventorySize(4);
        soldier = dynamic_cast<QVSoldier*>(soldierTemplate->createObject());
        // State 0 carries neither the climbing nor the put-away flag, so a test starts with a
        // soldier who stands and may change items.
        soldier->getLowerBody().reset(0);
        soldier->init();
        itemTemplate = world.createTemplate("SimpleObject", "rifle");
        // Slots 0 and 3 of the four stay empty. Slot 3 serves as the valid but empty slot in the
        // item test.
        for (int slot : {1, 2}) {
            items[slot] = world.createObject(itemTemplate);
            soldier->setItem(slot, items[slot]);
        }
        // Drops whatever the setup wrote, so that a test comparing the whole channel text sees its
        // own messages alone.
        world.channel.str("");
    }
    ~SoldierFixture() override {
        // The objects go first, while their template and the animation machine still exist. The
        // template reference is released next and the machine is closed last.
        world.manager->deleteAllRegisteredObjects();
        soldierTemplate->release();
        vosk::anim::AnimationStateMachine::close();
    }
    simple_world::SimpleWorld world;
    QVSoldierTemplate* soldierTemplate = nullptr;
    QVSoldier* soldier = nullptr;
    SimpleObjectTemplate* itemTemplate = nullptr;
    // Indexed by slot number, which is why there are three entries for two items; entry 0 stays
    // null.
    SimpleObject* items[3] = {};
};

// The rows run in order on one soldier, so a row's result depends on the one before: slot 3 leaves
// 2 active because the second row made it so. An index outside the inventory, such as 9, still
// becomes the active number, but with a warning and no item in hand. Slot 0 behaves the same way,
// while -1 empties the hand silently.
TEST_F(SoldierFixture, TheActiveItemFollowsTheNetwork) {
    EXPECT_EQ(soldier->getInventorySize(), 4);
    struct Case {
        // Signed, so that -1 can be passed as a slot.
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
        // The cast makes the trace print a number; a signed char would be printed as a character.
        SCOPED_TRACE(int(c.slot));
        soldier->enableItemForceNetwork(c.slot);
        EXPECT_EQ(soldier->getActiveItem(), c.active);
        // Taking the text also empties the channel, so a warning from one row cannot show up in
        // the next.
        EXPECT_EQ(world.takeChannel(), c.message);
        // The item in hand is the one attached to the soldier as a child. Changing from slot 1 to
        // slot 2 must therefore detach the first item as well as attach the second.
        EXPECT_EQ(items[1]->getParent() == soldier, c.firstCarried);
        EXPECT_EQ(items[2]->getParent() == soldier, c.secondCarried);
    }
    // With the item put away (lower-body flag 0x2) nothing changes.
    soldier->enableItemForceNetwork(1);
    // State 2 is Lb_Crouch, which carries the put-away flag. The request for slot 2 that follows
    // must leave slot 1 active, although slot 2 holds an item.
    soldier->getLowerBody().setCurrentState(2);
    soldier->enableItemForceNetwork(2);
    EXPECT_EQ(soldier->getActiveItem(), 1);
    // Index 4 is one past the last of the four slots and answers null.
    EXPECT_EQ(soldier->getItem(4), nullptr);
    // Slot 0 lies within the size but takes no item, which agrees with the warning that enabling
    // it gives above.
    EXPECT_FALSE(soldier->setItem(0, items[1]));
}

// Part 0 is the lower body and part 1 the upper; part 2 is neither and changes nothing. The rows
// build on each other: the upper body enters state 2 in the second row and keeps it when the
// climbing state arrives again. When the lower body then gets state 0, which has no climbing flag,
// climbing stops and the upper body falls from 2 back to 0 although the message named the lower
// body alone.
TEST_F(SoldierFixture, TheLowerBodysClimbingFlagStartsAndStopsClimbing) {
    struct Case {
        int part, state;
        bool climbing;
        int lower, upper;
    };
    const Case cases[] = {
        // Letting go of the ladder puts both bodies into the template's default states.
        {0, 1, true, 1, 0}, {1, 2, true, 1, 2}, {0, 1, true, 1, 2}, {2, 0, true, 1, 2}, {0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        soldier->networkForceAnimationState(c.part, c.state);
        EXPECT_EQ(soldier->getIsClimbing(), c.climbing);
        EXPECT_EQ(soldier->getLowerBody().getCurrentState(), c.lower);
        EXPECT_EQ(soldier->getUpperBody().getCurrentState(), c.upper);
    }
}

TEST_F(SoldierFixture, StateBitsSetParachutingAndRecoil) {
    // The expected recoil count is found in bits 8 to 12: the upper byte is 0xFA, and 0xFA & 0x1F
    // is 0x1A, or 26.
    soldier->setStateBits(0xFA31);
    EXPECT_TRUE(soldier->getIsParachuting());
    EXPECT_EQ(soldier->getRecoilCount(), 0x1A);
    EXPECT_EQ(soldier->getStateBits(), 0xFA31);  // no item in hand: all kept
    // A zero word has to clear what the previous one set, so the bits replace the old state and
    // are not merged into it.
    soldier->setStateBits(0);
    EXPECT_FALSE(soldier->getIsParachuting());
    EXPECT_EQ(soldier->getRecoilCount(), 0);
}

// ---- The soldier object: construction, entering and leaving, the view, the level of detail ----

// A player of the kind the case needs: a local human, a remote human or a bot.
class SoldierPlayer final : public Player {
public:
    SoldierPlayer(bool remote, bool bot) : remote(remote), bot(bot) {}
    // Records what the soldier passes while being entered, so the test can check both the object
    // and the input number.
    bool setVehicle(IObject* object, int inputId) override {
        vehicle = object;
        input = inputId;
        return true;
    }
    IObject* getVehicle() override { return vehicle; }
    bool getIsRemote() override { return remote; }
    bool getIsAIPlayer() override { return bot; }
    IObject* vehicle = nullptr;
    // Starts at a value the test does not expect, so the 0 seen after entering can only come from
    // setVehicle.
    int input = -99;
    bool remote, bot;
};

// The factor runs linearly from 0.7 to 1.0 as 0.7 + 0.3 * (random & 31) / 31. For 1 that is 0.7 +
// 0.3 / 31 = 0.7096774. Higher bits are dropped, so 32 gives the same as 0 and 63 the same as 31.
TEST(SoldierSpeed, BotsGetAFactorFromTheLowFiveBitsOfARandomNumber) {
    const std::pair<int, float> cases[] = {{0, 0.7f}, {1, 0.7096774f}, {31, 1.0f}, {32, 0.7f}, {63, 1.0f}};
    for (const auto& [random, factor] : cases) EXPECT_NEAR(QVSoldier::botSpeedFactor(random), factor, 1e-6f) << random;
}

// The same soldier serves all three players in turn. The player lives on the stack of one loop
// pass, so the soldier must be left before the pass ends; otherwise it would keep a pointer to a
// destroyed player.
TEST_F(SoldierFixture, EnteringSetsTheSpeedAndTheViewByThePlayersKind) {
    struct Case {
        const char* who;
        bool remote, bot;
        bool firstPerson;
    };
    const Case cases[] = {
        {"local human", false, false, true},
        {"remote human", true, false, false},
        {"bot", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        SoldierPlayer player(c.remote, c.bot);
        // These two numbers differ from the 0 and -1 expected after entering, which shows that
        // enter resets them.
        soldier->setPcoId(5);
        soldier->setObjectSpawnerId(3);
        soldier->enter(&player);
        // The cast gives the address of the soldier's IObject part, the type in which the player
        // stored it.
        EXPECT_EQ(player.vehicle, static_cast<IObject*>(soldier));
        EXPECT_EQ(player.input, 0);
        EXPECT_TRUE(soldier->isOccupied());
        EXPECT_EQ(soldier->getOccupingPlayer(), &player);
        EXPECT_EQ(soldier->isFirstPerson(), c.firstPerson);
        EXPECT_NE(soldier->isThirdPerson(), c.firstPerson);
        const float speed = soldier->getSpeedFactor();
        // A bot's factor comes from a random number, so the range is all that can be checked.
        // Humans, local or remote, get exactly 1.
        if (c.bot) {
            EXPECT_GE(speed, 0.7f);
            EXPECT_LE(speed, 1.0f);
        } else {
            EXPECT_EQ(speed, 1.0f);
        }
        EXPECT_EQ(soldier->getPcoId(), 0);
        EXPECT_EQ(soldier->getObjectSpawnerId(), -1);
        // Leaving the player keeps the soldier occupied; exit empties it. Both end in third person.
        soldier->exitPlayer();
        EXPECT_TRUE(soldier->isOccupied());
        EXPECT_EQ(soldier->getOccupingPlayer(), nullptr);
        EXPECT_FALSE(soldier->isFirstPerson());
        // Entered again because exitPlayer has already taken the player away, and exit has to be
        // checked on a soldier that has one.
        soldier->enter(&player);
        soldier->exit();
        EXPECT_FALSE(soldier->isOccupied());
        EXPECT_TRUE(soldier->isThirdPerson());
        soldier->exit();  // nobody in it: nothing
        EXPECT_FALSE(soldier->isOccupied());
    }
    // Nobody in it: first person is refused and nothing changes.
    const uint32_t flags = soldier->getFlags();
    // A state other than 0, so that a refused view change which still reset the lower body would
    // be noticed.
    soldier->getLowerBody().setCurrentState(1);
    soldier->setFirstPerson(true);
    EXPECT_FALSE(soldier->isFirstPerson());
    EXPECT_EQ(soldier->getFlags(), flags);
    EXPECT_EQ(soldier->getLowerBody().getCurrentState(), 1);
    EXPECT_EQ(world.takeChannel(), "");
}

// The expected pointers are cast to the interface asked for, because the base parts of one object
// can have different addresses.
TEST_F(SoldierFixture, ThePlayerControlPartIsTheSoldierAlone) {
    EXPECT_EQ(soldier->queryInterface(IID_IPlayerControlObject), static_cast<IPlayerControlObject*>(soldier));
    EXPECT_EQ(soldier->queryInterface(IID_IItemContainerObject), static_cast<IItemContainerObject*>(soldier));
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(soldier->getPcos().size(), 1u);
    EXPECT_EQ(soldier->getPcos().at(0), static_cast<IPlayerControlObject*>(soldier));
    EXPECT_EQ(soldier->getKitId(), -1);
    EXPECT_EQ(soldier->getActiveCamera(), nullptr);
    EXPECT_EQ(soldier->getItemContainerType(), -1);
}

// A soldier template with two parts of their own level of detail: the first for views beyond 0.5
// (-0.5), the second for views up to 0.3.
struct SoldierLodFixture : ::testing::Test {
    // A soldier with two child parts and a separate object set as the camera. setLodValue applies
    // to the child added last, so the order of these calls decides which part gets which limit.
    SoldierLodFixture() {
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "farPart");
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "nearPart");
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "eye");
        soldierTemplate = new QVSoldierTemplate();
        // With 100 as the reference distance, the level of detail is the camera distance divided
        // by 100.
        soldierTemplate->setLodDistance(100.0f);
        soldierTemplate->addTemplate("farPart");
        soldierTemplate->setLodValue(-0.5f);
        soldierTemplate->addTemplate("nearPart");
        soldierTemplate->setLodValue(0.3f);
        soldier = dynamic_cast<QVSoldier*>(soldierTemplate->createObject());
        soldier->init();
        camera = world.createObject(world.createTemplate<SimpleObjectTemplate>("SimpleObject", "viewer"));
        // The level of detail is measured from the manager's camera, so moving this object is
        // enough to change it.
        world.manager->setCamera(camera);
        world.channel.str("");
    }
    ~SoldierLodFixture() override {
        // The camera is taken out before the objects are deleted, so the manager does not keep a
        // pointer to a deleted one.
        world.manager->setCamera(nullptr);
        world.manager->deleteAllRegisteredObjects();
        soldierTemplate->release();
    }
    // Walks the child list, which follows the order of addTemplate: 0 is farPart and 1 is
    // nearPart. The index must be below the number of children, as a missing sibling is not
    // checked for.
    IObject* part(int index) const {
        IObject* child = static_cast<IObject*>(soldier->getChild()->queryInterface(IID_IObject));
        for (int i = 0; i < index; ++i)
            child = static_cast<IObject*>(child->getNextSibling()->queryInterface(IID_IObject));
        return child;
    }
    simple_world::SimpleWorld world;
    QVSoldierTemplate* soldierTemplate = nullptr;
    QVSoldier* soldier = nullptr;
    IObject* camera = nullptr;
};

// At distance 40 the level is 0.4, above the near part's 0.3 and below the far part's 0.5, so
// neither is shown. At 250 the quotient of 2.5 is held at 1.
TEST_F(SoldierLodFixture, TheLevelOfDetailChoosesTheParts) {
    struct Case {
        float distance;
        float lod;
        bool farShown, nearShown;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false, true},  {20.0f, 0.2f, false, true},  {40.0f, 0.4f, false, false},
        {60.0f, 0.6f, true, false}, {100.0f, 1.0f, true, false}, {250.0f, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        camera->setAbsolutePosition(Pos3(0.0f, c.distance, 0.0f));
        EXPECT_NEAR(soldier->getLevelOfDetail(), c.lod, 1e-6f);
        // The parts' flags change in this call, so it has to come after the camera is moved and
        // before the flags are read.
        soldier->updateVisibleSets();
        EXPECT_NEAR(soldier->getLodValue(), c.lod, 1e-6f);
        // A part is hidden by setting its disabled flag, so a clear flag means shown.
        EXPECT_EQ((part(0)->getFlags() & OFIsDisabled) == 0, c.farShown);
        EXPECT_EQ((part(1)->getFlags() & OFIsDisabled) == 0, c.nearShown);
    }
}

// The sample game's skeleton on a template with a parachute and a head part.
struct SoldierSkeletonFixture : ::testing::Test {
    // The file module and the skeleton memory must be ready before createSkeleton reads the file.
    // Parachute is added first and so becomes the first child, on which the test below relies.
    SoldierSkeletonFixture() {
        korrin_test::registerFileModule();
        vosk::anim::Skeleton::initMemory();
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "Parachute");
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "helmet");
        world.createTemplate<SimpleObjectTemplate>("SimpleObject", "ExpPackProjectile");
        soldierTemplate = new QVSoldierTemplate();
        soldierTemplate->createSkeleton(korrin_test::sourceDir() + "/sample/Animations/Soldier.ske");
        soldierTemplate->addTemplate("Parachute");
        soldierTemplate->addTemplate("helmet");
        // Binds the child added last, the helmet. The underscore stands for a blank, so this names
        // the same bone as "Bip01 Head".
        soldierTemplate->bindToSkeletonPart("Bip01_Head", 0);
        soldierTemplate->bindToSkeletonPart("Bip01 Neck", 2);  // the first binding of a part wins
        // Keeps the messages of loading and binding for the test to check, and empties the channel
        // for those of init.
        loaded = world.takeChannel();
    }
    ~SoldierSkeletonFixture() override {
        // Soldiers and template both hold skeletons, so they go before the skeleton memory is
        // closed.
        world.manager->deleteAllRegisteredObjects();
        soldierTemplate->release();
        vosk::anim::Skeleton::closeMemory();
    }
    simple_world::SimpleWorld world;
    korrin_test::DiskFiles disk;
    QVSoldierTemplate* soldierTemplate = nullptr;
    std::string loaded;
};

TEST_F(SoldierSkeletonFixture, ASoldierTakesTwoSkeletonsItsBoundPartsAndItsParachute) {
    ASSERT_NE(soldierTemplate->getSkeleton(), nullptr) << loaded;
    EXPECT_EQ(loaded, "");
    auto* soldier = dynamic_cast<QVSoldier*>(soldierTemplate->createObject());
    ASSERT_NE(soldier, nullptr);
    soldier->init();
    EXPECT_EQ(world.takeChannel(), "");
    // The two skeletons are copies with the template's bone count. Being separate from the
    // template's and from each other, they can be posed without affecting another soldier.
    for (vosk::anim::Skeleton* copy : {soldier->getSkeleton(), soldier->getCollisionSkeleton()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, soldierTemplate->getSkeleton());
        EXPECT_EQ(copy->getBoneCount(), soldierTemplate->getSkeleton()->getBoneCount());
    }
    EXPECT_NE(soldier->getSkeleton(), soldier->getCollisionSkeleton());
    EXPECT_EQ(soldierTemplate->getBone(QVSoldierTemplate::SpineBone), 2);
    EXPECT_EQ(soldierTemplate->getBone(QVSoldierTemplate::HeadBone), 7);
    EXPECT_EQ(soldierTemplate->getBone(QVSoldierTemplate::RightHandBone), 15);
    IObject* parachute = static_cast<IObject*>(soldier->getChild()->queryInterface(IID_IObject));
    EXPECT_EQ(static_cast<IObject*>(soldier->getParachutePart()), parachute);
    // The parachute part exists from the start but is disabled.
    EXPECT_NE(parachute->getFlags() & OFIsDisabled, 0u);
    // The helmet was bound twice, yet one bound part results. Index 7 and count 0 below are those
    // of the head binding, so the neck binding with count 2 was passed over.
    ASSERT_EQ(soldier->getBoundParts().size(), 1u);
    EXPECT_EQ(static_cast<IObject*>(soldier->getBoundParts()[0].part),
              static_cast<IObject*>(parachute->getNextSibling()->queryInterface(IID_IObject)));
    EXPECT_EQ(soldier->getBoundParts()[0].boneIndex, 7);
    EXPECT_EQ(soldier->getBoundParts()[0].boneCount, 0);
    // The special template found, init is done for good.
    EXPECT_NE(soldierTemplate->getSpecialTemplateId(QVSoldierTemplate::ExpPackProjectile), -1);
}

// Removes both things init looks for. The same full set of errors for the second soldier shows
// that the template's lookup is repeated as long as the special template is missing.
TEST_F(SoldierSkeletonFixture, WithoutTheSpecialTemplatesInitRunsForEverySoldier) {
    // A failed load also drops the skeleton the fixture had loaded, which is what leads to the "no
    // skeleton set" error.
    soldierTemplate->createSkeleton("no/such.ske");
    world.channel.str("");
    objectTemplateManager->deleteTemplate("ExpPackProjectile");
    const std::string each =
        "\nSTREAM_ERROR: no skeleton set\n\nSTREAM_ERROR: Bip01 Spine1 not found"
        "\nSTREAM_ERROR: Bip01 Head not found\nSTREAM_ERROR: Bip01 R Hand not found";
    for (int i = 0; i < 2; ++i) {
        soldierTemplate->createObject()->init();
        EXPECT_EQ(world.takeChannel(), each);
    }
    // -1 marks a bone that was not found.
    EXPECT_EQ(soldierTemplate->getBone(QVSoldierTemplate::HeadBone), -1);
}

}  // namespace
