// The soldier as a carrier and as the user of what it carries: item slots and their refusals, the
// switch of the item in hand with its raise state, kits taken up and dropped with their items,
// flag and kit parts, the template messages (item keys, fire, the parachute, the vehicle just
// left) and what the med and repair packs heal, repair and disarm.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameModuleSetUp.h"
#include "PoolServer.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "QVMaterialSystem/IArmor.h"
#include "support/TestPaths.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;

namespace {

// The game as the soldier sees it: a server with a kit list and a team for each player.
class CarrierHost final : public GameObjectHost {
public:
    // The answers below are fixed, so what a test sees depends on the soldier and not on a running
    // game.
    bool isServer() override { return true; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    // The player passed in is ignored: each asker is on the same team, 1 by default, so team 1 is
    // the "own team" of the vehicle cases.
    int getTeam(IPlayer*) override { return team; }
    bool getIsAlive(IPlayer*) override { return true; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    // Hands out the address of the member map, so the pointer is good for as long as this host
    // lives.
    const std::map<int32_t, std::string>* getKits() override { return &kits; }
    // Two entries match "MedicKit" when case is ignored. The map is ordered by key, so 4 is met
    // before 6, and the kit test expects 4.
    std::map<int32_t, std::string> kits{{0, "assaultkit"}, {4, "MEDICKIT"}, {6, "MedicKit"}};
    int team = 1;
};

// Ground that rises along x: height x / 2 and its normal.
class Slope final : public standin::Terrain {
public:
    float getHeightAndNormal(float x, float, Vec3& normal) const override {
        // The unit normal of a rise of 1 in 2: (-0.5, 1, 0) divided by its length, the square root
        // of 1.25, gives -0.4472136 and 0.8944272.
        normal = Vec3(-0.4472136f, 0.8944272f, 0.0f);
        return x * 0.5f;
    }
};

// The default user of the soldiers. It counts as an AI player, and the firing test expects its
// soldier to be in third person.
class Bot : public Player {
public:
    bool setVehicle(IObject*, int) override { return true; }
    bool getIsAIPlayer() override { return true; }
};

// The player at this machine: his soldier is seen in first person.
class LocalHuman final : public Bot {
public:
    // Takes back the AI answer of Bot. Together with not being remote, this is what the firing
    // test relies on for first person.
    bool getIsAIPlayer() override { return false; }
    bool getIsRemote() override { return false; }
};

// Builds a small world anew for each test: pack, item and kit templates, one soldier template and
// a soldier already entered by a player. Tests may therefore change templates and objects freely,
// but names registered outside the world, such as bone names, can outlast a test.
struct Carrier : ::testing::Test {
    Carrier() {
        korrin_test::registerFileModule();
        // The skeleton memory and the state machine come first, because the states, the skeleton
        // file and the spawned soldier below all use them. The destructor closes them again.
        vosk::anim::Skeleton::initMemory();
        auto* machine = vosk::anim::AnimationStateMachine::init();
        // Raise states are looked up by pose and item name. Only the rifle has one for standing,
        // crouching and lying; the pistol has just the standing one, and the switching test
        // depends on that gap.
        for (const char* name :
             {"Lb_Stand", "Ub_Aim", "Ub_StandRaiseWeaponrifle", "Ub_CrouchRaiseWeaponrifle", "Ub_LieRaiseWeaponrifle",
              "Ub_StandRaiseWeaponpistol", "Lb_ParachuteFall", "Lb_ParachuteOpen", "Ub_ParachuteOpen",
              "Lb_ParachuteHitGround", "Ub_ParachuteHitGround", "WeaponOutOfAmmocarbine"})
            machine->createState(name);
        machine->createState("Lb_Crouch")->setFlag(0x20);
        machine->createState("Lb_Lie")->setFlag(0x40);
        // Stands for a movement during which the item is put away; the switching test expects a
        // change of item to be refused in it.
        machine->createState("Lb_Busy")->setFlag(SoldierFace::LBItemPutAway);
        // The grid spans -512 to 512 on both axes and must exist before the first spawn, which
        // enters the soldier in it.
        w.world.manager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        // The soldier reaches the host through this global pointer, so it is set before anything
        // is spawned and taken out again in the destructor, before the member dies.
        GameObjectHost::install(&host);

        // The pack templates the soldier template looks up by name.
        for (const char* name : {"ExpPackProjectile", "LandmineProjectile"})
            w.world.createTemplate<ProjectileTemplate>("Projectile", name);
        for (const char* name : {"MedPack", "RepairPack", "Detonator"}) pack(name, "FireArms");
        // One magazine, so that the landmine test has a front entry in the ammo list to count
        // rounds in.
        pack("ExpPack", "HandFireArms")->setNumOfMag(1);
        // The lookup by name returns a const template, hence the cast before the setting can be
        // changed.
        for (const char* name : {"ExpPackProjectile", "LandmineProjectile"})
            static_cast<ProjectileTemplate*>(const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name)))
                ->setHasCollisionPhysics(true);
        // The index is the slot an item takes when none is named: the pistol goes to slot 2, the
        // rifle to slot 3.
        pistol = item("pistol", 2);
        rifle = item("rifle", 3);
        // The underscore stands for a space: the kit test finds the helmet on the bone "Bip01
        // Head".
        w.world.createTemplate<KitPartTemplate>("KitPart", "helmet")->setBoneName("Bip01_Head");
        auto* medic = w.world.createTemplate<KitTemplate>("Kit", "MedicKit");
        // Parts are added by name, so the templates of the pistol, rifle and helmet are created
        // first.
        for (const char* part : {"pistol", "rifle", "helmet"}) medic->addTemplate(part);
        medic->setKitType(vosk::qv::KTMedic);

        w.world.createTemplate("SimpleObject", "Parachute");
        soldierTemplate = w.world.createTemplate<QVSoldierTemplate>("QVSoldier", "trooper");
        soldierTemplate->addTemplate("Parachute");
        // The two drags differ so that the parachute test can tell which is in force: 0.5 when
        // closed, 3.0 when open.
        soldierTemplate->setDrag(0.5f);
        soldierTemplate->setParachuteDrag(3.0f);
        soldierTemplate->createSkeleton(korrin_test::sourceDir() + "/sample/Animations/Soldier.ske");
        soldierTemplate->setHasArmor(true);
        soldierTemplate->setMaxHitPoints(100.0f);
        soldierTemplate->setHitPoints(100.0f);
        soldierTemplate->setHasCollisionPhysics(true);
        soldierTemplate->setHasMobilePhysics(true);
        soldier = spawn(Pos3(0, 10, 0));  // the grid takes nothing at a height of 0
        // Throws away what the set-up wrote to the log, so that the first message check of a test
        // sees only that test's output.
        channel();
    }
    // The order matters: the objects go first, while the host, the state machine and the skeletons
    // they refer to are still there.
    ~Carrier() override {
        w.world.manager->deleteAllRegisteredObjects();
        GameObjectHost::install(nullptr);
        vosk::anim::AnimationStateMachine::close();
        vosk::anim::Skeleton::closeMemory();
    }
    // Returns the log text gathered since the last call and empties it, so each check covers only
    // the steps between two calls.
    std::string channel() { return w.world.takeChannel(); }
    FireArmsTemplate* pack(const char* name, const char* kind) {
        auto* t = w.world.createTemplate<FireArmsTemplate>(kind, name);
        // No reload time, so a test can use a pack several times in a row without letting the
        // world's time run.
        t->setReloadTime(0.0f);
        return t;
    }
    ItemTemplate* item(const std::string& name, int index) {
        auto* t = w.world.createTemplate<ItemTemplate>("Item", name);
        t->setItemIndex(index);
        return t;
    }
    template <class T = Item>
    T* make(const IObjectTemplate* t) {
        return w.make<T>(t);
    }
    // Makes a soldier ready for use. Without a player given, the fixture's bot enters it. The
    // position is set before the soldier goes into the grid, so that searches around a point find
    // it where it stands.
    QVSoldier* spawn(const Pos3& at, IPlayer* by = nullptr) {
        auto* s = w.make<QVSoldier>(soldierTemplate);
        s->getLowerBody().reset(0);
        s->setAbsolutePosition(at);
        s->enter(by != nullptr ? by : &player);
        placeInGrid(s);
        return s;
    }
    // Placed in the world as the game places what it spawns.
    void placeInGrid(IObject* o) {
        // The packs look for their targets through the grid, so an object that skips these steps
        // would not be found. The final update makes the grid take in the new object at once.
        w.world.manager->addObjectToGrid(o);
        o->updateFlags(OFIsInGrid | OFIsVisible, 0);
        w.world.manager->updateObjectsInGrid();
    }
    static IArmor* armour(IObject* o) { return armorOf(o); }
    static std::string stateName(int state) {
        const auto* s = vosk::anim::AnimationStateMachine::getActiveAnimationStateMachine()->getState(state);
        // An unknown state gives "-", so a comparison fails with a readable text instead of
        // following a null pointer.
        return s != nullptr ? s->getName() : std::string("-");
    }
    static int state(const char* name) {
        return vosk::anim::AnimationStateMachine::getActiveAnimationStateMachine()->findState(name, false);
    }
    // A damaged vehicle of the team at x with a part `size` away from its middle.
    PlayerControlObject* vehicle(const std::string& name, int team, float x, float size) {
        // Needs a new name on each call, since it registers two templates: the vehicle and its
        // part, called name plus "part". The vehicle starts at 50 of 100 hit points, so a repair
        // shows. The part, set off by `size` along x, makes the whole larger without moving its
        // middle.
        auto* t = w.world.createTemplate<PlayerControlObjectTemplate>("PlayerControlObject", name);
        t->setHasArmor(true);
        t->setMaxHitPoints(100.0f);
        t->setHitPoints(50.0f);
        t->setHasCollisionPhysics(true);
        auto* v = w.make<PlayerControlObject>(t);
        v->setTeam(team);
        auto* part = w.make(w.world.createTemplate("SimpleObject", name + "part"));
        v->addChild(part);
        part->setRelativePosition(Vec3(size, 0, 0));
        v->setAbsolutePosition(Pos3(x, 10, 0));
        placeInGrid(v);
        return v;
    }

    // Members are built in this order and destroyed in reverse, so the world comes first and
    // outlives the host and the player.
    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    korrin_test::DiskFiles disk;
    CarrierHost host;
    Bot player;
    QVSoldierTemplate* soldierTemplate = nullptr;
    ItemTemplate* pistol = nullptr;
    ItemTemplate* rifle = nullptr;
    QVSoldier* soldier = nullptr;
};

// ---- Slots --------------------------------------------------------------------------------------

TEST_F(Carrier, SlotsTakeItemsByTheirOwnIndexAndReportWhatTheyRefuse) {
    Item* gun = make(rifle);
    auto* crate = w.make(w.world.createTemplate("SimpleObject", "crate"));
    // The highest slot is 11, so an item with index 12 is just past the end.
    auto* big = make(item("big", 12));
    struct Case {
        const char* what;
        IPlayerObject* object;
        int slot;
        bool ok;
        const char* message;
    };
    // The first row leaves the rifle in slot 3, and the checks after the loop build on it. A
    // refused object is reported by name, while a null one is refused silently.
    const Case cases[] = {
        {"slot 0 is the item's own", gun, 0, true, ""},
        {"an item index of 12 with 12 slots", big, 12, false, "\nSTREAM_ERROR: addItem(), wrong index:12 item:big"},
        {"not an item", crate, 4, false, "\nSTREAM_ERROR: addItem(), not an item: crate"},
        {"nothing", nullptr, 4, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(soldier->addItem(c.object, c.slot), c.ok);
        EXPECT_EQ(channel(), c.message);
    }
    // Slot 0 was asked for, but the rifle's own index decided: it lies in slot 3.
    EXPECT_EQ(soldier->getItem(3), gun);
    EXPECT_EQ(soldier->getItemId(3), static_cast<int>(gun->getId()));
    // Lying in a slot is not being in hand, so the item stays disabled. Its owner is already the
    // player, not the soldier.
    EXPECT_FALSE(gun->isEnabled());
    EXPECT_EQ(gun->getOwnerId(), player.getId());
    EXPECT_FALSE(soldier->isAddItemOk(make(rifle), -1));  // slot 3 is taken
    // A slot named outright counts instead of the item's index: slot 5 is free although slot 3 is
    // taken.
    EXPECT_TRUE(soldier->isAddItemOk(make(rifle), 5));
    // Slot 0 again falls back to the item's own index, here 12, which is refused and reported.
    EXPECT_FALSE(soldier->isAddItemOk(big, 0));
    EXPECT_EQ(channel(), "\nSTREAM_ERROR: isAddItemOk(), wrong index:12 item:big");
    // A slot out of range and an empty one both give null without a message; the log check below
    // would show one.
    EXPECT_EQ(soldier->getItem(20), nullptr);
    EXPECT_EQ(soldier->getItem(0), nullptr);

    // Out of its slot, the item stays in the weapons list.
    EXPECT_EQ(soldier->removeItem(3), gun);
    EXPECT_EQ(soldier->getItemId(3), -1);
    ASSERT_EQ(soldier->getNWeapons(), 1);
    EXPECT_EQ(soldier->getWeapon(0), gun);
    // Removing from an empty slot is silent, while slot 12 is out of range and is reported.
    EXPECT_EQ(soldier->removeItem(3), nullptr);
    EXPECT_EQ(soldier->removeItem(12), nullptr);
    EXPECT_EQ(soldier->getWeapon(1), nullptr);
    EXPECT_EQ(soldier->getWeaponFromId(99999), nullptr);
    EXPECT_EQ(channel(),
              "\nSTREAM_ERROR: removeItem() wrong index:12\nSTREAM_ERROR: getWeapon out of range, 1 size:1"
              "\nSTREAM_ERROR: getWeaponFromId not found:99999");
}

// ---- The item in hand ---------------------------------------------------------------------------

TEST_F(Carrier, TheItemInHandSwitchesWithTheRaiseStateOfThePose) {
    Item* gun = make(rifle);
    Item* side = make(pistol);
    // A slot of -1 also means the item's own index.
    soldier->addItem(gun, -1);
    soldier->addItem(side, -1);
    struct Case {
        const char* what;
        const char* lower;
        signed char slot;
        bool network;
        int active;
        const char* upper;  // null: unchanged
        const char* message;
    };
    // The rows build on each other: the active slot left by one is the start of the next, so their
    // order counts. It runs 3, 3, 2, 3, then stays at 3 through the refusals, until the network
    // call sets 20.
    const Case cases[] = {
        {"standing takes the rifle", "Lb_Stand", 3, false, 3, "Ub_StandRaiseWeaponrifle", ""},
        {"the active slot again", "Lb_Stand", 3, false, 3, nullptr, ""},
        // No crouching raise state for the pistol: the upper body stays.
        {"crouching takes the pistol", "Lb_Crouch", 2, false, 2, nullptr, ""},
        {"lying takes the rifle", "Lb_Lie", 3, false, 3, "Ub_LieRaiseWeaponrifle", ""},
        {"crouching back to nothing new: an empty slot", "Lb_Crouch", 5, false, 3, nullptr, ""},
        {"the item put away", "Lb_Busy", 2, false, 3, nullptr, ""},
        {"a wrong slot", "Lb_Stand", 20, false, 3, nullptr, "\nSTREAM_ERROR: enableItem(), wrong index:20"},
        {"an empty slot over the network raises the rifle again", "Lb_Crouch", 5, true, 3, "Ub_CrouchRaiseWeaponrifle",
         ""},
        {"a wrong slot over the network is taken", "Lb_Stand", 20, true, 20, nullptr,
         "\nSTREAM_WARNING: enableItem(), wrong index??20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both bodies are set anew for each row, so a raise state seen afterwards was started by
        // this row's call and not by an earlier one.
        soldier->getLowerBody().reset(state(c.lower));
        soldier->getUpperBody().reset(state("Ub_Aim"));
        // The two calls differ on bad input: the plain one refuses an empty or wrong slot, while
        // the network one raises the current item again for an empty slot and takes over even a
        // wrong index.
        if (c.network)
            soldier->enableItemForceNetwork(c.slot);
        else
            soldier->enableItem(c.slot);
        EXPECT_EQ(soldier->getActiveItemIndex(), c.active);
        EXPECT_EQ(stateName(soldier->getUpperBody().getCurrentState()), c.upper != nullptr ? c.upper : "Ub_Aim");
        EXPECT_EQ(channel(), c.message);
    }
    // Out of the slots, nothing is in hand: the rifle was put away and hidden.
    EXPECT_EQ(soldier->getItem(20), nullptr);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_FALSE(gun->isEnabled());

    // An item that refuses (in hand already elsewhere) leaves the one in hand.
    soldier->getLowerBody().reset(state("Lb_Stand"));
    // Leaves the wrong index 20 behind and puts the rifle back in hand as a child of the soldier.
    soldier->enableItemForceNetwork(3);
    EXPECT_EQ(gun->getParent(), soldier);
    // Enabled directly, the pistol counts as in use without being the soldier's child, so the
    // switch to slot 2 must fail and change nothing.
    side->enable();
    soldier->enableItem(2);
    EXPECT_EQ(soldier->getActiveItemIndex(), 3);
    EXPECT_EQ(gun->getParent(), soldier);
    EXPECT_EQ(side->getParent(), nullptr);
}

// ---- Kits ---------------------------------------------------------------------------------------

TEST_F(Carrier, AKitIsTakenUpAsAWholeAndDroppedAlongTheGround) {
    Slope slope;
    vosk::zarn::geom::ITerrain* ground = vosk::zarn::geom::terrainBase;
    // The terrain is a global pointer and the slope lives on this stack, so the former ground is
    // put back at the end.
    vosk::zarn::geom::terrainBase = &slope;
    // A stray object in the kit stays there and does not stop the taking.
    auto* medic =
        const_cast<KitTemplate*>(static_cast<const KitTemplate*>(objectTemplateManager->getTemplate("MedicKit")));
    w.world.createTemplate("SimpleObject", "stray");
    // This changes the template itself, so the second kit made further down carries a stray as
    // well.
    medic->addTemplate("stray");
    auto* kit = make<Kit>(medic);
    channel();
    auto* flag = make(w.world.createTemplate<ItemTemplate>("Flag", "banner"));
    // A flag is not part of a kit; it is put in first to show that dropping the kit leaves it with
    // the soldier.
    soldier->addItem(flag, 7);

    ASSERT_TRUE(soldier->pickupKit(kit));
    EXPECT_EQ(channel(), "\nSTREAM_ERROR: Unknown part in kit!");
    EXPECT_EQ(soldier->getKitId(), static_cast<int>(kit->getId()));
    EXPECT_EQ(soldier->getkitMenuId(), 4);  // the first name that matches ignoring case
    EXPECT_EQ(soldier->getActiveItemIndex(), 3);
    IPlayerObject* gun = soldier->getItem(3);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->mTemplate->getName(), "rifle");
    EXPECT_EQ(gun->getParent(), soldier);
    ASSERT_NE(soldier->getItem(2), nullptr);
    // Only the item in hand is a child of the soldier. The pistol lies in slot 2 with no parent.
    EXPECT_EQ(soldier->getItem(2)->getParent(), nullptr);
    // The helmet hangs on the head bone as a part of the soldier; the kit waits at the origin.
    ASSERT_EQ(soldier->getBoundParts().size(), 1u);
    const SoldierBoundPart& helmet = soldier->getBoundParts()[0];
    EXPECT_EQ(helmet.part->mTemplate->getName(), "helmet");
    EXPECT_EQ(helmet.part->getParent(), soldier);
    // Two steps: the bone manager turns the name into a name index, and the skeleton turns that
    // into its own bone index.
    EXPECT_EQ(helmet.boneIndex, soldier->getSkeleton()->getBoneIndex(
                                    vosk::anim::BoneManager::getInstance().getBoneNameIndex("Bip01 Head")));
    EXPECT_EQ(kit->getAbsolutePosition().x, 0.0f);
    EXPECT_FALSE(kit->isEnabled());
    EXPECT_EQ(kit->getOwnerId(), player.getId());
    ASSERT_NE(kit->getChild(), nullptr);
    EXPECT_EQ(kit->getChild()->mTemplate->getName(), "stray");

    // Dropped on the slope at x = 4: everything but the flag back in the kit, lying along the ground.
    soldier->setAbsolutePosition(Pos3(4, 7, 1));
    ASSERT_TRUE(soldier->dropKit());
    EXPECT_EQ(channel(), "");
    EXPECT_EQ(soldier->getKitId(), -1);
    EXPECT_EQ(soldier->getActiveItemIndex(), -1);
    EXPECT_EQ(soldier->getItem(7), flag);
    ASSERT_EQ(soldier->getNWeapons(), 1);
    EXPECT_EQ(soldier->getWeapon(0), flag);
    for (int slot : {2, 3}) EXPECT_EQ(soldier->getItemId(slot), -1);
    EXPECT_TRUE(soldier->getBoundParts().empty());
    int inKit = 0;
    // Counts the pistol, the rifle, the helmet and the stray: four parts, each disabled while it
    // lies in the kit.
    for (ICompositeObject* c = kit->getChild(); c != nullptr; c = c->getNextSibling(), ++inKit)
        EXPECT_NE(c->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(inKit, 4);
    EXPECT_EQ(gun->getParent(), kit);
    // Row 3 is the position, row 1 the up axis, row 2 forward and row 0 right. Up is the ground's
    // normal. Crossing (1, 0, 0) with it gives (0, 0, 0.894), and crossing up with that gives
    // (0.8, 0.4, 0), so the axes are shorter than 1.
    const Mat4& m = kit->getAbsoluteTransformation();
    EXPECT_FLOAT_EQ(m(3, 0), 4.0f);
    EXPECT_FLOAT_EQ(m(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(m(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(m(1, 0), -0.4472136f);
    EXPECT_FLOAT_EQ(m(1, 1), 0.8944272f);
    // forward = right x up, right = up x forward, neither normalised.
    EXPECT_NEAR(m(2, 1), 0.0f, 1e-6f);
    EXPECT_NEAR(m(2, 2), 0.8944272f, 1e-6f);
    EXPECT_NEAR(m(0, 0), 0.8f, 1e-6f);
    EXPECT_NEAR(m(0, 1), 0.4f, 1e-6f);
    // On the ground the kit is enabled and owned by nobody, so it can be taken again, as happens
    // below.
    EXPECT_TRUE(kit->isEnabled());
    EXPECT_EQ(kit->getOwnerId(), -1);
    EXPECT_FALSE(soldier->dropKit());

    // Taking it again, then a second kit: the first is dropped before the second is taken.
    ASSERT_TRUE(soldier->pickupKit(kit));
    channel();
    auto* second = make<Kit>(medic);
    // Making a kit may write to the log too; both that and the report about the stray are dropped
    // here, as they were checked above.
    channel();
    ASSERT_TRUE(soldier->pickupKit(second));
    channel();
    EXPECT_EQ(soldier->getKitId(), static_cast<int>(second->getId()));
    EXPECT_TRUE(kit->isEnabled());
    // The first rifle is back in the first kit, and the one in hand is a different object that
    // came with the second.
    EXPECT_EQ(gun->getParent(), kit);
    EXPECT_EQ(soldier->getItem(3)->getParent(), soldier);
    EXPECT_NE(soldier->getItem(3), gun);
    vosk::zarn::geom::terrainBase = ground;
}

// A part that cannot be bound does not spoil the pickup: the call still succeeds, the rifle is in
// hand and the badge remains a child of the kit.
TEST_F(Carrier, AKitPartWithoutItsBoneStaysInTheKit) {
    auto* part = w.world.createTemplate<KitPartTemplate>("KitPart", "badge");
    part->setBoneName("Carrier_Badge_Bone");  // a name no other test registers
    auto* t = w.world.createTemplate<KitTemplate>("Kit", "BadgeKit");
    t->addTemplate("rifle");
    t->addTemplate("badge");
    auto* kit = make<Kit>(t);
    channel();
    ASSERT_TRUE(soldier->pickupKit(kit));
    // The bone name is reported with spaces in place of the underscores it was set with.
    EXPECT_EQ(channel(),
              "\nSTREAM_ERROR: addKitPart: badge bone not found: \"Carrier Badge Bone\""
              "\nSTREAM_ERROR: Unable to add kitPart <badge> to Soldier!");
    ASSERT_NE(kit->getChild(), nullptr);
    EXPECT_EQ(kit->getChild()->mTemplate->getName(), "badge");
    EXPECT_EQ(soldier->getActiveItemIndex(), 3);
    // An ordinary item is no kit part, and one that was never bound cannot be removed.
    EXPECT_FALSE(soldier->addKitPart(make(rifle)));
    EXPECT_FALSE(soldier->removePart(make(rifle)));
}

// ---- Messages -----------------------------------------------------------------------------------

TEST_F(Carrier, ItemKeysSwitchOnlyWithoutRecoilAndADeadSoldierHearsOnlyTheDestroyedMessage) {
    soldier->addItem(make(rifle), -1);
    soldier->addItem(make(pistol), -1);
    struct Case {
        const char* what;
        int message;
        uint16_t stateBits;
        int active;
    };
    // The message for a key is its number plus 8: key 2 is 10, key 3 is 11 and key 5 is 13. The
    // rows carry the active slot on, so the refused key 2 still shows 3.
    const Case cases[] = {
        {"key 3", 11, 0, 3},
        {"key 2 during recoil", 10, 3 << SoldierFace::kRecoilShift, 3},
        {"key 2", 10, 0, 2},
        {"key 5: an empty slot", 13, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole set of bits, so the third row also clears the recoil of the second.
        soldier->setStateBits(c.stateBits);
        soldier->handleMessage(c.message, nullptr);
        EXPECT_EQ(soldier->getActiveItemIndex(), c.active);
    }
    EXPECT_EQ(channel(), "");

    // The parachute opens only in its fall state, and once.
    soldier->handleMessage(17, nullptr);
    EXPECT_FALSE(soldier->getIsParachuting());
    IPlayerObject* parachute = soldier->getParachutePart();
    ASSERT_NE(parachute, nullptr);
    soldier->getLowerBody().reset(state("Lb_ParachuteFall"));
    soldier->handleMessage(17, nullptr);
    EXPECT_TRUE(soldier->getIsParachuting());
    EXPECT_NE(soldier->getStateBits() & SoldierFace::SBParachuting, 0);
    EXPECT_FLOAT_EQ(soldier->getPhysicsNode()->getDrag(), 3.0f);
    EXPECT_EQ(parachute->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(stateName(soldier->getLowerBody().getCurrentState()), "Lb_ParachuteOpen");
    EXPECT_EQ(stateName(soldier->getUpperBody().getCurrentState()), "Ub_ParachuteOpen");
    // Put back into the fall state so that only the open parachute, and not the wrong state, can
    // stop the second message.
    soldier->getLowerBody().reset(state("Lb_ParachuteFall"));
    soldier->handleMessage(17, nullptr);  // open already: nothing changes
    EXPECT_EQ(stateName(soldier->getLowerBody().getCurrentState()), "Lb_ParachuteFall");
    // Landing closes it: the template's drag again, the part hidden, the landing states.
    soldier->setIsParachuting(false);
    EXPECT_FALSE(soldier->getIsParachuting());
    EXPECT_FLOAT_EQ(soldier->getPhysicsNode()->getDrag(), 0.5f);
    EXPECT_NE(parachute->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(stateName(soldier->getLowerBody().getCurrentState()), "Lb_ParachuteHitGround");
    EXPECT_EQ(stateName(soldier->getUpperBody().getCurrentState()), "Ub_ParachuteHitGround");
    soldier->getLowerBody().reset(state("Lb_Stand"));

    // The vehicle just left is forgotten after 2 s.
    auto* jeep = w.make(w.world.createTemplate("SimpleObject", "jeep"));
    soldier->setExitedFromVehicle(jeep);
    // 1.5 s is still under the limit; the next step brings the total to 2.5 s and clears the
    // vehicle.
    w.world.manager->updateObjects(1.5f, 0, 0);
    EXPECT_EQ(soldier->getExitedFromVehicle(), jeep);
    w.world.manager->updateObjects(1.0f, 0, 0);
    EXPECT_EQ(soldier->getExitedFromVehicle(), nullptr);

    soldier->setIsDead(true);
    // Message 11 would bring the rifle of slot 3 into hand for a living soldier; here slot 2 stays
    // active.
    soldier->handleMessage(11, nullptr);
    EXPECT_EQ(soldier->getActiveItemIndex(), 2);
}

TEST_F(Carrier, FiringAnEmptyWeaponInFirstPersonShowsItsOutOfAmmoState) {
    auto* carbine = w.world.createTemplate<FireArmsTemplate>("FireArms", "carbine");
    carbine->setMagSize(5);
    carbine->setNumOfMag(1);
    LocalHuman me;
    struct Case {
        const char* what;
        IPlayer* by;
        int rounds;
        bool outOfAmmo;
    };
    // Each of the two loaded or third-person rows changes one condition of the first, so both
    // being empty and being in first person are shown to be needed.
    const Case cases[] = {
        {"first person, empty", &me, 0, true},
        {"first person, loaded", &me, 3, false},
        {"third person, empty", &player, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVSoldier* s = spawn(Pos3(0, 10, 0), c.by);
        auto* gun = w.make<FireArms>(carbine);
        // Sets the rounds of the first magazine directly, in place of firing it empty.
        gun->getAmmo().front() = c.rounds;
        s->setItem(1, gun);
        s->enableItem(1);
        ASSERT_EQ(s->isFirstPerson(), c.by == &me);
        s->handleMessage(6, nullptr);
        // A weapon without an animation instance counts as not showing the state, which also keeps
        // the null pointer from being followed.
        const bool shown = gun->getAnimationInstance() != nullptr &&
                           gun->getAnimationInstance()->getCurrentState() == state("WeaponOutOfAmmocarbine");
        EXPECT_EQ(shown, c.outOfAmmo);
    }
}

// ---- Packs --------------------------------------------------------------------------------------

TEST_F(Carrier, TheMedPackHealsTheFirstWoundedOfTheTemplateInReachElseTheUser) {
    // The three values give the numbers below: 20 points for another soldier, 5 for the user, and
    // a reach of 5, which takes in the soldiers at 2 and 3 but not the one at 30.
    soldierTemplate->setHealFactor(20.0f);
    soldierTemplate->setSelfHealFactor(5.0f);
    soldierTemplate->setHealDistance(5.0f);
    auto* medPack = w.make<FireArms>(objectTemplateManager->getTemplate("MedPack"));
    soldier->setItem(4, medPack);
    soldier->enableItem(4);
    ASSERT_EQ(soldier->getActiveItemIndex(), 4);
    armour(soldier)->setHitPoints(60.0f);

    // An enemy of the same template counts as a wounded friend; one out of reach and a crate do not.
    QVSoldier* near = spawn(Pos3(2, 10, 0));
    QVSoldier* enemy = spawn(Pos3(0, 10, 3));
    QVSoldier* far = spawn(Pos3(30, 10, 0));
    for (QVSoldier* s : {near, enemy, far}) armour(s)->setHitPoints(50.0f);
    std::vector<IObject*> order;
    ObjectFlagPredicator roots(OFIsRootParent);
    // The order in which the grid lists the two is not fixed by the test, so it is asked for with
    // the same centre and reach as the pack's. wounded[0] is then the one to be healed first.
    w.world.manager->getObjectsFromGrid(soldier->getAbsolutePosition(), 5.0f, order, &roots);
    std::vector<QVSoldier*> wounded;
    for (IObject* o : order)
        if (o == near || o == enemy) wounded.push_back(static_cast<QVSoldier*>(o));
    ASSERT_EQ(wounded.size(), 2u);

    soldier->handleMessage(6, nullptr);
    EXPECT_FLOAT_EQ(armour(wounded[0])->getHitPoints(), 70.0f);
    EXPECT_FLOAT_EQ(armour(wounded[1])->getHitPoints(), 50.0f);
    // The status is the share of the maximum that the healed soldier now has: 70 of 100.
    EXPECT_FLOAT_EQ(soldier->getHealStatus(), 0.7f);
    // 70 becomes 90, and the next 20 would give 110 but stop at 100. The second soldier gets
    // nothing until the first is full.
    for (int i = 0; i < 2; ++i) soldier->handleMessage(6, nullptr);
    EXPECT_FLOAT_EQ(armour(wounded[0])->getHitPoints(), 100.0f);  // not above the maximum
    EXPECT_FLOAT_EQ(armour(wounded[1])->getHitPoints(), 50.0f);
    // Now the second one's turn: 50, 70, 90, then held at 100.
    for (int i = 0; i < 3; ++i) soldier->handleMessage(6, nullptr);
    EXPECT_FLOAT_EQ(armour(wounded[1])->getHitPoints(), 100.0f);
    EXPECT_FLOAT_EQ(armour(far)->getHitPoints(), 50.0f);

    // Nobody left in reach: the medic heals himself by the self-heal factor.
    soldier->handleMessage(6, nullptr);
    // The medic had 60 all along and was passed over while others were wounded; now he gains 5.
    EXPECT_FLOAT_EQ(armour(soldier)->getHitPoints(), 65.0f);
    EXPECT_FLOAT_EQ(soldier->getHealStatus(), 0.65f);
    // Without a player the pack does nothing.
    soldier->exit();
    EXPECT_FALSE(soldier->useMedPack());
}

TEST_F(Carrier, TheRepairPackRepairsTheNearestFriendlyVehicleStandingAndDisarmsCrouching) {
    // One use adds 10 points, so a chosen vehicle goes from 50 to 60 and the status reads 0.6.
    soldierTemplate->setHealFactor(10.0f);
    soldierTemplate->setRepairDistance(10.0f);
    soldierTemplate->setDisarmMinesDistance(2.0f);

    // Team 0 and the own team are repaired, the enemy's never; of two in reach the one met first
    // stays chosen when the nearer one met later is larger.
    struct Case {
        const char* what;
        int teams[2];
        float x[2], size[2];
        float healed[2];
    };
    // In the last row the car at 5 with size 1 is met first and keeps the choice over the one at 3
    // with size 2. In the other rows the sizes are equal, so distance and team decide.
    const Case cases[] = {
        {"own team and team 0: the nearer", {1, 0}, {3, 2}, {1, 1}, {50, 60}},
        {"the enemy's is left", {2, 1}, {2, 3}, {1, 1}, {50, 60}},
        {"a nearer but larger one met later is not chosen", {1, 1}, {5, 3}, {1, 2}, {60, 50}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerControlObject* v[2];
        // Created from last to first, which is meant to put v[0] ahead in the grid's list. The
        // running number keeps template names apart across the rows.
        for (int i = 1; i >= 0; --i) v[i] = vehicle("car" + std::to_string(n++), c.teams[i], c.x[i], c.size[i]);
        // The grid's list order decides which is met first.
        std::vector<IObject*> order;
        ObjectFlagPredicator roots(OFIsRootParent);
        w.world.manager->getObjectsFromGrid(soldier->getAbsolutePosition(), 10.0f, order, &roots);
        const auto at = [&](IObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
        // With equal sizes the order of meeting does not change the result, so it is checked only
        // where the sizes differ.
        if (c.size[0] != c.size[1]) {
            ASSERT_LT(at(v[0]), at(v[1])) << "the larger one must be met later";
        }
        EXPECT_TRUE(soldier->useRepairPack());
        for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(armour(v[i])->getHitPoints(), c.healed[i]) << i;
        EXPECT_FLOAT_EQ(soldier->getRepairStatus(), 0.6f);
        // The cars stay in the grid for the next row. At full hit points they need no repair and
        // cannot be chosen again, and after the last row nothing is left to repair.
        for (PlayerControlObject* done : v) armour(done)->setHitPoints(100.0f);
    }
    EXPECT_FALSE(soldier->useRepairPack());

    // Crouching by a landmine: its round goes back to the mines of slot 5 and the mine is reset;
    // a vehicle in reach is left as it is.
    PlayerControlObject* car = vehicle("carX", 1, 1, 1);
    auto* mines = w.make<FireArms>(objectTemplateManager->getTemplate("ExpPack"));
    soldier->setItem(5, mines);
    const int before = mines->getAmmo().front();
    // One round fewer, as if the mine below had been laid from this pack; disarming must bring the
    // count back to its former value.
    mines->getAmmo().front() = before - 1;
    auto* mine = w.make<Projectile>(objectTemplateManager->getTemplate("LandmineProjectile"));
    mine->activate();  // placed
    // At a distance of 1 the mine lies within the disarm reach of 2.
    mine->setAbsolutePosition(Pos3(0, 10, 1));
    placeInGrid(mine);
    // The pose selects the work: crouching, the same call goes for the mine, and the damaged car
    // at 1 keeps its 50 points.
    soldier->getLowerBody().reset(state("Lb_Crouch"));
    EXPECT_TRUE(soldier->useRepairPack());
    EXPECT_EQ(mines->getAmmo().front(), before);
    EXPECT_NE(mine->getFlags() & OFIsDisabled, 0u);  // gone from the world
    EXPECT_FLOAT_EQ(armour(car)->getHitPoints(), 50.0f);
}

}  // namespace
