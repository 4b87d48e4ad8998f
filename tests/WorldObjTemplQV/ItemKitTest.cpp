// Items, kits and kit parts: how a lying item turns, taking items in hand and their team, the kit's
// hidden children, its item index list and conflicts, who may take a kit up, the server's removal
// of a dropped kit after its time to live, the kit parts' team geometries, the template commands
// of the three kinds, and the commands that act on a placed soldier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/GameTemplates.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// The game as the kits see it: server or client, and when it was asked to remove which object.
class RemovalHost final : public GameObjectHost {
public:
    bool isServer() override { return server; }
    void giveDamage(IObject*, float, const Pos3&) override {}
    void destroyObject(IObject* object) override { removed.push_back({object, now}); }
    void setCamera(IPlayer*, ICameraObject*) override {}
    int getTeam(IPlayer*) override { return 0; }
    bool getIsAlive(IPlayer*) override { return true; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }

    struct Removal {
        IObject* object;
        float at;
    };
    bool server = true;
    float now = 0.0f;
    std::vector<Removal> removed;
};

struct Items : ::testing::Test {
    Items() {
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        GameObjectHost::install(&host);
        world.takeChannel();
    }
    ~Items() override {
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        world.manager->deleteAllRegisteredObjects();
        GameObjectHost::install(nullptr);
        module->release();
    }
    std::string channel() { return korrin_test::takeChannelText(world.channel); }
    // Runs the script lines; the last line's result.
    static std::string run(std::initializer_list<const char*> lines) {
        std::string result;
        for (const char* line : lines) result = runLine(line);
        return result;
    }
    // An item template whose items each have the item index.
    ItemTemplate* itemWithIndex(const std::string& name, int index) {
        auto* t = world.createTemplate<ItemTemplate>("Item", name);
        t->setItemIndex(index);
        return t;
    }
    // An object of the template as its class.
    template <class T>
    T* make(const IObjectTemplate* t) {
        return dynamic_cast<T*>(t->createObject());
    }
    // Steps the object manager by whole seconds, the host's clock with it.
    void pass(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            host.now += 1.0f;
            world.manager->updateObjects(1.0f, 0, 0);
        }
    }

    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
    RemovalHost host;
};

Vec3 row(const IObject* object, int r) {
    const Mat4& m = object->getAbsoluteTransformation();
    return Vec3(m(r, 0), m(r, 1), m(r, 2));
}

void expectNear(const Vec3& got, const Vec3& wanted) {
    EXPECT_NEAR(got.x, wanted.x, 1e-5f);
    EXPECT_NEAR(got.y, wanted.y, 1e-5f);
    EXPECT_NEAR(got.z, wanted.z, 1e-5f);
}

TEST_F(Items, ALyingItemTurnsAboutItsUpAxisByTheYawSpeedPerUpdate) {
    auto* t = world.createTemplate<ItemTemplate>("Item", "helmet");
    auto* holder = world.createTemplate("SimpleObject", "holder");
    t->setYawSpeed(90.0f);
    struct Case {
        const char* what;
        Vec3 right, up, forward;
        float step;
        unsigned flags;
        bool parented;
        Vec3 turnedRight, turnedForward;
    };
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), minusY(0, -1, 0);
    const Case cases[] = {
        {"world axes, a simulation step", x, y, z, 1.0f / 30.0f, 0, false, Vec3(0, 0, -1), x},
        {"world axes, a long step", x, y, z, 5.0f, 0, false, Vec3(0, 0, -1), x},
        {"lying along world z", x, z, minusY, 1.0f / 30.0f, 0, false, y, x},
        {"update flag 4", x, y, z, 1.0f / 30.0f, 4, false, x, z},
        {"carried", x, y, z, 1.0f / 30.0f, 0, true, x, z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* item = make<Item>(t);
        Mat4 m = Mat4::getIdentity();
        const Vec3 rows[3] = {c.right, c.up, c.forward};
        for (int r = 0; r < 3; ++r) m(r, 0) = rows[r].x, m(r, 1) = rows[r].y, m(r, 2) = rows[r].z;
        m(3, 0) = 5, m(3, 1) = 6, m(3, 2) = 7;
        item->setAbsoluteTransformation(m);
        SimpleObject* parent = nullptr;
        if (c.parented) {
            parent = world.createObject(holder);
            parent->addChild(item);
        }
        const Mat4 before = item->getAbsoluteTransformation();
        item->handleUpdate(c.step, c.flags);
        expectNear(row(item, 0), c.turnedRight);
        expectNear(row(item, 2), c.turnedForward);
        expectNear(row(item, 1), Vec3(before(1, 0), before(1, 1), before(1, 2)));
        expectNear(row(item, 3), Vec3(before(3, 0), before(3, 1), before(3, 2)));
        EXPECT_TRUE(world.inUpdateList(item));
        if (parent != nullptr) parent->removeChild(item);
    }
    // A yaw speed of 0 keeps the item still and off the update list, as every kit by default.
    t->setYawSpeed(0.0f);
    auto* still = make<Item>(t);
    still->handleUpdate(1.0f / 30.0f, 0);
    expectNear(row(still, 0), x);
    EXPECT_FALSE(world.inUpdateList(still));
    EXPECT_FALSE(world.inUpdateList(make<Kit>(world.createTemplate<KitTemplate>("Kit", "kit"))));
    // A yaw speed that is no number turns nothing.
    t->setYawSpeed(std::nanf(""));
    auto* unturned = make<Item>(t);
    unturned->handleUpdate(1.0f / 30.0f, 0);
    expectNear(row(unturned, 0), x);
}

TEST_F(Items, TakingInHandAndTheTeamFollowTheTemplate) {
    auto* t = world.createTemplate<ItemTemplate>("Item", "flagLike");
    EXPECT_EQ(t->getItemType(), -1);
    EXPECT_EQ(t->getTeam(), -1);
    EXPECT_FALSE(t->getTeamChange());
    t->setTeam(1);
    auto* item = make<Item>(t);
    EXPECT_EQ(item->getItemType(), -1);
    EXPECT_FALSE(item->enable());  // made in hand
    item->disable();
    EXPECT_NE(item->getFlags() & OFIsDisabled, 0u);
    item->setUpdateFrequencyType(2);
    EXPECT_TRUE(item->enable());
    EXPECT_EQ(item->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(item->getUpdateFrequencyType(), 0);  // updated every step again
    EXPECT_FALSE(item->enable());
    for (bool teamChange : {false, true}) {
        t->setTeamChange(teamChange);
        item->setTeam(2);
        EXPECT_EQ(item->getTeam(), teamChange ? 2 : 1) << teamChange;
    }
}

// A networkable component that cannot be made (this world has no networkable information) is
// reported by the item on the debug channel and by the kit on the error channel; without a
// networkable info neither asks for one.
TEST_F(Items, AFailedNetworkableIsReportedByItemsAndKitsOnTheirChannels) {
    world.createTemplate("KitPart", "part");
    auto* item = world.createTemplate<ItemTemplate>("Item", "crate");
    auto* kit = world.createTemplate<KitTemplate>("Kit", "kit");
    kit->addTemplate("part");
    channel();
    struct Case {
        ObjectTemplate* t;
        const char* info;
        const char* reported;
    };
    const Case cases[] = {
        {item, "", ""},
        {kit, "", ""},
        {item, "ItemInfo", "\nFORMAT_DEBUG: Failed to create ItemNetworkable"},
        {kit, "KitInfo", "\nFORMAT_ERROR: Failed to create KitNetworkable"},
    };
    for (const Case& c : cases) {
        c.t->setNetworkableInfo(c.info);
        IObject* object = c.t->createObject();
        object->init();
        EXPECT_EQ(channel(), c.reported) << c.t->getName() << " " << c.info;
        EXPECT_EQ(object->getNetworkable(), nullptr);
    }
}

TEST_F(Items, AKitHidesItsChildrenListsTheirIndexesOnceAndReportsConflicts) {
    itemWithIndex("P", 2);
    itemWithIndex("Q", 2);
    itemWithIndex("R", 3);
    world.createTemplate("KitPart", "helmet");
    auto* t = world.createTemplate<KitTemplate>("Kit", "TestKit");
    for (const char* child : {"P", "Q", "helmet", "R"}) t->addTemplate(child);
    auto* kit = make<Kit>(t);
    const std::string text = channel();
    EXPECT_NE(text.find("TestKit Kit error, index conflic. Two or more weapons use the same item index:2 checked "
                        "KitPart:P"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("checked KitPart:Q"), std::string::npos) << text;
    EXPECT_EQ(text.find("checked KitPart:R"), std::string::npos) << text;
    EXPECT_NE(text.find("checkIfPartExists found:Q"), std::string::npos) << text;
    EXPECT_EQ(t->getItemIndexList(), (std::vector<int>{2, 2, 3}));
    int children = 0;
    for (IObject* child = kit->getChild(); child != nullptr; child = child->getNextSibling(), ++children)
        EXPECT_NE(child->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(children, 4);
    make<Kit>(t);
    EXPECT_EQ(t->getItemIndexList(), (std::vector<int>{2, 2, 3}));
    channel();  // each kit reports its conflicts

    auto* empty = make<Kit>(world.createTemplate<KitTemplate>("Kit", "EmptyKit"));
    EXPECT_EQ(channel(), "\nSTREAM_ERROR: No objects in Kit!");
    EXPECT_EQ(empty->getChild(), nullptr);
}

TEST_F(Items, OnlyASoldierTakesAKitAndTheServerRemovesADroppedKitAfterItsTimeToLive) {
    vosk::anim::AnimationStateMachine::init()->createState("Lb_Stand");
    auto* soldierTemplate = new QVSoldierTemplate();
    auto* soldier = dynamic_cast<QVSoldier*>(soldierTemplate->createObject());
    soldier->getLowerBody().reset(0);
    soldier->init();
    world.createTemplate("KitPart", "helmet");
    auto* t = world.createTemplate<KitTemplate>("Kit", "MedicKit");
    t->addTemplate("helmet");
    EXPECT_FLOAT_EQ(t->getTimeToLiveAftherDeath(), 30.0f);

    // Offered to anything but a soldier, the kit stays where it lies.
    auto* kit = make<Kit>(t);
    auto* crate = world.createObject(world.createTemplate("SimpleObject", "crate"));
    kit->handlePickup(nullptr, crate);
    EXPECT_TRUE(kit->isEnabled());
    EXPECT_EQ(soldier->getKitId(), -1);
    kit->handlePickup(nullptr, soldier);
    EXPECT_EQ(soldier->getKitId(), static_cast<int>(kit->getId()));
    EXPECT_FALSE(kit->isEnabled());

    // Dropped at 0 and taken up at 10 s: the removal is withdrawn; dropped again at 30 s, it goes at 60 s.
    EXPECT_TRUE(kit->enable());
    pass(10);
    kit->handlePickup(nullptr, soldier);
    pass(20);
    EXPECT_TRUE(kit->enable());
    EXPECT_FALSE(kit->enable());  // posts nothing more
    pass(29);
    EXPECT_TRUE(host.removed.empty());
    pass(1);
    ASSERT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(host.removed[0].object, kit);
    EXPECT_FLOAT_EQ(host.removed[0].at, 60.0f);

    // One made and never dropped stays; a client removes nothing.
    make<Kit>(t);
    pass(40);
    EXPECT_EQ(host.removed.size(), 1u);
    host.server = false;
    auto* onClient = make<Kit>(t);
    onClient->disable();
    EXPECT_TRUE(onClient->enable());
    pass(40);
    EXPECT_EQ(host.removed.size(), 1u);

    world.manager->deleteAllRegisteredObjects();
    soldierTemplate->release();
    vosk::anim::AnimationStateMachine::close();
}

// Geometry templates the kit parts can show, in a manager of their own.
struct Geometries {
    explicit Geometries(std::initializer_list<const char*> names) {
        geom::geometryTemplateManager = manager;
        for (const char* name : names) {
            auto* t = static_cast<geom::IGeometryTemplate*>(static_cast<geom::ISimpleGeomTemplate*>(
                geom::SimpleGeomTemplate::create(geom::IID_ISimpleGeomTemplate, nullptr)));
            manager->addTemplate(t, name);
            t->release();
        }
    }
    ~Geometries() {
        manager->deleteAll();
        manager->release();
        geom::geometryTemplateManager = nullptr;
    }
    // The name of the template the object's geometry was made from, "" for none.
    static std::string shown(const IObject* object) {
        geom::IGeometry* g = object->getGeometry();
        return g != nullptr && g->getTemplate() != nullptr ? g->getTemplate()->getName() : std::string();
    }
    geom::IGeometryTemplateManager* manager = static_cast<geom::IGeometryTemplateManager*>(
        geom::GeometryTemplateManager::create(geom::IID_IGeometryTemplateManager, nullptr));
};

TEST_F(Items, AKitPartTakesItsTeamsGeometryElseTeamZeros) {
    Geometries geometries{"plain", "north", "south", "other"};
    auto* t = world.createTemplate<KitPartTemplate>("KitPart", "helmet");
    EXPECT_EQ(t->getBoneNameIndex(), -1);
    EXPECT_EQ(t->getCopyLinksCount(), 0);
    struct Case {
        std::vector<std::pair<int, const char*>> geometries;
        std::vector<int> teams;  // set one after the other
        const char* shown;       // the geometry the part shows then, "" for none
        const char* warned;      // the geometry that could not be made, "" for none
    };
    const Case cases[] = {
        {{{0, "plain"}, {1, "north"}}, {3}, "plain", ""},
        {{{0, "plain"}, {1, "north"}}, {1}, "north", ""},
        {{{2, "south"}, {2, "other"}}, {2}, "south", ""},
        {{{1, "north"}}, {3}, "", ""},
        {{{1, "north"}}, {1, 3}, "north", ""},
        {{{1, "north"}, {2, "missing"}}, {1, 2}, "north", "missing"},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* part = world.createTemplate<KitPartTemplate>("KitPart", "part" + std::to_string(n++));
        SCOPED_TRACE(part->getName());
        for (const auto& [team, name] : c.geometries) part->setTeamGeometry(team, name);
        auto* object = make<KitPart>(part);
        channel();
        for (int team : c.teams) object->setTeam(team);
        EXPECT_EQ(object->getTeam(), c.teams.back());
        EXPECT_EQ(Geometries::shown(object), c.shown);
        const std::string warned = *c.warned == '\0'
                                       ? std::string()
                                       : std::string("\nSTREAM_WARNING: Couldn't create geometry \"") + c.warned +
                                             "\" when creating object of template \"" + part->getName() + "\"";
        EXPECT_EQ(channel(), warned);
    }
    world.manager->deleteAllRegisteredObjects();  // the parts go before their geometries' templates
}

TEST_F(Items, TheTemplateCommandsActOnTheirKinds) {
    struct Step {
        const char* line;
        const char* result;
    };
    const Step steps[] = {
        {"ObjectTemplate.create Item plainItem", "plainItem"},
        {"ObjectTemplate.yawSpeed", "1"},
        {"ObjectTemplate.itemType", "-1"},
        {"ObjectTemplate.team 2", ""},
        {"ObjectTemplate.team", "2"},
        {"ObjectTemplate.teamChange 1", ""},
        {"ObjectTemplate.teamChange", "1"},
        {"ObjectTemplate.create Kit aKit", "aKit"},
        {"ObjectTemplate.yawSpeed", "0"},
        {"ObjectTemplate.itemType 3", ""},
        {"ObjectTemplate.itemType", "3"},
        {"ObjectTemplate.timeToLiveAftherDeath", "30"},
        {"ObjectTemplate.kitTeam", "0"},
        {"ObjectTemplate.type Medic", ""},
        {"ObjectTemplate.type", "KTMedic"},
        {"ObjectTemplate.type 1", ""},
        {"ObjectTemplate.type", "KTAssault"},
        {"ObjectTemplate.setKitIcon 1 a", ""},
        {"ObjectTemplate.setKitIcon 1 b", ""},
        {"ObjectTemplate.setKitName 1 first", ""},
        {"ObjectTemplate.setKitName 2 second", ""},
        {"ObjectTemplate.setKitActiveName 1 active", ""},
        {"ObjectTemplate.addWeaponIcon rifle", ""},
        {"ObjectTemplate.addWeaponIcon rifle", ""},
        {"ObjectTemplate.healthBarIcon bar", ""},
        {"ObjectTemplate.healthBarIcon", "bar"},
        {"ObjectTemplate.create KitPart aPart", "aPart"},
        {"ObjectTemplate.boneName BIP01_HEAD", ""},
        {"ObjectTemplate.copyLinksCount 2", ""},
        {"ObjectTemplate.copyLinksCount", "2"},
        {"ObjectTemplate.setTeamGeometry 1", "Too few arguments, the min no of arguments is 2!"},
        {"ObjectTemplate.setTeamGeometry 1 helmetNorth", ""},
        {"ObjectTemplate.setTeamGeometry 1 helmetOther", ""},
    };
    for (const Step& s : steps) EXPECT_EQ(runLine(s.line), s.result) << s.line;

    auto* kit = dynamic_cast<KitTemplate*>(const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("aKit")));
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getKitIcon(1), "a");
    EXPECT_EQ(kit->getKitIcon(2), "");
    EXPECT_EQ(kit->getKitName(2), "second");
    EXPECT_EQ(kit->getKitActiveName(1), "active");
    EXPECT_EQ(kit->getWeaponIcons(), (std::vector<std::string>{"rifle", "rifle"}));
    EXPECT_EQ(kit->getItemType(), 3);

    // The item settings are not the kit part's; its bone reads back as first registered.
    auto* part = static_cast<KitPartTemplate*>(getActiveTemplate(CID_KitPartTemplate));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getBoneNameIndex(),
              vosk::anim::BoneManager::getInstance().getBoneNameIndex("bip01 head"));  // a '_' stands for a blank
    std::string registered =
        vosk::anim::BoneManager::getInstance().getBoneName(static_cast<int16_t>(part->getBoneNameIndex()));
    std::replace(registered.begin(), registered.end(), ' ', '_');
    EXPECT_EQ(runLine("ObjectTemplate.boneName"), registered);
    EXPECT_EQ(*part->getTeamGeometry(1), "helmetNorth");
    EXPECT_EQ(part->getTeamGeometry(2), nullptr);
    EXPECT_EQ(runLine("ObjectTemplate.yawSpeed 5"), "Unknown object or method!");
    // An unknown kit word keeps 5, with a warning, and 5 writes nothing.
    objectTemplateManager->setActiveObjectTemplate(kit);
    channel();
    runLine("ObjectTemplate.type Sniper");
    EXPECT_NE(channel().find("Error: Sniper"), std::string::npos);
    EXPECT_EQ(kit->getKitType(), vosk::qv::KTUnknown);
    EXPECT_EQ(runLine("ObjectTemplate.type"), "");
}

// The template commands' cases the table above leaves: a flag is an item; the kit words; a bone name
// read back in the letter case of its first registration; the kit type 5 writes nothing but the
// writer's warning.
TEST_F(Items, FlagsAreItemsKitWordsAndBoneNamesReadBackAsFirstRegistered) {
    EXPECT_EQ(run({"ObjectTemplate.create Flag aFlag", "ObjectTemplate.itemType 2", "ObjectTemplate.itemType"}), "2");
    auto* flag = static_cast<FlagTemplate*>(getActiveTemplate(CID_FlagTemplate));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getItemType(), 2);
    EXPECT_EQ(flag->getItemIndex(), 7);
    EXPECT_EQ(runLine("ObjectTemplate.kitTeam"), "Unknown object or method!");
    EXPECT_EQ(runLine("ObjectTemplate.create Kit words"), "words");
    channel();
    EXPECT_EQ(runLine("ObjectTemplate.type"), "");
    EXPECT_EQ(channel(), "\nSTREAM_WARNING: Error: 5 is an unknown CompareSide");
    for (const char* word : {"Medic", "KTMedic", "3"}) {
        runLine("ObjectTemplate.type 1");
        EXPECT_EQ(run({(std::string("ObjectTemplate.type ") + word).c_str(), "ObjectTemplate.type"}), "KTMedic")
            << word;
    }
    EXPECT_EQ(channel(), "");
    // The name registered first (by any kit part) keeps its letters; a '_' stands for a blank and
    // reads back as one.
    run({"ObjectTemplate.create KitPart first", "ObjectTemplate.boneName Kit_Case_Bone"});
    EXPECT_EQ(run({"ObjectTemplate.create KitPart second", "ObjectTemplate.boneName KIT_CASE_BONE",
                   "ObjectTemplate.boneName"}),
              "Kit_Case_Bone");
    const auto* first = static_cast<const KitPartTemplate*>(objectTemplateManager->getTemplate("first"));
    const auto* second = static_cast<const KitPartTemplate*>(objectTemplateManager->getTemplate("second"));
    EXPECT_EQ(first->getBoneNameIndex(), second->getBoneNameIndex());
    EXPECT_GE(first->getBoneNameIndex(), 0);
    for (const char* itemCommand : {"itemType", "yawSpeed", "team", "teamChange"})
        EXPECT_EQ(runLine(std::string("ObjectTemplate.") + itemCommand), "Unknown object or method!") << itemCommand;
}

// The six commands of a placed soldier act on the active object only while its template is a
// soldier template, and call the soldier's operations with their arguments.
TEST_F(Items, TheSoldierObjectCommandsActOnTheActiveSoldier) {
    auto* machine = vosk::anim::AnimationStateMachine::init();
    machine->createState("Lb_Stand");
    machine->createState("Ub_Aim");
    EXPECT_EQ(runLine("ObjectTemplate.create QVSoldier trooper"), "trooper");
    auto* soldierTemplate = static_cast<QVSoldierTemplate*>(getActiveTemplate(CID_QVSoldierTemplate));
    ASSERT_NE(soldierTemplate, nullptr);
    soldierTemplate->setHasArmor(true);
    soldierTemplate->setMaxHitPoints(100.0f);
    soldierTemplate->setHitPoints(100.0f);
    auto* soldier = make<QVSoldier>(soldierTemplate);
    ASSERT_NE(soldier, nullptr);
    soldier->getLowerBody().reset(0);
    soldier->init();
    world.createTemplate("SimpleObject", "crate");
    itemWithIndex("pistol", 2);
    world.createTemplate("KitPart", "helmet");
    world.createTemplate<KitTemplate>("Kit", "MedicKit")->addTemplate("helmet");
    world.manager->setActiveObject(soldier);
    channel();

    struct Step {
        const char* line;
        const char* printed;
    };
    const Step steps[] = {
        {"Object.addItem nothing 3", ""},
        {"Object.addItem crate 3", "\nSTREAM_ERROR: addItem(), not an item: crate"},
        // Slot 0 is the item's own slot 2; taking slot 0 in hand is refused.
        {"Object.addItem pistol 0", "\nSTREAM_ERROR: enableItem(), wrong index:0"},
        {"Object.addItem pistol 3", ""},
        {"Object.setFirstPerson 1", ""},
        {"Object.addKitByName nothing", ""},
        // The soldier has no skeleton for the helmet to hang on; the pistols stay, slot 3 in hand.
        {"Object.addKitByName MedicKit",
         "\nSTREAM_DEBUG: kit parts are added to a soldier without a player\nSTREAM_ERROR: addKitPart: helmet bone not "
         "found: \"Invalid bone name index\"\nSTREAM_ERROR: Unable to add kitPart <helmet> to Soldier!"},
        {"Object.setAnimationState 1 Ub_Aim", ""},
        {"Object.setAnimationState 2 Lb_Stand", ""},
        {"Object.setAnimationState -1 Lb_Stand", ""},
        {"Object.setAnimationState 0 NoSuchState", ""},
        {"Object.handleDamage 30", ""},
        {"Object.handleDamage -10", ""},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(runLine(s.line), "") << s.line;
        EXPECT_EQ(channel(), s.printed) << s.line;
    }
    EXPECT_NE(soldier->getItem(2), nullptr);
    EXPECT_NE(soldier->getItem(3), nullptr);
    EXPECT_EQ(soldier->getActiveItem(), 3);
    EXPECT_EQ(soldier->getLowerBody().getCurrentState(), 0);
    EXPECT_EQ(soldier->getUpperBody().getCurrentState(), 1);
    EXPECT_FALSE(soldier->isFirstPerson());  // no local human player
    EXPECT_NE(soldier->getKitId(), -1);
    auto* armour = static_cast<IArmor*>(soldier->queryComponent(IID_IArmor, IID_IArmor));
    ASSERT_NE(armour, nullptr);
    EXPECT_FLOAT_EQ(armour->getHitPoints(), 80.0f);
    runLine("Object.showAnimationStateInfo");
    const std::string info = channel();
    EXPECT_EQ(info.rfind("\nSTREAM_INFO: Lower State: Lb_Stand speed:", 0), 0u) << info;
    EXPECT_NE(info.find("Upper State: Ub_Aim speed:"), std::string::npos) << info;
    // Dead, it takes neither damage nor healing.
    runLine("Object.handleDamage 500");
    const float dead = armour->getHitPoints();
    runLine("Object.handleDamage -50");
    EXPECT_FLOAT_EQ(armour->getHitPoints(), dead);

    // Another object, or none, answers none of the six.
    world.manager->setActiveObject(world.createObject(world.createTemplate("SimpleObject", "box")));
    for (const char* line : {"Object.handleDamage 1", "Object.showAnimationStateInfo", "Object.addItem pistol 2"})
        EXPECT_EQ(runLine(line), "Unknown object or method!") << line;
    world.manager->setActiveObject(nullptr);
    EXPECT_EQ(runLine("Object.setFirstPerson 0"), "Unknown object or method!");
    world.manager->deleteAllRegisteredObjects();
    vosk::anim::AnimationStateMachine::close();
}

}  // namespace
