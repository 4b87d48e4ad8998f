// A side's strategic map: its squares, what each kind of record adds to a square and to the state
// vectors, the records a cycle visits, the status rule, and the cycle in slices behind its front
// buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/SAI.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/AssertCapture.h"
#include "../AI/StrategicKnowledge.h"

namespace {
namespace strategic_map {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;

constexpr uint32_t bit(int type) { return 1u << type; }

// A record of no object whose side, certainty and place the test gives.
class Sighting final : public ai::Information {
public:
    Sighting(int side, uint32_t types, float basicTemperature, float security, const Pos3& at)
        : Information(nullptr, side, types, basicTemperature, 0.0f, 0.0f), mSide(side), mSecurity(security), mAt(at) {}
    void setTime(float) override {}
    void setTime(float, float) override {}
    float getSecurity(float) const override { return mSecurity; }
    float getSecurity() const override { return mSecurity; }
    const Pos3& getPosition() override { return mAt; }
    float getAltitude() override { return 0.0f; }
    float getAltitude(const Vec3&) override { return 0.0f; }
    const vosk::zarn::Mat4& getTransformation() override { return mTransformation; }
    Vec3 getFaceing() override { return Vec3(0.0f, 0.0f, 1.0f); }
    int getSide() const override { return mSide; }

private:
    int mSide;
    float mSecurity;
    Pos3 mAt;
    vosk::zarn::Mat4 mTransformation = vosk::zarn::Mat4::getIdentity();
};

// A value as the expectations write it.
std::string text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

// Side 1's commander and its 4 x 4 map over (0, 0)-(400, 400), squares of 100, on a clock that
// stands still.
struct StrategicMap : ::testing::Test {
    StrategicMap() { map.setClock(clock); }
    ~StrategicMap() override {
        for (const auto& [handle, record] : sightings) world.table.unregisterInformation(handle);
    }

    static Pos3 centre(int x, int y) { return Pos3(float(100 * x + 50), 0.0f, float(100 * y + 50)); }
    // A unit of the side in the square, as side 1 knows it.
    ai::Information* unit(int side, const UnitKind& kind, int x, int y) {
        ai::AIObject* object = world.unit(side, kind, centre(x, y));
        ai::Information* record = ai::informationOf(object->getInformation(1));
        record->setTime(0.0f);  // side 1 has seen it where it stands
        return record;
    }
    // Filed in side 1's unit grid.
    ai::Information* filed(ai::Information* record) {
        world.environment.getInformationGrid(1, true)->addInfo(handleOf(record));
        return record;
    }
    Sighting* sighting(int side, uint32_t types, float basic, float security, const Pos3& at) {
        auto record = std::make_unique<Sighting>(side, types, basic, security, at);
        Sighting* made = record.get();
        sightings.emplace_back(world.table.registerInformation(made), std::move(record));
        return made;
    }
    unsigned int handleOf(const ai::Information* record) const {
        for (const auto& [handle, made] : sightings)
            if (made.get() == record) return handle;
        const ai::AIObject* object = record->getAIObject();
        return const_cast<ai::AIObject*>(object)->getInformation(1);
    }
    std::vector<unsigned int> grid(int side, bool units) {
        std::vector<unsigned int> all;
        world.environment.getInformationGrid(side, units)->getAllInformation(all);
        return all;
    }
    // One whole cycle in one call.
    void cycle(ai::SAIMap& of) { ASSERT_TRUE(of.update(commander, 1.0e6f)); }

    // The state entries that differ from their cleared values, "index=value".
    static std::string changed(const float* states) {
        std::string out;
        for (int i = 0; i < ai::SAIMap::kStateEntries; ++i) {
            const float cleared = i == 13 || i == 47 ? 1.0f : 0.0f;
            if (states[i] != cleared) out += " " + std::to_string(i) + "=" + text(states[i]);
        }
        return out;
    }
    // Every value readers see, in one list.
    static std::vector<float> front(const ai::SAIMap& of) {
        std::vector<float> all;
        for (const ai::ScalarMap* m : {&of.getControlMap(), &of.getTemperatureMap(), &of.getStaticTemperatureMap(),
                                       &of.getFriendlyForcesMap(), &of.getHostileForcesMap(), &of.getSecurityMap()})
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) all.push_back((*m)(x, y));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                all.push_back(float(of.getStatusMap()(x, y)));
                const ai::TemperatureTree& tree = of.getSquare(x + 4 * y).getTemperatureTree();
                for (int node = 0; node < ai::TemperatureTree::kStoredNodes; ++node)
                    all.push_back(tree.getTemperature(node)), all.push_back(tree.getFactor(node));
            }
        for (int i = 0; i < ai::SAIMap::kStateEntries; ++i)
            all.push_back(of.getFriendlyStates()[i]), all.push_back(of.getHostileStates()[i]);
        return all;
    }
    static std::string statuses(const ai::SAIMap& of) {
        std::string out;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) out += "OHNU"[of.getStatusMap()(x, y)];
            out += y < 3 ? "/" : "";
        }
        return out;
    }

    StrategicKnowledge world;
    ai::SAI commander{1, 4, 4, Vec2(0, 0), Vec2(400, 400)};
    vosk::zarn::ManualClock clock;
    ai::SAIMap map{1, 4, 4, Vec2(0, 0), Vec2(400, 400), nullptr};
    std::vector<std::pair<unsigned int, std::unique_ptr<Sighting>>> sightings;
};

TEST_F(StrategicMap, ANewMapIsNeutralSecureAndColdAndMapsPositionsToSquares) {
    EXPECT_EQ(map.getSquareXSize(), 100.0f);
    EXPECT_EQ(map.getSquareYSize(), 100.0f);
    EXPECT_EQ(map.getSquareBoundingCircleRadius(), std::sqrt(5000.0f));
    EXPECT_EQ(map.getTemperatureTreeModifiers(), &ai::SAIMap::defaultModifiers());
    EXPECT_EQ(map.getFastThreshold(), 0.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            for (const ai::ScalarMap* m :
                 {&map.getControlMap(), &map.getTemperatureMap(), &map.getStaticTemperatureMap(),
                  &map.getFriendlyForcesMap(), &map.getHostileForcesMap()})
                EXPECT_EQ((*m)(x, y), 0.0f) << x << "," << y;
            EXPECT_EQ(map.getSecurityMap()(x, y), 1.0f);
        }
    EXPECT_EQ(statuses(map), "NNNN/NNNN/NNNN/NNNN");
    EXPECT_EQ(changed(map.getFriendlyStates()) + changed(map.getHostileStates()), "");
    EXPECT_EQ(map.getCoordFromSquareId(6).x, 250.0f);  // (2, 1)
    EXPECT_EQ(map.getCoordFromSquareId(6).y, 150.0f);

    // The square of a position, by x and z (y is the height): truncated toward zero, so less than a
    // square below the low edge is still the first square; the high edge and no number are off.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        Pos3 at;
        bool on;
        int x, y;
    } cases[] = {
        {Pos3(150, 99, 250), true, 1, 2}, {Pos3(0, 0, 0), true, 0, 0},        {Pos3(-50, 0, 399.9f), true, 0, 3},
        {Pos3(-100, 0, 0), false, -1, 0}, {Pos3(400, 0, 10), false, 4, 0},    {Pos3(10, 0, 400), false, 0, 4},
        {Pos3(nan, 0, 10), false, -1, 0}, {Pos3(10, 0, inf), false, 0, kMax}, {Pos3(-1e30f, 0, 10), false, kMin, 0},
    };
    for (const Case& c : cases) {
        int x = 99, y = 99;
        EXPECT_EQ(map.getSquareId(x, y, c.at), c.on) << c.at.x << "," << c.at.z;
        EXPECT_EQ(x, c.x) << c.at.x << "," << c.at.z;
        EXPECT_EQ(y, c.y) << c.at.x << "," << c.at.z;
    }

    // The size stays while the map lives.
    korrin_test::AssertCapture capture;
    map.setMapDimensionX(8);
    map.setMapDimensionY(2);
    EXPECT_EQ(map.getMapDimensionX(), 4);
    EXPECT_EQ(map.getMapDimensionY(), 4);
    const std::string warning = "\nSTREAM_WARNING: Changing size of SAI map while SAI is running isn't supported yet.";
    EXPECT_EQ(capture.output(), warning + warning);
}

TEST_F(StrategicMap, AnOccupiedGroundUnitFillsTheOwnVectorAndItsSquaresTree) {
    ai::Information* tank = filed(
        unit(1, {.strengthType = ai::CSTHeavyArmour, .battle = {1, 2, 3}, .types = bit(ai::ITGround), .mobile = true},
             1, 2));
    cycle(map);
    const float* own = map.getFriendlyStates();
    EXPECT_EQ(own[6], 0.0f);   // AntiAir
    EXPECT_EQ(own[10], 3.0f);  // AntiTank
    EXPECT_EQ(own[11], 3.0f);  // HeavyAttack
    EXPECT_EQ(own[12], 6.0f);  // FastAttack: every mobile ground unit at a threshold of 0
    EXPECT_EQ(own[13], 1.0f);  // Security
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(map.getHostileStates()[i], i == 13 ? 1.0f : 0.0f) << i;
    const ai::TemperatureTree& tree = map.getSquare(1 + 2 * 4).getTemperatureTree();
    EXPECT_EQ(tree.getTemperature(ai::TTNFriendly), 6.0f);
    EXPECT_EQ(tree.getTemperature(ai::TTNTop), 6.0f);
    EXPECT_EQ(tank->getTemperature(), 6.0f);
    // Twice smoothed, its control reaches every square of this small map: all are the side's.
    EXPECT_GT(map.getControlMap()(3, 0), 0.0f);
    EXPECT_EQ(statuses(map), "OOOO/OOOO/OOOO/OOOO");

    // An enemy ship joins it: the square both stand on stays the holder's, though its control is
    // now the enemy's; the squares about it, where neither stands, fall back to Neutral. The
    // commander fills the situation entries of the same vectors.
    filed(unit(2, {.battle = {0, 0, 0, 1}, .types = bit(ai::ITNaval)}, 1, 2));
    world.environment.tickets[0] = 120.0f;
    cycle(map);
    EXPECT_LT(map.getControlMap()(1, 2), 0.0f);
    EXPECT_EQ(statuses(map), "NNNN/NNNN/NONN/NNNN");
    EXPECT_EQ(map.getFriendlyStates()[17], 120.0f);

    // Above a threshold the unit is not fast.
    map.setFastThreshold(0.5f);
    cycle(map);
    EXPECT_EQ(map.getFriendlyStates()[12], 0.0f);
    EXPECT_EQ(map.getFriendlyStates()[10], 3.0f);
}

// Each kind of record, added alone to the front buffer of a new map in square (1, 2): the heat
// of the square's stored nodes and the factor of its top, its raw control and forces, and the
// entries of the own and the enemy vector it changed.
TEST_F(StrategicMap, EachKindOfRecordAddsItsHeatControlForcesAndEntries) {
    using Make = ai::Information* (*)(StrategicMap&);
    struct Case {
        const char* name;
        Make make;
        float threshold;
        const char* square;
        const char* states;
        const char* reports;
    } cases[] = {
        {"occupied mobile heavy ground of strategic strengths 4 and 2",
         [](StrategicMap& t) {
             return t.unit(1,
                           {.strengthType = ai::CSTHeavyArmour,
                            .battle = {1, 2, 3},
                            .strategic = {4, 2},
                            .types = bit(ai::ITGround),
                            .mobile = true},
                           1, 2);
         },
         0.0f, "T6 D6 S0 F6 H0 f1 c2 ff6 hf0", "own 10=3 11=3 12=6 14=3 15=4 16=2 enemy", ""},
        {"the same below the fast threshold",
         [](StrategicMap& t) {
             return t.unit(
                 1,
                 {.strengthType = ai::CSTHeavyArmour, .battle = {1, 2, 3}, .types = bit(ai::ITGround), .mobile = true},
                 1, 2);
         },
         0.5f, "T6 D6 S0 F6 H0 f1 c2 ff6 hf0", "own 10=3 11=3 enemy", ""},
        {"empty fixed light ground: weight 0.75, negative strengths 0",
         [](StrategicMap& t) {
             return t.unit(
                 1,
                 {.strengthType = ai::CSTLightArmour, .battle = {-5, 4}, .occupied = false, .types = bit(ai::ITGround)},
                 1, 2);
         },
         0.0f, "T3 D3 S0 F3 H0 f1 c2 ff4 hf0", "own enemy", ""},
        {"enemy mobile air",
         [](StrategicMap& t) {
             return t.unit(
                 2, {.strengthType = ai::CSTAir, .battle = {0, 0, 4, 0, 0, 5}, .types = bit(ai::ITAir), .mobile = true},
                 1, 2);
         },
         0.0f, "T9 D9 S0 F0 H9 f1 c-1 ff0 hf9", "own enemy 4=4 6=5 7=9 10=4", ""},
        {"enemy fixed naval of naval armour",
         [](StrategicMap& t) {
             return t.unit(
                 2, {.strengthType = ai::CSTNavalArmour, .battle = {0, 0, 0, 7, 0, 1}, .types = bit(ai::ITNaval)}, 1,
                 2);
         },
         0.0f, "T8 D8 S0 F0 H8 f1 c-4 ff0 hf8", "own enemy 1=7 3=8 6=1", ""},
        {"empty artillery",
         [](StrategicMap& t) {
             return t.unit(1, {.battle = {2}, .occupied = false, .types = bit(ai::ITArtillery)}, 1, 2);
         },
         0.0f, "T1.5 D1.5 S0 F1.5 H0 f1 c0 ff2 hf0", "own 9=2 enemy", ""},
        {"soldier", [](StrategicMap& t) { return t.unit(1, {.battle = {3}, .types = bit(ai::ITSoldier)}, 1, 2); }, 0.0f,
         "T0 D0 S0 F0 H0 f1 c0 ff3 hf0", "own 8=3 enemy", ""},
        {"mobile naval airfield and transport",
         [](StrategicMap& t) {
             return t.unit(
                 1, {.types = bit(ai::ITAirfield) | bit(ai::ITTransportation) | bit(ai::ITNaval), .mobile = true}, 1,
                 2);
         },
         0.0f, "T0 D0 S0 F0 H0 f1 c4 ff0 hf0", "own 0=1 2=1 enemy", ""},
        {"mobile airfield and transport on land",
         [](StrategicMap& t) {
             return t.unit(1, {.types = bit(ai::ITAirfield) | bit(ai::ITTransportation), .mobile = true}, 1, 2);
         },
         0.0f, "T0 D0 S0 F0 H0 f1 c0 ff0 hf0", "own enemy", ""},
        {"uncertain supplies of no side",
         [](StrategicMap& t) -> ai::Information* {
             return t.sighting(0, bit(ai::ITAmmunition) | bit(ai::ITRepair), 4.0f, 0.5f, centre(1, 2));
         },
         0.0f, "T6 D0 S6 F0 H0 f0.25 c0 ff0 hf0", "own enemy", ""},
        {"enemy control point, radar and editors",
         [](StrategicMap& t) -> ai::Information* {
             return t.sighting(2, bit(ai::ITControlpoint) | bit(ai::ITRadar) | bit(ai::ITEditors), 2.0f, 1.0f,
                               centre(1, 2));
         },
         0.0f, "T3 D0 S3 F0 H0 f1 c0 ff0 hf0", "own enemy", ""},
        {"enemy kinds that need a unit plug-in, without one",
         [](StrategicMap& t) -> ai::Information* {
             return t.sighting(2, bit(ai::ITProduction) | bit(ai::ITAir) | bit(ai::ITGround) | bit(ai::ITNaval), 5.0f,
                               0.5f, centre(1, 2));
         },
         0.0f, "T0 D0 S0 F0 H0 f0.0625 c-7 ff0 hf0", "own enemy 13=0.5",
         "unit|ITProduction must have IPIUnit plugin;unit|ITAir must have IPIUnit plugin;"
         "unit|ITGround must have IPIUnit plugin;unit|ITNaval must have IPIUnit plugin;"},
        {"outside the map",
         [](StrategicMap& t) -> ai::Information* {
             return t.sighting(1, bit(ai::ITAmmunition), 4.0f, 1.0f, Pos3(400, 0, 250));
         },
         0.0f, "T0 D0 S0 F0 H0 f1 c0 ff0 hf0", "own enemy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai::SAIMap fresh(1, 4, 4, Vec2(0, 0), Vec2(400, 400), nullptr);
        fresh.setFastThreshold(c.threshold);
        ai::Information* record = c.make(*this);
        record->setTemperature(-1.0f);
        korrin_test::AssertCapture capture;
        fresh.updateInformation(*record, commander, 0);
        EXPECT_EQ(capture.expressions(), c.reports);
        const ai::TemperatureTree& tree = fresh.getSquare(1 + 2 * 4).getTemperatureTree();
        const std::string square =
            "T" + text(tree.getTemperature(ai::TTNTop)) + " D" + text(tree.getTemperature(ai::TTNDynamic)) + " S" +
            text(tree.getTemperature(ai::TTNStatic)) + " F" + text(tree.getTemperature(ai::TTNFriendly)) + " H" +
            text(tree.getTemperature(ai::TTNHostile)) + " f" + text(tree.getFactor(ai::TTNTop)) + " c" +
            text(fresh.getControlMap()(1, 2)) + " ff" + text(fresh.getFriendlyForcesMap()(1, 2)) + " hf" +
            text(fresh.getHostileForcesMap()(1, 2));
        EXPECT_EQ(square, c.square);
        EXPECT_EQ("own" + changed(fresh.getFriendlyStates()) + " enemy" + changed(fresh.getHostileStates()), c.states);
        // The record's heat is what it added to its square (untouched outside the map).
        EXPECT_EQ(record->getTemperature(),
                  std::string(c.name) == "outside the map" ? -1.0f : tree.getTemperature(ai::TTNTop));
    }
}

TEST_F(StrategicMap, ARecordOfNoSideCountsOnlyAsHeatOfTheSquaresHolder) {
    // First cycle: the side's unit in (0, 0), the enemy's in (3, 3); (3, 0) lies beyond both.
    ai::Information* own = filed(unit(1, {.battle = {2}, .types = bit(ai::ITGround)}, 0, 0));
    ai::Information* enemy = filed(unit(2, {.battle = {2}, .types = bit(ai::ITGround)}, 3, 3));
    cycle(map);
    ASSERT_EQ(map.getStatusMap()(0, 0), ai::StatusMap::Owned);
    ASSERT_EQ(map.getStatusMap()(3, 3), ai::StatusMap::Hostile);
    ASSERT_EQ(map.getStatusMap()(3, 0), ai::StatusMap::Neutral);

    // Second cycle: only units of no side, one in each of those squares.
    world.environment.getInformationGrid(1, true)->removeInfo(handleOf(own));
    world.environment.getInformationGrid(1, true)->removeInfo(handleOf(enemy));
    struct Case {
        int x, y;
        ai::Information* record;
        float friendly, hostile;
    } cases[] = {{0, 0, nullptr, 1.5f, 0.0f}, {3, 3, nullptr, 0.0f, 1.5f}, {3, 0, nullptr, 0.0f, 1.5f}};
    for (Case& c : cases) c.record = filed(unit(0, {.battle = {2}, .types = bit(ai::ITGround)}, c.x, c.y));
    cycle(map);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const ai::TemperatureTree& tree = map.getSquare(c.x + 4 * c.y).getTemperatureTree();
        EXPECT_EQ(tree.getTemperature(ai::TTNFriendly), c.friendly);
        EXPECT_EQ(tree.getTemperature(ai::TTNHostile), c.hostile);
        EXPECT_EQ(c.record->getTemperature(), 1.5f);
    }
    // No force, control, presence or entry: every square falls back to Neutral.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(map.getControlMap()(x, y), 0.0f);
            EXPECT_EQ(map.getFriendlyForcesMap()(x, y), 0.0f);
            EXPECT_EQ(map.getHostileForcesMap()(x, y), 0.0f);
        }
    EXPECT_EQ(statuses(map), "NNNN/NNNN/NNNN/NNNN");
    EXPECT_EQ(changed(map.getFriendlyStates()) + changed(map.getHostileStates()), "");
}

TEST_F(StrategicMap, ACycleVisitsTheNeutralAndOwnRecordsItCanBeSureOfWithTheirParts) {
    korrin_test::AssertCapture capture;  // the stale handle's warning
    const UnitKind ground{.battle = {1}, .types = bit(ai::ITGround)};
    UnitKind part = ground;
    part.secondary = true;
    UnitKind coldPart = part;
    coldPart.types |= bit(ai::ITNoTemperature);
    UnitKind cold = ground;
    cold.types |= bit(ai::ITNoTemperature);

    // A tank whose three parts are walked: one without heat is passed over, the next is visited.
    const auto withParts = [&](const UnitKind& kind, std::vector<ai::Information*>& parts) {
        ai::AIObject* primary = world.unit(1, kind, centre(1, 1));
        for (const UnitKind* each : {&part, &coldPart, &part}) {
            ai::AIObject* made = world.unit(1, *each, centre(2, 1));
            StrategicKnowledge::attach(primary, made);
            parts.push_back(ai::informationOf(made->getInformation(1)));
        }
        return filed(ai::informationOf(primary->getInformation(1)));
    };
    std::vector<ai::Information*> tankParts, coldTankParts;
    ai::Information* tank = withParts(ground, tankParts);
    ai::Information* coldTank = withParts(cold, coldTankParts);
    // Own grid: sure, barely sure and unsure records; side 0's: an unsure one too, and one of no
    // certainty; side 2's grid is not read.
    Sighting* sure = sighting(1, bit(ai::ITAmmunition), 4.0f, 1.0f, centre(0, 0));
    Sighting* barely = sighting(1, bit(ai::ITAmmunition), 4.0f, 0.1f, centre(0, 0));
    Sighting* unsure = sighting(1, bit(ai::ITAmmunition), 4.0f, 0.05f, centre(0, 0));
    Sighting* neutralUnsure = sighting(0, bit(ai::ITAmmunition), 4.0f, 0.05f, centre(0, 0));
    Sighting* noCertainty = sighting(0, bit(ai::ITAmmunition), 4.0f, 0.0f, centre(0, 0));
    Sighting* otherSides = sighting(2, bit(ai::ITAmmunition), 4.0f, 1.0f, centre(0, 0));
    for (Sighting* s : {sure, barely, unsure}) world.environment.getInformationGrid(1, false)->addInfo(handleOf(s));
    for (Sighting* s : {neutralUnsure, noCertainty})
        world.environment.getInformationGrid(0, false)->addInfo(handleOf(s));
    world.environment.getInformationGrid(2, false)->addInfo(handleOf(otherSides));
    const unsigned int stale = handleOf(sighting(1, bit(ai::ITAmmunition), 4.0f, 1.0f, centre(0, 0)));
    world.environment.getInformationGrid(1, false)->addInfo(stale);
    world.table.unregisterInformation(stale);

    std::vector<ai::Information*> all = {tank, coldTank, sure, barely, unsure, neutralUnsure, noCertainty, otherSides};
    all.insert(all.end(), tankParts.begin(), tankParts.end());
    all.insert(all.end(), coldTankParts.begin(), coldTankParts.end());
    for (ai::Information* record : all) record->setTemperature(-1.0f);

    // The unsure own record has left its grid once the side's grids are read; the neutral one stays.
    for (int calls = 0; map.getUpdateState().phase < 5; ++calls) {
        ASSERT_LT(calls, 50);
        ASSERT_FALSE(map.update(commander, 0.0f));
    }
    EXPECT_EQ(map.getUpdateState().informations.size(), 2u + 2u + 2u);  // side 0's, own units, own others
    const std::vector<unsigned int> own = grid(1, false);
    EXPECT_EQ(own.size(), 2u);
    EXPECT_EQ(std::count(own.begin(), own.end(), handleOf(unsure)), 0);
    EXPECT_EQ(grid(0, false).size(), 2u);

    for (int calls = 0; !map.update(commander, 0.0f); ++calls) ASSERT_LT(calls, 200);
    struct Case {
        const char* name;
        ai::Information* record;
        float temperature;
    } cases[] = {
        {"tank", tank, 1.0f},
        {"its first part", tankParts[0], 1.0f},
        {"its part without heat", tankParts[1], -1.0f},
        {"its part after that", tankParts[2], 1.0f},
        {"a tank without heat", coldTank, -1.0f},
        {"its parts", coldTankParts[0], -1.0f},
        {"sure", sure, 3.0f},
        {"barely sure", barely, 3.0f},
        {"unsure", unsure, -1.0f},
        {"neutral and unsure", neutralUnsure, 3.0f},
        {"of no certainty", noCertainty, -1.0f},
        {"in side 2's grid", otherSides, -1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.record->getTemperature(), c.temperature) << c.name;
    EXPECT_TRUE(map.getUpdateState().informations.empty());
    // The parts lie in their own square.
    EXPECT_EQ(map.getSquare(2 + 4).getTemperatureTree().getTemperature(ai::TTNFriendly), 2.0f);
}

TEST_F(StrategicMap, MapsNarrowerThanTwoSquaresRunTheirCyclesAtABudgetOfZero) {
    filed(unit(1, {.battle = {2}, .types = bit(ai::ITGround)}, 0, 0));
    korrin_test::AssertCapture capture;
    struct Case {
        int xDim, yDim;
        const char* warnings;
    } cases[] = {{1, 1, ""},
                 {1, 3, ""},
                 {3, 1, ""},
                 {2, 2, ""},
                 {0, -4,
                  "\nSTREAM_WARNING: SAI map dimension 0 is taken as 1"
                  "\nSTREAM_WARNING: SAI map dimension -4 is taken as 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xDim) + " x " + std::to_string(c.yDim));
        const std::string before = capture.output();
        ai::SAIMap small(1, c.xDim, c.yDim, Vec2(0, 0), Vec2(400, 400), nullptr);
        EXPECT_EQ(capture.output().substr(before.size()), c.warnings);
        small.setClock(clock);
        int calls = 1;
        for (; !small.update(commander, 0.0f); ++calls) ASSERT_LT(calls, 100);
        // The unit's square (the first) holds its heat and is the side's.
        EXPECT_EQ(small.getSquare(0).getTemperatureTree().getTemperature(ai::TTNFriendly), 2.0f);
        EXPECT_EQ(small.getStatusMap()(0, 0), ai::StatusMap::Owned);
        EXPECT_GT(small.getControlMap()(0, 0), 0.0f);
        EXPECT_EQ(small.getFriendlyStates()[13], 1.0f);
    }
}

TEST_F(StrategicMap, ASquaresStatusFollowsItsUnitsAndControlWithADeadBandNearZero) {
    using Status = ai::StatusMap::Status;
    const Status O = ai::StatusMap::Owned, H = ai::StatusMap::Hostile, N = ai::StatusMap::Neutral;
    struct Case {
        Status old;
        float control;
        bool friendly, hostile;
        Status next;
    } cases[] = {
        // No units there: the dead band.
        {N, 0.0005f, false, false, O},
        {O, 0.0005f, false, false, N},
        {O, 0.001f, false, false, O},
        {N, -0.0005f, false, false, H},
        {H, -0.0005f, false, false, N},
        {H, -0.001f, false, false, H},
        {N, 0.0f, false, false, N},
        // Units there: only the other side's absence lets control change the holder.
        {O, -1.0f, false, true, H},
        {O, -1.0f, true, true, O},
        {O, 0.0f, false, true, O},
        {H, 1.0f, true, false, O},
        {H, 1.0f, true, true, H},
        {H, 0.0f, true, false, H},
        {N, 1.0f, true, false, O},
        {N, 1.0f, true, true, N},
        {N, -1.0f, false, true, H},
        {N, -1.0f, true, true, N},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ai::SAIMap::nextStatus(c.old, c.control, c.friendly, c.hostile), c.next)
            << c.old << " " << c.control << " " << c.friendly << c.hostile;
}

TEST_F(StrategicMap, ACycleInSlicesEqualsOneWholeCallAndReadersSeeTheOldFrontUntilItEnds) {
    korrin_test::AssertCapture capture;
    // Ten records over the map: units of both sides, one with a part, one of no side, supplies,
    // a radar of side 0, and an own record too unsure to count.
    filed(unit(1, {.strengthType = ai::CSTHeavyArmour, .battle = {1, 2, 3}, .types = bit(ai::ITGround), .mobile = true},
               1, 2));
    filed(unit(2, {.strengthType = ai::CSTAir, .battle = {0, 0, 4, 0, 0, 5}, .types = bit(ai::ITAir), .mobile = true},
               3, 3));
    filed(unit(2, {.strengthType = ai::CSTNavalArmour, .battle = {0, 0, 0, 7, 0, 1}, .types = bit(ai::ITNaval)}, 3, 0));
    filed(unit(1, {.battle = {3}, .types = bit(ai::ITSoldier) | bit(ai::ITGround)}, 0, 0));
    filed(unit(1, {.battle = {2}, .occupied = false, .types = bit(ai::ITArtillery)}, 0, 1));
    ai::Information* tank = filed(unit(1, {.battle = {0, 4}, .types = bit(ai::ITGround)}, 2, 2));
    ai::AIObject* seat =
        world.unit(1, {.battle = {0, 0, 2}, .secondary = true, .types = bit(ai::ITGround)}, centre(2, 1));
    StrategicKnowledge::attach(tank->getAIObject(), seat);
    filed(unit(0, {.battle = {2}, .types = bit(ai::ITArtillery)}, 2, 0));
    world.environment.getInformationGrid(1, false)->addInfo(
        handleOf(sighting(1, bit(ai::ITAmmunition), 4.0f, 0.5f, centre(1, 1))));
    world.environment.getInformationGrid(0, false)->addInfo(
        handleOf(sighting(0, bit(ai::ITRadar), 2.0f, 1.0f, centre(0, 3))));
    world.environment.getInformationGrid(1, false)->addInfo(
        handleOf(sighting(1, bit(ai::ITRepair), 4.0f, 0.05f, centre(2, 3))));
    world.environment.tickets[0] = 120.0f;

    ai::SAIMap whole(1, 4, 4, Vec2(0, 0), Vec2(400, 400), nullptr);
    whole.setClock(clock);
    // Two cycles, so that the second reads the statuses the first left.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::vector<float> before = front(map);
        int calls = 1;
        // The clock stands still, so a budget of 0 is spent after every unit of work.
        for (; !map.update(commander, 0.0f); ++calls) {
            ASSERT_LT(calls, 200);
            ASSERT_EQ(front(map), before) << "after call " << calls;
        }
        // One call per unit: a phase without rows (0, 3 to 6, 23, 24), a row (1, 2, 8, 15, 16), a
        // record (nine reach phase 7), a smoothing row (three per pass of a 4 x 4 map, twelve passes).
        EXPECT_EQ(calls, 7 + 5 * 4 + 9 + 12 * 3);
        cycle(whole);
        EXPECT_EQ(front(map), front(whole));
        EXPECT_EQ(map.getCurrentBuffer(), whole.getCurrentBuffer());
        EXPECT_NE(front(map), before);
    }
    EXPECT_EQ(map.getFriendlyStates()[17], 120.0f);
    EXPECT_NE(statuses(map), "NNNN/NNNN/NNNN/NNNN");
    EXPECT_EQ(map.getUpdateState().friendlyPresence, nullptr);
}

}  // namespace strategic_map
}  // namespace
