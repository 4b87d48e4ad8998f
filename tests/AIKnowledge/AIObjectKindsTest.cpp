// The four kinds of AI object that AI templates make: which kind a template's flags choose, their
// plug-ins, their records per side and the grids they are filed in, side changes through a
// vehicle, the parts a primary links, and what many objects made and destroyed leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/InstanceObserverManager.h"
#include "support/ConsoleLine.h"
#include "support/TextCount.h"
#include "Engine/Io/AssertCapture.h"
#include "AI/Module/AITemplateManagers.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;

namespace {

constexpr uint32_t kNone = ai::kNoInformation;

// A world object that can carry parts: its AI component is the test's.
class Thing final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IObject || iid == vosk::zarn::world::IID_ICompositeObject)
            return const_cast<Thing*>(this);
        return nullptr;
    }
};

// A grid that writes down every call: "add", "remove", "safe" and "update" with the side, whether
// of units, and the handle; it files what it is given as the grids do.
struct RecordingGrid final : ai::IAIInformationGrid {
    void addInfo(unsigned int handle) override {
        note("add", handle);
        if (ai::informationOf(handle) != nullptr) filed.insert(handle);
    }
    void removeInfo(unsigned int handle) override {
        note("remove", handle);
        filed.erase(handle);
    }
    bool safeRemoveInfo(unsigned int handle, ai::IAIInformationGridPredicate*) override {
        note("safe", handle);
        filed.erase(handle);
        return true;
    }
    void updatePosition(unsigned int handle) override { note("update", handle); }
    void addAndUpdatePosition(unsigned int handle) override {
        note("follow", handle);
        if (ai::informationOf(handle) != nullptr) filed.insert(handle);
    }
    void getAllInformation(std::vector<unsigned int>& out, ai::IAIInformationGridPredicate*,
                           ai::IAIInformationGridPredicate*) override {
        out.assign(filed.begin(), filed.end());
    }
    void getInformationWithinCircle(const vosk::zarn::Vec2&, float, std::vector<unsigned int>&,
                                    ai::IAIInformationGridPredicate*) const override {}
    void getInformationWithinFrustum(const vosk::zarn::Frustum&, std::vector<unsigned int>&,
                                     ai::IAIInformationGridPredicate*) const override {}
    void getInformationWithinRectangle(const vosk::zarn::Vec2&, const vosk::zarn::Vec2&, std::vector<unsigned int>&,
                                       ai::IAIInformationGridPredicate*) const override {}
    void note(const char* what, unsigned int handle) {
        *log << what << " " << side << (unit ? "u" : "") << ":" << handle << ";";
    }
    std::set<unsigned int> filed;
    std::ostringstream* log = nullptr;
    int side = 0;
    bool unit = false;
};

struct GridWorld final : ai::IAIEnvironment {
    GridWorld() {
        for (int side = 0; side < 3; ++side)
            for (int unit = 0; unit < 2; ++unit) {
                RecordingGrid& grid = grids[side][unit];
                grid.log = &log;
                grid.side = side;
                grid.unit = unit != 0;
            }
    }
    ai::IAIInformationGrid* getInformationGrid(int side, bool unit) override { return &grids[side][unit ? 1 : 0]; }
    bool filed(int side, uint32_t handle, bool unit = false) const {
        return grids[side][unit ? 1 : 0].filed.count(handle) != 0;
    }
    std::string take() {
        std::string text = log.str();
        log.str("");
        return text;
    }
    RecordingGrid grids[3][2];
    std::ostringstream log;
};

struct AIObjectKinds : ::testing::Test {
    AIObjectKinds() {
        module->init();
        run("AI.reset");
        run("aiSettings.setNSides 2");
    }
    ~AIObjectKinds() override {
        for (ai::AIObject* object : made) object->release();
        module->close();
        module->release();
        ai::Module::kill();
    }
    std::string run(const std::string& line) { return korrin_test::runLine(line); }
    // A template of the kind, with the plug-ins of the kinds listed.
    std::shared_ptr<ai::AITemplate> kind(bool secondary, bool shared, std::initializer_list<int> plugIns = {}) {
        auto t = std::make_shared<ai::AITemplate>("Kind");
        t->secondary = secondary;
        t->commonKnowledge = shared;
        for (int k : plugIns) {
            switch (k) {
                case ai::AOKCover: t->addPlugIn(std::make_shared<ai::AITemplateCover>()); break;
                case ai::AOKPhysical: t->addPlugIn(std::make_shared<ai::AITemplatePhysical>()); break;
                case ai::AOKMobile: t->addPlugIn(std::make_shared<ai::AITemplateMobile>()); break;
                case ai::AOKUnit: t->addPlugIn(std::make_shared<ai::AITemplateUnit>()); break;
                default: break;
            }
        }
        templates.push_back(t);
        return t;
    }
    // The AI object of the template for the world object, which carries it.
    ai::AIObject* object(const std::shared_ptr<ai::AITemplate>& t, Thing& world, int side = 0) {
        auto* aiObject = static_cast<ai::AIObject*>(t->createObject(side, &world));
        world.mAIObjectComp = aiObject;
        made.push_back(aiObject);
        return aiObject;
    }
    static ai::Information* record(uint32_t handle) { return ai::informationOf(handle); }
    // The reports after the first `from`, as "expression|message;" each.
    std::string reportsSince(size_t from) {
        std::string text;
        const auto& all = asserts.get();
        for (size_t i = from; i < all.size(); ++i) text += all[i].expression + "|" + all[i].message + ";";
        return text;
    }
    static uint32_t held(ai::AIObject* object, int side) {
        return static_cast<ai::AIObjectReal*>(object)->heldHandle(side);
    }

    korrin_test::AssertCapture asserts;
    ai::Module* module = new ai::Module();
    GridWorld world;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<ai::AIObject*> made;
};

// A template plug-in whose capability cannot make its object plug-in.
struct BrokenArmament final : ai::AITemplatePlugIn {
    ai::AIObjectPlugIn* createPlugIn(ai::AIObject*, ai::AITemplate*) override { return nullptr; }
    int getId() const override { return ai::AOKArmament; }
};

// ---- templates: the kind, the plug-ins, the flags ------------------------------------------------

TEST_F(AIObjectKinds, TheTemplatesTwoFlagsChooseTheKind) {
    struct Case {
        bool secondary, shared;
        const char* kind;
        bool component;  // answers as an object component
    };
    const Case cases[] = {
        {false, false, "PrimaryReal", true},
        {false, true, "PrimaryShared", false},
        {true, false, "SecondaryReal", true},
        {true, true, "SecondaryShared", false},
    };
    Thing things[4];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Thing& thing = things[&c - cases];
        ai::AIObject* o = object(kind(c.secondary, c.shared), thing, 1);
        const char* got = dynamic_cast<ai::AIObjectPrimaryReal*>(o)       ? "PrimaryReal"
                          : dynamic_cast<ai::AIObjectPrimaryShared*>(o)   ? "PrimaryShared"
                          : dynamic_cast<ai::AIObjectSecondaryReal*>(o)   ? "SecondaryReal"
                          : dynamic_cast<ai::AIObjectSecondaryShared*>(o) ? "SecondaryShared"
                                                                          : "none";
        EXPECT_STREQ(got, c.kind);
        EXPECT_EQ(o->isPrimary(), !c.secondary);
        EXPECT_EQ(o->getSide(), 1);
        EXPECT_EQ(o->queryInterface(vosk::zarn::world::IID_IObjectComponent) != nullptr, c.component);
        EXPECT_EQ(o->queryInterface(ai::IID_IAIObject), o);
        // No plug-ins: flag word 0, no capability; no record before init.
        EXPECT_EQ(o->getFlags(), 0u);
        EXPECT_FALSE(o->isCover() || o->isPhysical() || o->isMobile() || o->isUnit() || o->isArmament());
        thing.mAIObjectComp = nullptr;
    }
    EXPECT_EQ(world.take(), "");
}

TEST_F(AIObjectKinds, PlugInsTakeTheSlotOfTheirKindAndTheirRecordsTheInformationNumbers) {
    run("AITemplate.create Soldier");
    run("AITemplate.addType ITSoldier");
    run("AITemplatePlugIn.create Physical Body");
    run("AITemplate.addPlugIn Body");
    ai::AITemplate* soldier = ai::AITemplateManager::m_instance->getTemplate("Soldier");
    EXPECT_EQ(soldier->types, 1 << 22);
    EXPECT_EQ(soldier->getFlags(), 2u);
    ai::AITemplatePlugIn* body = soldier->getPlugIn(ai::AOKPhysical);
    ASSERT_NE(body, nullptr);
    // Added once more, the same plug-in stays where it is, alive.
    run("AITemplate.addPlugIn Body");
    EXPECT_EQ(soldier->getPlugIn(ai::AOKPhysical), body);
    EXPECT_EQ(soldier->getFlags(), 2u);
    EXPECT_EQ(body->getId(), ai::AOKPhysical);
    Thing thing;
    auto* o = static_cast<ai::AIObject*>(soldier->createObject(1, &thing));
    made.push_back(o);
    EXPECT_TRUE(o->isOfType(ai::ITSoldier));
    EXPECT_FALSE(o->isOfType(ai::ITCover));
    EXPECT_TRUE(o->isPhysical());
    EXPECT_EQ(o->getPlugIn(ai::AOKPhysical)->getId(), ai::AOKPhysical);
    ai::Information* r = record(o->getInformation(1));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getPlugInFlags(), 64u | 1u);  // bit 6 always; the physical information plug-in is number 0
    EXPECT_NE(r->getPlugIn(ai::IPTPhysical), nullptr);

    // The variant within the kind is 1 for the three-dimensional control information only.
    const std::pair<const char*, int> variants[] = {{"Cover", 0},        {"Mobile", 0}, {"Physical", 0},
                                                    {"Armament", 0},     {"Unit", 0},   {"ControlInfo", 0},
                                                    {"ControlInfo3d", 1}};
    for (const auto& [type, variant] : variants) {
        run(std::string("AITemplatePlugIn.create ") + type + " P" + type);
        auto* made = ai::AITemplatePlugInManager::m_instance->getTemplatePlugIn(std::string("P") + type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->getTemplateKind(), variant) << type;
    }
    // A capability that makes no object plug-in is reported; the object goes without it.
    auto broken = kind(false, false, {ai::AOKMobile});
    broken->addPlugIn(std::make_shared<BrokenArmament>());
    EXPECT_EQ(broken->getFlags(), (1u << ai::AOKMobile) | (1u << ai::AOKArmament));
    const size_t before = asserts.get().size();
    ai::AIObject* without = object(broken, thing, 1);
    EXPECT_EQ(reportsSince(before), "plugIn != __null|Failed to create plugIn.;");
    EXPECT_EQ(asserts.get().back().path, "AIKnowledge/AITemplate");
    EXPECT_EQ(without->getPlugIn(ai::AOKArmament), nullptr);
    EXPECT_NE(without->getPlugIn(ai::AOKMobile), nullptr);
    // No soldier: no pose, and a camera position asked for is reported and at the origin.
    const size_t soldierless = asserts.get().size();
    EXPECT_EQ(without->getSoldierPose(), 0);
    EXPECT_EQ(without->getSoldierPoseCameraPosition(1), vosk::zarn::Vec3(0, 0, 0));
    EXPECT_EQ(reportsSince(soldierless), "isSoldier|This function only works for soldiers;");
    thing.mAIObjectComp = nullptr;
}

// ---- records per side, grids and side changes ----------------------------------------------------

TEST_F(AIObjectKinds, ASideChangeMovesTheLiveRecordAndKeepsEveryHandle) {
    Thing thing;
    ai::AIObject* o = object(kind(false, false, {ai::AOKPhysical, ai::AOKUnit}), thing);
    o->init();
    for (int side = 0; side <= 2; ++side) EXPECT_EQ(held(o, side), kNone);
    EXPECT_EQ(world.take(), "");
    auto* unit = static_cast<ai::AIObjectUnit*>(o->getPlugIn(ai::AOKUnit));
    unit->setLastPlayerPossesionTime(5.0f);
    o->setSide(0);  // the same side: nothing, not even the unit's time
    EXPECT_EQ(unit->getLastPlayerPossesionTime(), 5.0f);

    // Side 1: the live record, in side 1's grid of units.
    o->setSide(1);
    EXPECT_EQ(unit->getLastPlayerPossesionTime(), -1000.0f);
    const uint32_t one = held(o, 1);
    ai::Information* live = record(one);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->getInformationSort(), ai::Information::Real);
    EXPECT_TRUE(world.filed(1, one, true));
    EXPECT_TRUE(o->isInGrid());
    // Side 2 asks: a known record in side 2's grid.
    const uint32_t two = o->getInformation(2);
    ai::Information* known = record(two);
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->getInformationSort(), ai::Information::Known);
    EXPECT_EQ(known->getKnowingSide(), 2);
    EXPECT_TRUE(world.filed(2, two, true));
    // A known record, refreshed as it is made, follows its object in its grid.
    EXPECT_EQ(world.take(), "add 1u:" + std::to_string(one) + ";add 2u:" + std::to_string(two) +
                                ";follow 2u:" + std::to_string(two) + ";");

    // To side 2: both handles stay; side 2's resolves to the live record, side 1's to a new known one.
    o->setSide(2);
    EXPECT_EQ(held(o, 2), two);
    EXPECT_EQ(held(o, 1), one);
    EXPECT_EQ(record(two), live);
    EXPECT_EQ(live->getKnowingSide(), 2);
    ai::Information* left = record(one);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getInformationSort(), ai::Information::Known);
    EXPECT_EQ(left->getKnowingSide(), 1);
    EXPECT_EQ(o->getHandle(live), two);
    EXPECT_EQ(o->getHandle(left), one);
    EXPECT_EQ(world.take(), "add 2u:" + std::to_string(two) + ";add 1u:" + std::to_string(one) +
                                ";follow 1u:" + std::to_string(one) + ";");
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "");

    // Only the own side's entry follows the object.
    o->positionChanged();
    EXPECT_EQ(world.take(), "update 2u:" + std::to_string(two) + ";");
    // Moves on behalf of another side are refused.
    EXPECT_FALSE(o->setPosition(Pos3(7, 0, 7), 1));
    EXPECT_EQ(thing.getAbsolutePosition(), Pos3(0, 0, 0));
    EXPECT_TRUE(o->setPosition(Pos3(7, 0, 7), 2));
    EXPECT_EQ(thing.getAbsolutePosition(), Pos3(7, 0, 7));

    // Side 0's record is reported and made, and no side holds it under getHandle.
    const uint32_t neutral = o->getInformation(0);
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "iSide != 0|;iSide != 0|;");
    EXPECT_EQ(asserts.get().back().path, "AIKnowledge/AIObjectReal");
    EXPECT_EQ(o->getHandle(record(neutral)), kNone);
    world.take();
    // Out of its grid the own side's record is deleted without a word to the grid; another side's
    // always leaves its grid.
    o->removeFromGrid();
    EXPECT_FALSE(o->isInGrid());
    o->deleteInformation(2);
    o->deleteInformation(1);
    EXPECT_EQ(world.take(), "remove 2u:" + std::to_string(two) + ";remove 1u:" + std::to_string(one) + ";");
    EXPECT_EQ(held(o, 2), kNone);
    EXPECT_EQ(record(two), nullptr);
    // While in its grid it leaves it, and the flag clears.
    const uint32_t again = o->getInformation(2);
    world.take();
    EXPECT_TRUE(o->isInGrid());
    o->deleteInformation(2);
    EXPECT_FALSE(o->isInGrid());
    EXPECT_EQ(world.take(), "remove 2u:" + std::to_string(again) + ";");

    // The knowledge base has room for sides 0 to 2: side 3 is reported and refused everywhere.
    const size_t before = asserts.get().size();
    o->setSide(3);
    EXPECT_EQ(o->getSide(), 2);
    EXPECT_EQ(o->getInformation(3), kNone);
    EXPECT_EQ(o->createInformation(3), kNone);
    o->deleteInformation(-1);
    EXPECT_EQ(reportsSince(before),
              "iNewSide >= 0 && iNewSide <= IAISettings::getInstance()->getNSides()|;"
              "iSide >= 0 && iSide <= 2|Side 3 is outside the sides the AI knows (0 to 2);"
              "iSide >= 0 && iSide <= 2|Side 3 is outside the sides the AI knows (0 to 2);"
              "iSide >= 0 && iSide <= 2|Side -1 is outside the sides the AI knows (0 to 2);");
    thing.mAIObjectComp = nullptr;
}

TEST_F(AIObjectKinds, ASharedObjectKeepsOneRecordForEverySideInTheNeutralGrid) {
    Thing thing;
    ai::AIObject* o = object(kind(false, true, {ai::AOKCover, ai::AOKUnit}), thing, 1);
    o->init();
    const uint32_t handle = o->getInformation(1);
    ASSERT_NE(record(handle), nullptr);
    EXPECT_EQ(o->getInformation(2), handle);
    EXPECT_EQ(o->getInformation(0), handle);  // the side is not looked at
    EXPECT_EQ(record(handle)->getInformationSort(), ai::Information::Real);
    EXPECT_EQ(world.take(), "add 0u:" + std::to_string(handle) + ";");
    o->setSide(2);
    EXPECT_EQ(o->getSide(), 2);
    EXPECT_EQ(o->getInformation(1), handle);
    EXPECT_EQ(world.take(), "");
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "");
    thing.mAIObjectComp = nullptr;
}

// ---- the parts of a vehicle -------------------------------------------------------------------------

TEST_F(AIObjectKinds, AVehicleLinksItsPartsUpToTheNextPrimaryAndTheyShareItsSide) {
    // jeep: seat (gun under it), rack, trailer (a primary with a hitch under it), spare after the
    // trailer. Siblings come before children.
    Thing jeep, seat, gun, rack, trailer, hitch, spare;
    jeep.addChild(&seat);
    jeep.addChild(&rack);
    jeep.addChild(&trailer);
    jeep.addChild(&spare);
    seat.addChild(&gun);
    trailer.addChild(&hitch);
    auto vehicle = kind(false, false, {ai::AOKCover, ai::AOKPhysical, ai::AOKMobile});
    auto part = kind(true, false, {ai::AOKCover, ai::AOKPhysical, ai::AOKUnit});
    ai::AIObject* car = object(vehicle, jeep);
    ai::AIObject* seatAi = object(part, seat);
    ai::AIObject* gunAi = object(part, gun);
    ai::AIObject* rackAi = object(part, rack);
    ai::AIObject* trailerAi = object(vehicle, trailer);
    ai::AIObject* hitchAi = object(part, hitch);
    ai::AIObject* spareAi = object(part, spare);
    car->init();
    int it = car->getFirstSecondaryObjectIterator();
    std::vector<ai::AIObject*> parts;
    while (ai::AIObject* p = car->getSecondaryObject(it)) parts.push_back(p);
    EXPECT_EQ(parts, (std::vector<ai::AIObject*>{seatAi, rackAi, gunAi}));
    EXPECT_EQ(it, -1);
    it = 3;
    EXPECT_EQ(car->getSecondaryObject(it), nullptr);  // the iterator at the count
    EXPECT_EQ(it, -1);
    EXPECT_EQ(seatAi->getPrimaryObject(), car);
    EXPECT_EQ(spareAi->getPrimaryObject(), nullptr);
    EXPECT_EQ(hitchAi->getPrimaryObject(), nullptr);

    // A change started at a part reaches the vehicle and each of its parts once.
    seatAi->setSide(1);
    for (ai::AIObject* o : {car, seatAi, rackAi, gunAi}) EXPECT_EQ(o->getSide(), 1);
    for (ai::AIObject* o : {trailerAi, hitchAi, spareAi}) EXPECT_EQ(o->getSide(), 0);
    // Parts are never filed; the vehicle's live record is.
    // (The seat asks for the vehicle's side-1 record before the vehicle changes: a known one,
    // which the vehicle's change then replaces under the same handle.)
    const std::string carOne = std::to_string(held(car, 1));
    EXPECT_EQ(world.take(), "add 1:" + carOne + ";follow 1:" + carOne + ";add 1:" + carOne + ";");

    // A part's record for side 2 carries the vehicle's cover and physical knowledge of side 2 and
    // its own unit plug-in.
    const uint32_t seatTwo = seatAi->getInformation(2);
    const uint32_t carTwo = held(car, 2);
    ASSERT_NE(record(carTwo), nullptr);
    ai::Information* r = record(seatTwo);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getPlugInFlags(), 64u | (1u << ai::IPTCover) | (1u << ai::IPTPhysical) | (1u << ai::IPTUnit));
    for (int linked : {ai::IPTCover, ai::IPTPhysical}) {
        EXPECT_EQ(r->getPlugIn(linked)->getDescribedHandle(), carTwo) << linked;
        EXPECT_EQ(r->getPlugIn(linked)->described()->getAIObject(), car) << linked;
    }
    EXPECT_EQ(r->getPlugIn(ai::IPTUnit)->described(), r);
    EXPECT_EQ(world.take(), "add 2:" + std::to_string(carTwo) + ";follow 2:" + std::to_string(carTwo) + ";");
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "");

    // A vehicle that goes lets its parts go; they keep their own records.
    jeep.mAIObjectComp = nullptr;
    made.erase(std::find(made.begin(), made.end(), car));
    car->release();
    EXPECT_EQ(seatAi->getPrimaryObject(), nullptr);
    EXPECT_NE(record(seatTwo), nullptr);
    EXPECT_EQ(r->getPlugIn(ai::IPTPhysical)->described(), r);  // the vehicle's record is gone
    for (Thing* t : {&seat, &gun, &rack, &trailer, &hitch, &spare}) t->mAIObjectComp = nullptr;
}

// ---- observers, a full table, many objects ---------------------------------------------------------

struct Watch final : ai::InstanceObserverManager<ai::AIObject>::Observer {
    void instanceCreated(const ai::AIObject* o) override { seen.push_back("+" + std::to_string(o->getSide())); }
    void instanceDestroyed(const ai::AIObject* o) override { seen.push_back("-" + std::to_string(o->getSide())); }
    std::vector<std::string> seen;
};

TEST_F(AIObjectKinds, ObserversHearOfObjectsOnlyWhileAManagerExists) {
    Thing thing;
    auto t = kind(false, false);
    t->createObject(1, &thing)->release();
    ai::InstanceObserverManager<ai::AIObject> observers;
    Watch first, second;
    observers.addObserver(&first);
    observers.addObserver(&second);
    ai::InstanceObserverManager<ai::AIObject>::m_instance = &observers;
    t->createObject(2, &thing)->release();
    ai::InstanceObserverManager<ai::AIObject>::m_instance = nullptr;
    t->createObject(1, &thing)->release();
    EXPECT_EQ(first.seen, (std::vector<std::string>{"+2", "-2"}));
    EXPECT_EQ(second.seen, first.seen);
}

TEST_F(AIObjectKinds, ARecordTheFullTableCannotTakeIsNotKept) {
    ai::InformationDummy filler(Pos3(0, 0, 0), 1, 0);
    std::vector<uint32_t> taken;
    for (uint32_t h = ai::informationManager->registerInformation(&filler); h != 0;
         h = ai::informationManager->registerInformation(&filler))
        taken.push_back(h);
    EXPECT_EQ(taken.size(), 65535u);
    Thing thing;
    ai::AIObject* o = object(kind(false, false, {ai::AOKPhysical}), thing, 1);
    EXPECT_EQ(o->getInformation(1), kNone);
    EXPECT_EQ(o->getInformation(2), kNone);
    const std::string printed = asserts.output();
    // One warning in the process at most: this test may not be the first to fill a table.
    EXPECT_LE(korrin_test::occurrences(printed, "The information table is full"), 1) << printed;
    EXPECT_EQ(world.take(), "");
    // A slot freed is taken at the next question.
    ai::informationManager->unregisterInformation(taken.back());
    const uint32_t handle = o->getInformation(1);
    EXPECT_EQ(handle, taken.back() + (1u << 16));
    EXPECT_EQ(record(handle)->getAIObject(), o);
    for (size_t i = 0; i + 1 < taken.size(); ++i) ai::informationManager->unregisterInformation(taken[i]);
    thing.mAIObjectComp = nullptr;
}

// Ten thousand objects of the four kinds, vehicles with a part each, made and destroyed in rounds
// with side changes in between: after the first round the pools grow no more, and no handle is
// left registered.
TEST_F(AIObjectKinds, TenThousandObjectsLeaveThePoolsFlatAndNoHandleBehind) {
    auto chunks = [] {
        return std::vector<unsigned>{ai::AIPooled<ai::AIObjectPrimaryReal, 20>::s_pool.getChunkCount(),
                                     ai::AIPooled<ai::AIObjectPrimaryShared, 20>::s_pool.getChunkCount(),
                                     ai::AIPooled<ai::AIObjectSecondaryReal, 20>::s_pool.getChunkCount(),
                                     ai::AIPooled<ai::AIObjectSecondaryShared, 20>::s_pool.getChunkCount()};
    };
    const std::shared_ptr<ai::AITemplate> kinds[2][2] = {
        {kind(false, false, {ai::AOKPhysical, ai::AOKUnit}), kind(false, true, {ai::AOKCover})},
        {kind(true, false, {ai::AOKPhysical, ai::AOKUnit}), kind(true, true, {ai::AOKCover})}};
    constexpr int kPairs = 50;  // 100 objects a round, 100 rounds
    std::vector<uint32_t> issued;
    std::vector<unsigned> afterFirst;
    for (int round = 0; round < 100; ++round) {
        std::vector<Thing> vehicles(kPairs), seats(kPairs);
        std::vector<ai::AIObject*> objects;
        for (int i = 0; i < kPairs; ++i) {
            const bool shared = i % 2 == 1;
            vehicles[size_t(i)].addChild(&seats[size_t(i)]);
            auto* v = static_cast<ai::AIObject*>(kinds[0][shared]->createObject(0, &vehicles[size_t(i)]));
            auto* s = static_cast<ai::AIObject*>(kinds[1][shared]->createObject(0, &seats[size_t(i)]));
            vehicles[size_t(i)].mAIObjectComp = v;
            seats[size_t(i)].mAIObjectComp = s;
            v->init();
            objects.push_back(v);
            objects.push_back(s);
        }
        for (ai::AIObject* o : objects) {
            o->setSide(1 + (round + o->getSide()) % 2);
            issued.push_back(o->getInformation(1));
            issued.push_back(o->getInformation(2));
            o->setSide(o->getSide() == 1 ? 2 : 1);
        }
        // Parts and vehicles go in either order.
        for (size_t i = 0; i < objects.size(); ++i) objects[round % 2 == 0 ? i : objects.size() - 1 - i]->release();
        for (auto& t : vehicles) t.mAIObjectComp = nullptr;
        for (auto& t : seats) t.mAIObjectComp = nullptr;
        if (round == 0)
            afterFirst = chunks();
        else
            ASSERT_EQ(chunks(), afterFirst) << "round " << round;
    }
    for (unsigned c : afterFirst) EXPECT_GT(c, 0u);
    size_t live = 0;
    for (uint32_t h : issued) live += h != kNone && ai::informationManager->isRegistered(h) ? 1 : 0;
    EXPECT_EQ(live, 0u);
    EXPECT_EQ(ai::informationManager->getFirstFree() != 0, true);
    EXPECT_EQ(korrin_test::reportsButOfStandInBodies(asserts), "");
}

}  // namespace
