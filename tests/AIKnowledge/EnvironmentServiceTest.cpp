// The game's environment service over its information grids: the side filters of the area
// queries (friendly units, enemies, hardware, cover), the bot-centred forms on the bot's own
// record, the strategic readings by index (each its own measure of the side, the defaults without a
// strategic object) and the control points of the object manager's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AI/IAITimer.h"
#include "AI/Module/AISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/QVEnvironment.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "../AI/FireStandIns.h"

namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;

namespace {

struct EnvironmentClock final : ai::IAITimer {
    float getGameTime() const override { return 10.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

class EnvironmentBot final : public ai::BotMain {
public:
    explicit EnvironmentBot(int side)
        : BotMain(nullptr, 7, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr,
                  nullptr) {}
};

// What a test object is: its information types, whether it is a unit someone occupies, and its
// cover and mobile plug-ins.
struct EnvironmentKind {
    uint32_t types = 0;
    bool unit = true;
    bool occupied = true;
    bool cover = false;
    float coverSearchRadius = -1.0f;  // below 0: no mobile plug-in
};

// Two sides, 16 x 16 cells a grid; every object is known to both sides (its records filed in the
// grids of sides 1 and 2).
struct EnvironmentService : ::testing::Test {
    EnvironmentService() {
        settings.setNSides(2);
        settings.setInformationGridDimension(16);
        ai::informationManager = &table;
        environment = std::make_unique<ai::QVEnvironment>();
    }
    ~EnvironmentService() override {
        for (ai::AIObject* o : objects) o->release();
        for (korrin_test::ArmouredUnit* u : units) u->release();
        environment.reset();
        ai::informationManager = nullptr;
    }
    ai::AIObject* make(int side, const Pos3& at, const EnvironmentKind& kind = {}) {
        auto t = std::make_shared<ai::AITemplate>("Thing");
        t->types = int(kind.types);
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (kind.unit) t->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        if (kind.cover) t->addPlugIn(std::make_shared<ai::AITemplateCover>());
        if (kind.coverSearchRadius >= 0.0f) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->setCoverSearchRadius(kind.coverSearchRadius);
            t->addPlugIn(mobile);
        }
        auto* body = new korrin_test::ArmouredUnit();
        body->occupied = kind.occupied;
        body->setPosition(at.x, at.y, at.z);
        units.push_back(body);
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, body));
        body->mAIObjectComp = made;
        for (int s = 1; s <= 2; ++s) made->getInformation(s);
        objects.push_back(made);
        templates.push_back(t);
        return made;
    }
    // A bot of the side riding `equipment` (its record for the side).
    EnvironmentBot& bot(int side, ai::AIObject* equipment) {
        bots.push_back(std::make_unique<EnvironmentBot>(side));
        bots.back()->setCurrentEquipment(equipment != nullptr ? equipment->getInformation(side) : 0xFFFFFFFFu);
        return *bots.back();
    }
    static std::vector<unsigned> sorted(std::vector<unsigned> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<unsigned> handles(int side, std::initializer_list<ai::AIObject*> of) {
        std::vector<unsigned> out;
        for (ai::AIObject* o : of) out.push_back(o->getInformation(side));
        return sorted(out);
    }

    korrin_test::AssertCapture capture;
    ai::AISettings settings;
    ai::InformationManager table;
    EnvironmentClock clock;
    std::unique_ptr<ai::QVEnvironment> environment;
    std::vector<ai::AIObject*> objects;
    std::vector<korrin_test::ArmouredUnit*> units;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<std::unique_ptr<EnvironmentBot>> bots;
};

// Units of the bot's own side within 40 of the position, itself among them; not the neutral
// unit beside it nor the enemy; nothing (and the list emptied) while its own record is stale.
TEST_F(EnvironmentService, FriendlyUnitsAreTheOwnSidesWithin40) {
    ai::AIObject* me = make(1, Pos3(100, 0, 100));
    ai::AIObject* near = make(1, Pos3(130, 0, 100));
    make(1, Pos3(141, 0, 100));
    make(0, Pos3(105, 0, 100));
    make(2, Pos3(110, 0, 100));
    std::vector<unsigned> found{12345};
    environment->getFriendlyUnits(found, Pos3(100, 0, 100), &bot(1, me));
    EXPECT_EQ(sorted(found), handles(1, {me, near}));

    found = {12345};
    environment->getFriendlyUnits(found, Pos3(100, 0, 100), &bot(1, nullptr));
    EXPECT_TRUE(found.empty());
}

// The enemy radius: below 0 it is 75, or 600 for a bot whose own record is an aircraft; 0 and
// more are kept. An enemy vehicle nobody occupies is no enemy; a stale own record finds none.
TEST_F(EnvironmentService, EnemiesWithinTheRadiusThatSomebodyOccupies) {
    const struct {
        float radius;
        bool air;
        float distance;
        bool found;
    } cases[] = {
        {-1.0f, false, 70.0f, true},  {-1.0f, false, 80.0f, false}, {-1.0f, true, 590.0f, true},
        {-1.0f, true, 610.0f, false}, {0.0f, false, 10.0f, false},  {20.0f, false, 10.0f, true},
    };
    // Each case 700 further along both axes, out of the others' reach.
    float at = 100.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        EnvironmentKind own;
        own.types = c.air ? 1u << ai::ITAir : 0u;
        ai::AIObject* me = make(1, Pos3(at, 0, at), own);
        ai::AIObject* enemy = make(2, Pos3(at + c.distance, 0, at));
        std::vector<unsigned> found;
        environment->getEnemyObjects(found, &bot(1, me), c.radius);
        EXPECT_EQ(found, c.found ? handles(1, {enemy}) : std::vector<unsigned>{});
        at += 700.0f;
    }
    ai::AIObject* me = make(1, Pos3(3900, 0, 200));
    EnvironmentKind empty;
    empty.occupied = false;
    make(2, Pos3(3910, 0, 200), empty);
    ai::AIObject* manned = make(2, Pos3(3920, 0, 200));
    std::vector<unsigned> found;
    environment->getEnemyObjects(found, &bot(1, me), -1.0f);
    EXPECT_EQ(found, handles(1, {manned}));
    found.clear();
    environment->getEnemyObjects(found, &bot(1, nullptr), -1.0f);
    EXPECT_TRUE(found.empty());
}

// Hardware: the units of any side within 50 as the bot's side knows them, never the bot's own
// record; 50 is answered, and 0 while the own record is stale.
TEST_F(EnvironmentService, HardwareLeavesTheBotOutAndAnswersItsRadius) {
    ai::AIObject* me = make(1, Pos3(100, 0, 100));
    ai::AIObject* friendly = make(1, Pos3(140, 0, 100));
    ai::AIObject* enemy = make(2, Pos3(100, 0, 149));
    make(2, Pos3(100, 0, 151));
    EnvironmentKind notUnit;
    notUnit.unit = false;
    make(1, Pos3(101, 0, 100), notUnit);
    std::vector<unsigned> found{12345};
    EXPECT_EQ(environment->getHardware(found, Pos3(100, 0, 100), &bot(1, me)), 50.0f);
    EXPECT_EQ(sorted(found), handles(1, {friendly, enemy}));
    EXPECT_EQ(environment->getHardware(found, Pos3(100, 0, 100), &bot(1, nullptr)), 0.0f);
}

// Cover within the bot's cover search radius: a structure of any side; other cover of the own
// side or of nobody, neither aircraft nor ship; units before other objects. A record of type
// ITCover without a cover plug-in is left out with a warning.
TEST_F(EnvironmentService, CoverOfAnySideIsAStructureElseTheOwnSidesOnTheGround) {
    EnvironmentKind own;
    own.coverSearchRadius = 30.0f;
    ai::AIObject* me = make(1, Pos3(100, 0, 100), own);
    const uint32_t cover = 1u << ai::ITCover;
    struct Case {
        int side;
        uint32_t types;
        bool unit, plugIn, taken;
    };
    const Case cases[] = {
        {2, cover | 1u << ai::ITStructure, false, true, true},
        {2, cover, false, true, false},
        {1, cover, false, true, true},
        {0, cover, true, true, true},
        {1, cover | 1u << ai::ITAir, true, true, false},
        {1, cover | 1u << ai::ITNaval, false, true, false},
        {1, cover, false, false, false},
    };
    std::vector<unsigned> units, others;
    float z = 90.0f;
    for (const Case& c : cases) {
        EnvironmentKind k;
        k.types = c.types;
        k.unit = c.unit;
        k.cover = c.plugIn;
        ai::AIObject* o = make(c.side, Pos3(110, 0, z += 2.0f), k);
        if (c.taken) (c.unit ? units : others).push_back(o->getInformation(1));
    }
    EnvironmentKind far;
    far.types = cover | 1u << ai::ITStructure;
    far.cover = true;
    make(2, Pos3(140, 0, 100), far);
    std::vector<unsigned> found;
    environment->getCover(bot(1, me), found);
    ASSERT_EQ(found.size(), units.size() + others.size());
    EXPECT_EQ(sorted({found.begin(), found.begin() + long(units.size())}), sorted(units));
    EXPECT_EQ(sorted({found.begin() + long(units.size()), found.end()}), sorted(others));
    EXPECT_NE(capture.output().find("Object has no cover plugin but is of type ITCover"), std::string::npos);
    // Without a mobile plug-in the bot searches no cover.
    found.clear();
    environment->getCover(bot(1, make(1, Pos3(110, 0, 100))), found);
    EXPECT_TRUE(found.empty());
}

// The area queries read grid 0 and then the side's: side 0 reads grid 0 twice, and a side
// outside the grids is reported and adds nothing.
TEST_F(EnvironmentService, AreaQueriesReadTheNeutralGridThenTheSides) {
    ai::AIObject* o = make(1, Pos3(100, 0, 100));
    environment->getInformationGrid(0, true)->addInfo(o->getInformation(2));
    std::vector<unsigned> found;
    environment->getObjectsWithinRadius(found, Pos3(100, 0, 100), 5.0f, 1, true, nullptr);
    EXPECT_EQ(found, (std::vector<unsigned>{o->getInformation(2), o->getInformation(1)}));
    found.clear();
    environment->getObjectsWithinRectangle(found, Vec2(90, 90), Vec2(110, 110), 0, true, nullptr);
    EXPECT_EQ(found, (std::vector<unsigned>{o->getInformation(2), o->getInformation(2)}));
    found.clear();
    environment->getObjectsWithinRadius(found, Pos3(100, 0, 100), 5.0f, 3, true, nullptr);
    EXPECT_EQ(found, std::vector<unsigned>{o->getInformation(2)});
    EXPECT_NE(capture.expressions().find("Invalid side ID 3"), std::string::npos);
}

// Without a strategic object the security is 1 and the other readings 0, for a bot and by index.
TEST_F(EnvironmentService, StrategicReadingsWithoutAStrategicObject) {
    EnvironmentBot& b = bot(1, make(1, Pos3(100, 0, 100)));
    EXPECT_EQ(environment->getSecurity(&b), 1.0f);
    EXPECT_EQ(environment->getSecurity(3, 1), 1.0f);
    for (float reading : {environment->getTemperature(&b), environment->getControl(&b),
                          environment->getFriendlyBattleStr(&b), environment->getHostileBattleStr(&b),
                          environment->getTemperature(3, 1), environment->getHostileBattleStr(3, 2)})
        EXPECT_EQ(reading, 0.0f);
}

// An area whose side's measures the test sets.
class MeasuredArea final : public ai::AIStrategicArea {
public:
    MeasuredArea() : AIStrategicArea(0, Pos3(50, 0, 50), 10.0f) {}
    void measure(int side, float temperature, float security, float control, float friendly, float hostile) {
        const size_t s = slot(side);
        m_temperature[s] = temperature, m_security[s] = security, m_control[s] = control;
        m_friendlyForce[s] = friendly, m_hostileForce[s] = hostile;
    }
};

// By index each reading is the object's own measure of the asking side; an index of no object
// reads as none.
TEST_F(EnvironmentService, StrategicReadingsByIndexAreTheObjectsMeasuresOfTheSide) {
    ai::AIStrategicObjectManager areas;
    auto* area = static_cast<MeasuredArea*>(areas.addStrategicArea(std::make_unique<MeasuredArea>()));
    area->measure(1, 2.0f, 0.25f, 0.5f, 7.0f, 9.0f);
    area->measure(2, 3.0f, 0.75f, 0.125f, 11.0f, 13.0f);
    const int id = area->getId();
    const struct {
        int side;
        float temperature, security, control, friendly, hostile;
    } cases[] = {{1, 2.0f, 0.25f, 0.5f, 7.0f, 9.0f}, {2, 3.0f, 0.75f, 0.125f, 11.0f, 13.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(environment->getTemperature(id, c.side), c.temperature);
        EXPECT_EQ(environment->getSecurity(id, c.side), c.security);
        EXPECT_EQ(environment->getControl(id, c.side), c.control);
        EXPECT_EQ(environment->getFriendlyBattleStr(id, c.side), c.friendly);
        EXPECT_EQ(environment->getHostileBattleStr(id, c.side), c.hostile);
    }
    EXPECT_EQ(environment->getSecurity(id + 1, 1), 1.0f);
    EXPECT_EQ(environment->getTemperature(-1, 1), 0.0f);
}

// The control points of the object manager's list: the first in the box (edges inside) or -1;
// an object that is no control point is reported and still has its place tested; an index outside
// the list is reported and gives the origin, radius 0 and owner 0.
TEST_F(EnvironmentService, ControlPointsComeInListOrder) {
    auto* manager = new world::ObjectManager();
    world::objectManager = manager;
    std::vector<standin::Object*> points;
    for (const Pos3& at : {Pos3(50, 0, 50), Pos3(10, 0, 10), Pos3(20, 0, 20)}) {
        points.push_back(new standin::Object());
        points.back()->setPosition(at.x, at.y, at.z);
        manager->getControlPointVector().push_back(points.back());
    }
    EXPECT_EQ(environment->findControlPoint(Vec2(0, 0), Vec2(10, 10)), 1);
    EXPECT_EQ(environment->findControlPoint(Vec2(10, 10), Vec2(15, 15)), 1) << "the lowest index of two";
    EXPECT_EQ(environment->findControlPoint(Vec2(60, 60), Vec2(70, 70)), -1);
    EXPECT_NE(capture.expressions().find("Not a control point."), std::string::npos);
    Vec3 position(9, 9, 9);
    float radius = 9.0f;
    environment->getControlPointInfo(3, position, radius);
    EXPECT_EQ(position, Vec3(0, 0, 0));
    EXPECT_EQ(radius, 0.0f);
    EXPECT_EQ(environment->getOwnerOfControlPoint(-1), 0);
    EXPECT_NE(capture.expressions().find("Illegal control point: -1"), std::string::npos);
    EXPECT_EQ(environment->getNumberOfControlPoints(1), 0);
    manager->getControlPointVector().clear();
    world::objectManager = nullptr;
    manager->release();
    for (standin::Object* p : points) p->release();
}

// Without a terrain the ground is flat at 0 with its normal up, each query reported; the known
// objects are never answered.
TEST_F(EnvironmentService, NoTerrainAndTheKnownObjectsAreReported) {
    Vec3 normal(5, 5, 5);
    EXPECT_EQ(environment->getHeightAndNormal(3, 4, normal), 0.0f);
    EXPECT_EQ(normal, Vec3(0, 1, 0));
    EXPECT_EQ(environment->getSlope(3, 4), 0.0f);
    EXPECT_NE(capture.expressions().find("No terrain present!"), std::string::npos);
    std::vector<unsigned> found{1, 2};
    environment->getKnownObjects(found, Pos3(0, 0, 0), 10.0f);
    EXPECT_TRUE(found.empty());
    EXPECT_NE(capture.expressions().find("Don't use this, doesn't work."), std::string::npos);
}

}  // namespace
