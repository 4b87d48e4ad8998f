// The walks over a vehicle's tree of parts (spawn points, the parts that take the occupant's input,
// the position ids, a soldier's physics while it rides, the exit line test's predicate) on trees
// built from test templates, and seats: their template's commands and script form, and the seat
// taking a soldier and letting it go.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "ObjectTreePath.h"
#include "Engine/Core/IBase.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldObject/IPhysics.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "WorldObjTemplQV/SeatObject.h"
#include "engine/console/ConsoleObjects.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::childAt;
using korrin_test::runLine;

namespace {

// Bundle kinds under the class ids the walks look for, which this test world has no class of.
template <uint32_t Id>
class PartTemplate final : public GameTemplateKind<PartTemplate<Id>, BundleTemplate, Id> {};
constexpr uint32_t kSpawnPointId = 38045, kEngineId = 38006, kWingId = 38019;

class PartModule final : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({kSpawnPointId, "test.SpawnPoint", &PartTemplate<kSpawnPointId>::create});
        classes.push_back({kEngineId, "test.Engine", &PartTemplate<kEngineId>::create});
        classes.push_back({kWingId, "test.Wing", &PartTemplate<kWingId>::create});
    }
};

// A player whose current object is the one it is given, and who takes any vehicle.
class Sitter final : public Player {
public:
    IObject* getVehicle() override { return current; }
    bool setVehicle(IObject* object, int) override {
        controlled = object;
        return true;
    }
    IObject* current = nullptr;
    IObject* controlled = nullptr;
};

struct TreeWalks : ::testing::Test {
    TreeWalks() {
        static const bool registered = mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        (void)registered;
        auto* parts = new PartModule();
        classManager->registerServer(parts);
        parts->release();
        module = new ObjTemplQVModule();
        classManager->registerServer(module);
        module->init();
        objectTemplateManager->registerTemplateClass(kSpawnPointId, "TestSpawnPoint");
        objectTemplateManager->registerTemplateClass(kEngineId, "TestEngine");
        objectTemplateManager->registerTemplateClass(kWingId, "TestWing");
        world.takeChannel();
    }
    ~TreeWalks() override {
        objectTemplateManager->setActiveObjectTemplate(nullptr);
        world.manager->deleteAllRegisteredObjects();
        module->release();
    }
    // A bundle template of the kind with the named children, in order.
    BundleTemplate* kind(const char* kindName, const std::string& name,
                         std::initializer_list<const char*> children = {}) {
        auto* t = world.createTemplate<BundleTemplate>(kindName, name);
        for (const char* child : children) t->addTemplate(child);
        return t;
    }
    IObject* build(const std::string& name) { return objectTemplateManager->getTemplate(name)->createObject(); }
    static IPlayerControlObject* control(IObject* o) {
        return static_cast<IPlayerControlObject*>(o->queryInterface(IID_IPlayerControlObject));
    }
    std::string channelText() { return korrin_test::takeChannelText(world.channel); }

    simple_world::SimpleWorld world;
    ObjTemplQVModule* module = nullptr;
};

// ---- Spawn points and input parts -----------------------------------------------------------------

TEST_F(TreeWalks, SpawnPointsBreadthFirstAfterWhatTheListHolds) {
    kind("TestSpawnPoint", "spawnA");
    kind("TestSpawnPoint", "spawnB");
    kind("Bundle", "frame", {"spawnB"});
    // The root is a spawn point itself; B is the child of A's earlier sibling.
    kind("TestSpawnPoint", "carrier", {"frame", "spawnA"});
    IObject* root = build("carrier");
    IObject* a = childAt(root, {1});
    IObject* b = childAt(root, {0, 0});
    IObject* kept1 = build("spawnA");
    IObject* kept2 = build("spawnB");
    std::vector<IObject*> found{kept1, kept2};
    findSpawnPoints(root, found);
    EXPECT_EQ(found, (std::vector<IObject*>{kept1, kept2, root, a, b}));
    // Again: the walk starts afresh; a null root changes nothing.
    std::vector<IObject*> again;
    findSpawnPoints(root, again);
    findSpawnPoints(nullptr, again);
    EXPECT_EQ(again, (std::vector<IObject*>{root, a, b}));
    EXPECT_EQ(channelText(), "");
}

TEST_F(TreeWalks, InputPartsOfTheOwnTreeNotOfANestedPosition) {
    kind("TestEngine", "engine");
    kind("TestEngine", "bigEngine", {"engine"});
    kind("TestWing", "wing", {"engine"});
    world.createTemplate<CameraTemplate>("Camera", "cam");
    kind("PlayerControlObject", "turret", {"engine"});
    kind("PlayerControlObject", "plane", {"turret", "wing", "cam"});
    IObject* plane = build("plane");
    std::list<IPlayerObject*> parts;
    findPlayerInputObjects(plane, parts);
    // The wing and the camera, then the engine below the wing; the turret's engine is its own.
    const std::list<IPlayerObject*> expected{static_cast<IPlayerObject*>(childAt(plane, {1})),
                                             static_cast<IPlayerObject*>(childAt(plane, {2})),
                                             static_cast<IPlayerObject*>(childAt(plane, {1, 0}))};
    EXPECT_EQ(parts, expected);
    // A root that is an engine is taken alone, whatever lies below it; the list is not emptied.
    IObject* big = build("bigEngine");
    findPlayerInputObjects(big, parts);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts.back(), static_cast<IPlayerObject*>(big));
}

// ---- Position ids ----------------------------------------------------------------------------------

TEST_F(TreeWalks, PositionIdsFillTheSmallestFreeIdsKeepingDuplicatesAndNegatives) {
    auto pco = [this](const std::string& name, int id, std::initializer_list<const char*> children = {}) {
        auto* t = static_cast<PlayerControlObjectTemplate*>(kind("PlayerControlObject", name, children));
        t->setPcoId(id);
    };
    pco("zeroA", 0);
    pco("zeroB", 0);
    pco("negative", -5);
    pco("open", -1);
    pco("root", -1, {"zeroA", "zeroB", "negative", "open"});
    IObject* root = build("root");
    postInitPcoId(root);
    // The root, first without an id, gets 1 over the two 0s, which both keep theirs; -5 stays and is
    // never handed out; the last one gets 2.
    EXPECT_EQ(control(root)->getPcoId(), 1);
    EXPECT_EQ(control(childAt(root, {0}))->getPcoId(), 0);
    EXPECT_EQ(control(childAt(root, {1}))->getPcoId(), 0);
    EXPECT_EQ(control(childAt(root, {2}))->getPcoId(), -5);
    IPlayerControlObject* open = control(childAt(root, {3}));
    EXPECT_EQ(open->getPcoId(), 2);
    open->setPcoId(5);
    EXPECT_EQ(open->getPcoId(), 2);
    // A second tree starts from nothing the first left behind.
    IObject* other = build("open");
    postInitPcoId(other);
    EXPECT_EQ(control(other)->getPcoId(), 0);
}

// ---- A soldier's physics while it rides -----------------------------------------------------------

TEST_F(TreeWalks, ARidingSoldierLeavesTheLandscapeAndStaticGroupsAfterThePair) {
    for (const char* name : {"hand", "body"}) {
        auto* t = kind("Bundle", name,
                       std::string(name) == "body" ? std::initializer_list<const char*>{"hand"}
                                                   : std::initializer_list<const char*>{});
        t->setHasMobilePhysics(true);
        t->setHasCollisionPhysics(true);
    }
    IObject* body = build("body");
    IObject* hand = body->getChild();
    ASSERT_NE(hand, nullptr);
    auto response = [](IObject* o) {
        return static_cast<IResponsePhysics*>(o->queryComponent(IID_IResponsePhysics, IID_IResponsePhysics));
    };
    ASSERT_NE(response(body), nullptr);
    ASSERT_NE(response(hand), nullptr);
    ASSERT_NE(body->getPhysicsNode(), nullptr);
    response(body)->addToCollisionGroup(1 | 16);
    auto* soldier = static_cast<IPlayerObject*>(body);
    disablePhysicsOnSoldier(soldier);
    for (IObject* o : {body, hand}) {
        EXPECT_EQ(response(o)->getCollisionGroups() & 3u, 3u);
        EXPECT_TRUE(o->getPhysicsNode()->getHasSeparatePhysicsUpdate());
    }
    reenablePhysicsOnSoldier(soldier);
    // The landscape bit it had before is gone too; the other bits stay.
    EXPECT_EQ(response(body)->getCollisionGroups(), 16u);
    EXPECT_EQ(response(hand)->getCollisionGroups() & 3u, 0u);
    for (IObject* o : {body, hand}) EXPECT_FALSE(o->getPhysicsNode()->getHasSeparatePhysicsUpdate());
    disablePhysicsOnSoldier(nullptr);
    reenablePhysicsOnSoldier(nullptr);
}

// ---- The exit line test's predicate ---------------------------------------------------------------

TEST_F(TreeWalks, TheExitPredicateRefusesTheVehicleSoldiersAndObjectsWithoutTheFlags) {
    kind("Bundle", "part");
    kind("PlayerControlObject", "car", {"part"});
    kind("Bundle", "wall");
    IObject* car = build("car");
    IObject* part = car->getChild();
    IObject* wall = build("wall");
    IObject* bare = build("wall");
    auto* soldierTemplate = world.createTemplate<QVSoldierTemplate>("QVSoldier", "trooper");
    IObject* soldier = soldierTemplate->createObject();
    ASSERT_NE(soldier, nullptr);
    for (IObject* o : {car, part, wall, soldier}) o->updateFlags(512, 0);
    PCOPredicator predicate(static_cast<ICompositeObject*>(car), 512);
    EXPECT_EQ(predicate.getFlags(), 512u);
    EXPECT_TRUE(predicate.performCulling(wall));
    EXPECT_TRUE(predicate.predicate(wall));
    EXPECT_FALSE(predicate.predicate(bare)) << "without bit 9";
    EXPECT_FALSE(predicate.predicate(soldier)) << "a soldier";
    EXPECT_FALSE(predicate.predicate(car)) << "the vehicle itself";
    EXPECT_FALSE(predicate.predicate(part)) << "a part of the vehicle";
    EXPECT_FALSE(predicate.predicate(nullptr));
    // Every bit of the mask is needed.
    PCOPredicator both(nullptr, 512 | 4096);
    EXPECT_FALSE(both.predicate(wall));
    wall->updateFlags(4096, 0);
    EXPECT_TRUE(both.predicate(wall));
    soldier->release();
}

// ---- Seats -----------------------------------------------------------------------------------------

SeatObjectTemplate* seatTemplate(const std::string& name) {
    auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
    return t != nullptr ? static_cast<SeatObjectTemplate*>(t->queryImplementation(CID_SeatObjectTemplate)) : nullptr;
}

TEST_F(TreeWalks, SeatCommandsAddFlagBitsAndReplaceNamesOnlyOnASeatTemplate) {
    const std::pair<const char*, const char*> steps[] = {
        {"ObjectTemplate.create SeatObject seat", "seat"},
        {"ObjectTemplate.seatFlags", "0"},
        {"ObjectTemplate.seatAnimationUpperBody", ""},
        {"ObjectTemplate.seatAnimationLowerBody", ""},
        {"ObjectTemplate.seatFlags 2", ""},
        {"ObjectTemplate.seatFlags 8", ""},
        {"ObjectTemplate.seatFlags", "10"},
        {"ObjectTemplate.seatFlags 0", ""},
        {"ObjectTemplate.seatFlags", "10"},
        {"ObjectTemplate.seatFlags 1 2", "Properties only takes one argument!"},
        {"ObjectTemplate.seatFlags", "10"},
        {"ObjectTemplate.seatAnimationUpperBody Ub_Sit", ""},
        {"ObjectTemplate.seatAnimationUpperBody Ub_Drive", ""},
        {"ObjectTemplate.seatAnimationUpperBody", "Ub_Drive"},
        {"ObjectTemplate.seatAnimationLowerBody", ""},
        // A seat template takes no player-control command, and the other way round.
        {"ObjectTemplate.pcoFlags", "Unknown object or method!"},
        {"ObjectTemplate.pcoFlags 4", "Unknown object or method!"},
        {"ObjectTemplate.create PlayerControlObject car", "car"},
        {"ObjectTemplate.seatFlags", "Unknown object or method!"},
        {"ObjectTemplate.seatAnimationLowerBody x", "Unknown object or method!"},
    };
    for (const auto& [line, answer] : steps) EXPECT_EQ(runLine(line), answer) << line;
    objectTemplateManager->setActiveObjectTemplate(seatTemplate("seat"));
    EXPECT_EQ(runLine("ObjectTemplate.seatFlags"), "10");
    // The names are written back: a text that could not read back is refused and the name kept.
    channelText();
    EXPECT_EQ(runLine("ObjectTemplate.seatAnimationUpperBody Ub\x01z"), "");
    EXPECT_EQ(runLine("ObjectTemplate.seatAnimationUpperBody"), "Ub_Drive");
    const std::string warned = channelText();
    EXPECT_NE(warned.find("seatAnimationUpperBody: \"Ub\\x01z\" refused"), std::string::npos) << warned;
    EXPECT_EQ(seatTemplate("seat")->getSeatAnimationLowerBody(), "");
}

TEST_F(TreeWalks, ASeatsScriptNamesItsBitsAndReadsBackToTheSameFlags) {
    runLine("ObjectTemplate.create SeatObject fresh");
    const std::string bundleLines = simple_world::scriptText(seatTemplate("fresh"));
    EXPECT_EQ(bundleLines.find("seat"), std::string::npos) << bundleLines;
    for (const char* line :
         {"ObjectTemplate.create SeatObject driver", "ObjectTemplate.seatFlags 64",
          "ObjectTemplate.seatFlags c_SeatIsOutside", "ObjectTemplate.seatFlags c_SeatShowHalfBodySoldier",
          "ObjectTemplate.seatAnimationLowerBody Lb_Drive", "ObjectTemplate.seatAnimationUpperBody Ub_Drive"})
        runLine(line);
    SeatObjectTemplate* driver = seatTemplate("driver");
    EXPECT_EQ(driver->getSeatFlags(), 73);
    const std::string script = simple_world::scriptText(driver);
    const std::string tail =
        "ObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\nObjectTemplate.seatFlags c_SeatIsOutside\n"
        "ObjectTemplate.seatFlags 64\nObjectTemplate.seatAnimationUpperBody Ub_Drive\n"
        "ObjectTemplate.seatAnimationLowerBody Lb_Drive\n";
    ASSERT_GE(script.size(), tail.size());
    EXPECT_EQ(script.substr(script.size() - tail.size()), tail);
    EXPECT_EQ(channelText(), "");
    // Read back line by line under another name: the same flags, names and text.
    std::string again = script;
    again.replace(again.find(" driver\n"), 8, " driver2\n");
    std::istringstream lines(again);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(runLine(line), "Unknown object or method!") << line;
    EXPECT_EQ(seatTemplate("driver2")->getSeatFlags(), 73);
    EXPECT_EQ(simple_world::scriptText(seatTemplate("driver2")), again);
    EXPECT_EQ(channelText(), "");
    // One flag is written by its constant's name; any other value writes nothing and warns.
    std::ostringstream word;
    word << ISeatObjectTemplate::SeatShowStandingSoldier << ISeatObjectTemplate::SeatFlags(3);
    EXPECT_EQ(word.str(), "c_SeatShowStandingSoldier");
    EXPECT_EQ(channelText(), "\nSTREAM_WARNING: Error: Unknown SeatFlag");
}

TEST_F(TreeWalks, ASeatHoldsTheSoldierAndPassesOnlyTheFlagsThatShowIt) {
    runLine("ObjectTemplate.create SeatObject outside");
    runLine("ObjectTemplate.seatFlags 8");
    SeatObjectTemplate* t = seatTemplate("outside");
    // The template's interfaces and kinds.
    EXPECT_NE(t->queryInterface(IID_ISeatObjectTemplate), nullptr);
    EXPECT_EQ(static_cast<ISeatObjectTemplate*>(t->queryInterface(IID_ISeatObjectTemplate))->getSeatFlags(), 8);
    EXPECT_EQ(t->queryInterface(IID_IPlayerControlObjectTemplate), nullptr);
    EXPECT_EQ(t->queryImplementation(CID_PlayerControlObjectTemplate), nullptr);
    EXPECT_EQ(t->getClassID(), CID_SeatObjectTemplate);
    IObject* made = t->createObject();
    ASSERT_NE(made, nullptr);
    auto* seat = static_cast<ISeatObject*>(made->queryInterface(IID_ISeatObject));
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(made->queryInterface(IID_IPlayerControlObject), nullptr);
    auto* seatObject = static_cast<SeatObject*>(seat);
    EXPECT_EQ(seat->getSeatFlags(), 8);
    EXPECT_EQ(seatObject->getFlagsForSoldier(), 0) << "the outside bit alone tells the soldier nothing";
    t->setSeatFlags(1);
    EXPECT_EQ(seatObject->getFlagsForSoldier(), 9);
    // The soldier sits exactly at the seat, as its child, and leaves it once.
    kind("Bundle", "body");
    IObject* body = build("body");
    Mat4 away = Mat4::getIdentity();
    away.m[12] = 5;
    static_cast<ICompositeObject*>(body)->setRelativeTransformation(away);
    body->updateFlags(OFIsDisabled, 0);
    Sitter nobody;
    seat->enter(&nobody);
    EXPECT_EQ(seatObject->getOccupant(), nullptr);
    Sitter sitter;
    sitter.current = body;
    seat->enter(&sitter);
    EXPECT_EQ(seatObject->getOccupant(), body);
    EXPECT_EQ(made->getChild(), static_cast<ICompositeObject*>(body));
    EXPECT_EQ(static_cast<ICompositeObject*>(body)->getRelativeTransformation().m[12], 0.0f);
    seat->exit();
    EXPECT_EQ(made->getChild(), nullptr);
    EXPECT_EQ(body->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(seatObject->getOccupant(), nullptr);
    body->updateFlags(OFIsDisabled, 0);
    seat->exit();  // empty: nothing
    EXPECT_NE(body->getFlags() & OFIsDisabled, 0u);
    // Without the world object pool no seat is made.
    IMemoryPool* pool = mObjectMemoryPool;
    mObjectMemoryPool = nullptr;
    channelText();
    EXPECT_EQ(t->createObject(), nullptr);
    mObjectMemoryPool = pool;
    EXPECT_EQ(channelText(), "\nSTREAM_ERROR: mem err");
    mObjectMemoryPool = nullptr;
    channelText();
    EXPECT_EQ(SeatObject::create(IID_ISeatObject, nullptr), nullptr);
    mObjectMemoryPool = pool;
    EXPECT_EQ(channelText(), "\nSTREAM_ERROR: mem err");
    // The factory's seat has no template and no flags; an interface it lacks, or an outer object,
    // gives none.
    auto* bare = static_cast<ISeatObject*>(SeatObject::create(IID_ISeatObject, nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSeatFlags(), 0);
    EXPECT_EQ(SeatObject::create(IID_IPlayerControlObject, nullptr), nullptr);
    EXPECT_EQ(SeatObject::create(IID_ISeatObject, bare), nullptr);
    bare->release();
    // A player-control template and object answer their own interfaces, not a seat's.
    auto* pcoTemplate = static_cast<PlayerControlObjectTemplate*>(kind("PlayerControlObject", "car"));
    EXPECT_NE(pcoTemplate->queryInterface(IID_IPlayerControlObjectTemplate), nullptr);
    EXPECT_EQ(pcoTemplate->queryInterface(IID_ISeatObjectTemplate), nullptr);
    EXPECT_EQ(pcoTemplate->queryImplementation(CID_SeatObjectTemplate), nullptr);
    IObject* car = pcoTemplate->createObject();
    EXPECT_NE(car->queryInterface(IID_IPlayerControlObject), nullptr);
    EXPECT_EQ(car->queryInterface(IID_ISeatObject), nullptr);
}

// A position with a seat puts the soldier into the seat, visible to searches; either way the soldier
// leaves the landscape and static-object collision groups while it rides, and rejoins none of them.
TEST_F(TreeWalks, APositionSeatsItsSoldierWhoRidesOutsideTheLandscapeGroup) {
    runLine("ObjectTemplate.create SeatObject bench");
    runLine("ObjectTemplate.seatFlags 1");
    kind("PlayerControlObject", "cart", {"bench"});
    kind("PlayerControlObject", "sled");
    auto* body = kind("Bundle", "rider");
    body->setHasMobilePhysics(true);
    body->setHasCollisionPhysics(true);
    for (const char* vehicle : {"cart", "sled"}) {
        SCOPED_TRACE(vehicle);
        IObject* root = build(vehicle);
        IObject* soldier = build("rider");
        auto* response =
            static_cast<IResponsePhysics*>(soldier->queryComponent(IID_IResponsePhysics, IID_IResponsePhysics));
        ASSERT_NE(response, nullptr);
        Sitter sitter;
        sitter.current = soldier;
        control(root)->enter(&sitter);
        ASSERT_TRUE(control(root)->isOccupied());
        const bool seated = std::string(vehicle) == "cart";
        EXPECT_EQ(soldier->getParent(),
                  seated ? static_cast<ICompositeObject*>(root->getChild()) : static_cast<ICompositeObject*>(root));
        EXPECT_EQ((soldier->getFlags() & OFIsDisabled) != 0, !seated);
        EXPECT_EQ(response->getCollisionGroups() & 3u, 3u);
        control(root)->exit();
        EXPECT_EQ(soldier->getParent(), nullptr);
        EXPECT_EQ(soldier->getFlags() & OFIsDisabled, 0u);
        EXPECT_EQ(response->getCollisionGroups() & 3u, 0u);
    }
}

}  // namespace
