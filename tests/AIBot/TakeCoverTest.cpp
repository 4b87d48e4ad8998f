// Taking cover and looking around: the vehicles', aircraft's and soldiers' take-cover ratings with
// their cover search, and the scout rating over the compass quadrants (the fixture: TakeCoverFixture.h).
#include <gtest/gtest.h>

#include "TakeCoverFixture.h"

namespace take_cover_test {

// ---- ground and sea vehicles ------------------------------------------------------------------

struct Vehicle : TakeCover {
    ai::BBPTakeCover* generator = new ai::BBPTakeCover(3);
    ai::BBTakeCover behaviour{3, 0, generator, {}, nullptr, nullptr};
};

TEST_F(Vehicle, NothingAroundStandsDownAndTheShortUpdateKeepsOnlyAnInitiatedRating) {
    Soldier& b = bot();
    generator->init(&b, Pos3(1, 0, 1), Pos3(2, 0, 2), ai::kNoInformation);
    EXPECT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&b));
    EXPECT_FALSE(behaviour.hasChangedTarget(&b));
    EXPECT_EQ(behaviour.calculateUrgency(&b, false, 1.0f), 0.0f);
}

// One shot of strength 0.5 from the north-west behind one cover object: the urgency is the
// curve of the shot's value times the one cover's 1.3, less 0.19, times the weight (the distance
// term is 1 at every distance); a shot not aimed at the bot counts 0.8, a decayed one less.
TEST_F(Vehicle, AShotRatesByItsDecayedValueAndTheCoverMultiplier) {
    struct Case {
        bool direct;
        float age, decay, value;
    } cases[] = {{true, 0, 0, 0.5f}, {false, 0, 0, 0.4f}, {true, 2, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Soldier& b = bot();
        environment.covers.clear();
        const unsigned int hut = cover(Pos3(3, 0, -3), 1.0f);
        b.shoot(Pos3(-20, 0, 20), 0.5f, clock.now - c.age, c.direct, c.decay);
        const float u = behaviour.calculateUrgency(&b, true, 2.0f);
        EXPECT_FLOAT_EQ(u, (dc(c.value * 1.3f) - 0.19f) * 2.0f);
        EXPECT_EQ(behaviour.getUrgency(&b), u);
        EXPECT_TRUE(generator->isInitiated(&b));
        EXPECT_EQ(behaviour.getObject(int(b.getBotId())), hut);
        EXPECT_TRUE(behaviour.hasChangedTarget(&b));
        auto* danger = behaviour.getDanger(int(b.getBotId()));
        ASSERT_NE(danger, nullptr);
        EXPECT_TRUE(danger->isFireObject());
        // The cover point lies beyond the hut from the shot; the danger is where it came from.
        const Pos3 point = generator->targets().getCoverPoint(int(b.getBotId()));
        EXPECT_GT(point.x, 3.0f + 1.0f);
        EXPECT_LT(point.z, -3.0f - 1.0f);
        EXPECT_FLOAT_EQ(generator->targets().getDangerPosition(int(b.getBotId())).x, -20.0f);
        // The same danger again is no new target.
        behaviour.calculateUrgency(&b, true, 2.0f);
        EXPECT_FALSE(behaviour.hasChangedTarget(&b));
    }
}

TEST_F(Vehicle, EqualSectorsGiveTheLowerOnesSourceAndALowTotalIsStoredNegative) {
    Soldier& b = bot();
    cover(Pos3(0, 0, -5), 1.0f);
    b.shoot(Pos3(10, 0, -10), 0.005f, clock.now);                          // sectors 2 and 5
    ai::FireObject* first = b.shoot(Pos3(-10, 0, 10), 0.005f, clock.now);  // sectors 0 and 4
    const float u = behaviour.calculateUrgency(&b, true, 1.0f);
    auto* danger = static_cast<ai::FireDanger*>(behaviour.getDanger(int(b.getBotId())));
    ASSERT_NE(danger, nullptr);
    EXPECT_EQ(danger->getFireObject(), first);
    EXPECT_LT(u, 0.0f);
    EXPECT_FLOAT_EQ(u, dc(0.01f * 1.3f) - 0.19f);
    EXPECT_EQ(behaviour.getUrgency(&b), u);
}

// An enemy counts by its strength over its distance, at least 5, halved inside the bot's own
// building; its seat adds its own strength over the same distance.
TEST_F(Vehicle, SpottedEnemiesCountByStrengthOverDistance) {
    struct Case {
        float distance;
        bool sameBuilding;
        float value;
    } cases[] = {{3, false, 2.0f / 5}, {20, false, 2.0f / 20}, {20, true, 2.0f / 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance + (c.sameBuilding ? 1000 : 0));
        Soldier& b = bot();
        environment.covers.clear();
        cover(Pos3(0, 0, -6), 1.0f);
        const unsigned int h = enemy(Pos3(0, 0, c.distance), 2.0f);
        b.see(h);
        if (c.sameBuilding) {
            Traits house;
            house.strength = -1.0f;
            zarn::world::IObject* building = thingOf(handle(make(0, Pos3(0, 0, 10), house)));
            thingOf(h)->passing.sector = building;
            thingOf(b.getCurrentEquipment())->passing.sector = building;
            refreshMobile(h);  // the side learns the enemy's sector at its record's refresh
        }
        EXPECT_FLOAT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), dc(c.value * 1.3f) - 0.19f);
        auto* danger = static_cast<ai::InfoDanger*>(behaviour.getDanger(int(b.getBotId())));
        ASSERT_NE(danger, nullptr);
        EXPECT_EQ(danger->getHandle(), h);
        EXPECT_EQ(generator->targets().getDangerHandle(int(b.getBotId())), h);
    }
}

// Covers are rated by value over distance times size; one with portals as if ten times nearer.
// The enemy's own building is never the cover, and without any usable cover the bot stands down
// keeping the new danger.
TEST_F(Vehicle, TheCoverSearch) {
    struct Case {
        float plainAt, doorAt;
        int chosen;  // 0 the plain cover, 1 the one with a door
    } cases[] = {{2, 19, 1}, {2, 21, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doorAt);
        Soldier& b = bot();
        environment.covers.clear();
        const unsigned int plain = cover(Pos3(c.plainAt, 0, 0), 1.0f);
        Traits withDoor;
        withDoor.door = true;
        const unsigned int door = cover(Pos3(c.doorAt, 0, 0), 1.0f, withDoor);
        b.see(enemy(Pos3(-30, 0, 0), 1.0f));
        behaviour.calculateUrgency(&b, true, 1.0f);
        EXPECT_EQ(behaviour.getObject(int(b.getBotId())), c.chosen == 0 ? plain : door);
    }

    Soldier& b = bot();
    environment.covers.clear();
    const unsigned int h = enemy(Pos3(-30, 0, 0), 1.0f);
    b.see(h);
    const unsigned int building = cover(Pos3(-32, 0, 0), 1.0f);
    thingOf(h)->passing.sector = thingOf(building);
    refreshMobile(h);
    EXPECT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&b));
    ASSERT_NE(behaviour.getDanger(int(b.getBotId())), nullptr);  // the new danger stays
    const unsigned int other = cover(Pos3(5, 0, 0), 1.0f);
    EXPECT_GT(behaviour.calculateUrgency(&b, true, 1.0f), -0.19f);
    EXPECT_EQ(behaviour.getObject(int(b.getBotId())), other);
    behaviour.reset(&b);
    EXPECT_EQ(behaviour.getDanger(int(b.getBotId())), nullptr);
    EXPECT_EQ(behaviour.getObject(int(b.getBotId())), ai::kNoInformation);
}

TEST_F(Vehicle, AGeneralOrderDoublesTheTotal) {
    Soldier& b = bot();
    cover(Pos3(0, 0, -5), 1.0f);
    b.shoot(Pos3(-10, 0, 10), 0.1f, clock.now);
    const float plain = behaviour.calculateUrgency(&b, true, 1.0f);
    b.ordered = true;
    b.getMemory()->setUrgencyFactor(2.0f);
    EXPECT_FLOAT_EQ(plain, dc(0.1f * 1.3f) - 0.19f);
    EXPECT_FLOAT_EQ(behaviour.calculateUrgency(&b, true, 1.0f), dc(0.2f * 1.3f) - 0.19f);
}

TEST_F(Vehicle, AircraftSumTheirThreatByHowFarAheadTheEnemyIs) {
    auto* air = new ai::BBPTakeCover3d(4);
    ai::BBTakeCover3d aircraft(4, 0, air, {}, nullptr, nullptr);
    Traits plane;
    plane.types = 1 << ai::ITUnit | 1 << ai::ITAir;
    struct Case {
        Pos3 at;
        int types;
        float sum;
    } cases[] = {{Pos3(0, 0, 40), plane.types, 6.0f},  // straight ahead (the bot faces +z)
                 {Pos3(40, 0, 0), plane.types, 3.0f},
                 {Pos3(0, 0, -40), plane.types, 0.0f},
                 {Pos3(0, 0, 40), 1 << ai::ITUnit | 1 << ai::ITGround, 0.0f}};
    radio.heard = vosk::qv::menu::RMLocalCheckYourSix;
    radio.strength = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        Soldier& b = bot();
        Traits enemySpec;
        enemySpec.types = c.types;
        b.see(enemy(c.at, 3.0f, enemySpec));
        EXPECT_FLOAT_EQ(aircraft.calculateUrgency(&b, true, 2.0f), c.sum * 2.0f * 1.5f);
        EXPECT_EQ(air->isInitiated(&b), c.sum > 0.0f);
    }
    Soldier& quiet = bot();
    air->init(&quiet);
    EXPECT_EQ(aircraft.calculateUrgency(&quiet, true, 1.0f), 0.0f);
    EXPECT_FALSE(air->isInitiated(&quiet));
    EXPECT_EQ(capture.expressions(), "");
}

// ---- soldiers -----------------------------------------------------------------------------------

// The three sources, one at a time, 10 units east of the bot (the urgency's distance term is
// the curve of a tenth): fire of the last three seconds doubled when aimed at the bot; heard
// enemies by their strength over distance, within their last weapon's reach; spotted ones by
// their strength squared over distance, less while out of sight.
TEST_F(Infantry, TheSourcesAndTheirWeights) {
    const float s = ai::SCurve::calculate(0.5f);
    struct Case {
        const char* name;
        int kind;  // 0 fire, 1 heard, 2 spotted
        float age;
        bool direct;
        float weaponRange;
        float lostFor;  // spotted and out of sight this long, or seen (below 0)
        float total;
    } cases[] = {
        {"fresh fire", 0, 0, false, -1, -1, 0.4f},
        {"aimed fire", 0, 0, true, -1, -1, 0.8f},
        {"fire 1.5 s old", 0, 1.5f, false, -1, -1, 0.2f},
        {"fire 3 s old", 0, 3, true, -1, -1, 0.0f},
        {"heard", 1, 0, false, -1, -1, 0.4f},
        {"heard at half the reach", 1, 0, false, 20, -1, 0.4f * (1 - s)},
        {"heard beyond the reach", 1, 0, false, 10, -1, 0.0f},
        {"spotted", 2, 0, false, -1, -1, 1.6f},
        {"out of sight 15 s", 2, 0, false, -1, 15, 1.6f * 0.75f},
        {"out of sight 30 s", 2, 0, false, -1, 40, 1.6f * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier& b = bot();
        Traits traits;
        traits.weaponRange = c.weaponRange;
        const Pos3 at(10, 0, 0);
        if (c.kind == 0) b.shoot(at, 0.4f, clock.now - c.age, c.direct);
        if (c.kind == 1)
            b.heard.push_back(new ai::Bot::SoundEmittingObject(enemy(at, 4.0f, traits), at, true, clock.now));
        if (c.kind == 2) {
            ai::Bot::SpottedObject* seen = b.see(enemy(at, 4.0f, traits));
            seen->lost = c.lostFor >= 0.0f;
            seen->lostTime = clock.now - c.lostFor;
        }
        const float u = rate(b);
        EXPECT_NEAR(u, c.total > 0 ? dc(c.total) * dc(0.1f) : 0.0f, 1e-6f);
        EXPECT_EQ(generator->isInitiated(&b), c.total > 0);
    }
}

TEST_F(Infantry, AnEnemyThatCannotSeeTheBotOrTheSameDangerAndCoverKeepTheRating) {
    Soldier& b = bot();
    const unsigned int h = enemy(Pos3(0, 0, 30), 1.0f);
    b.see(h);
    cover(Pos3(0, 0, -5), 1.0f);
    const float u = rate(b, 1.0f);
    EXPECT_GT(u, 0.0f);
    EXPECT_EQ(environment.ignored, 2u);
    EXPECT_EQ(behaviour.getObject(int(b.getBotId())), environment.covers.back());
    // Unchanged: the rating stays although the weight differs.
    EXPECT_EQ(rate(b, 0.5f), u);
    EXPECT_FALSE(behaviour.hasChangedTarget(&b));
    environment.blocked = true;
    EXPECT_EQ(rate(b, 1.0f), 0.0f);
    EXPECT_TRUE(generator->isInitiated(&b));  // the generator keeps what it had
}

TEST_F(Infantry, InsideABuildingHalfTheUrgency) {
    Soldier& b = bot();
    b.see(enemy(Pos3(0, 0, 30), 1.0f));
    const float outside = rate(b);
    Soldier& in = bot();
    in.see(enemy(Pos3(0, 0, 30), 1.0f));
    Traits house;
    house.strength = -1.0f;
    thingOf(in.getCurrentEquipment())->passing.sector = thingOf(handle(make(0, Pos3(0, 0, 2), house)));
    EXPECT_FLOAT_EQ(rate(in), outside * 0.5f);
}

// Through a portal: the point a step inside the door; behind an object: beyond it from the
// danger; nothing on the danger's side within 60 degrees.
TEST_F(Infantry, TheCoverSearchGoesThroughADoorOrBehindTheObject) {
    Soldier& b = bot();
    Traits withDoor;
    withDoor.door = true;
    const unsigned int hut = cover(Pos3(0, 0, -10), 1.0f, withDoor);
    unsigned int found = ai::kNoInformation;
    Pos3 point(0, 0, 0);
    float dot = 0, multiplier = 0;
    ASSERT_TRUE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, false, found, point, dot, multiplier, false));
    EXPECT_EQ(found, hut);
    // The door faces +z at z = -9: inside it is at z = -9.5.
    EXPECT_NEAR(point.x, 0.0f, 1e-5f);
    EXPECT_NEAR(point.z, -9.5f, 1e-5f);
    EXPECT_FLOAT_EQ(multiplier, 1.3f);

    environment.covers.clear();
    const unsigned int rock = cover(Pos3(4, 0, -4), 1.0f);
    ASSERT_TRUE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, false, found, point, dot, multiplier, false));
    EXPECT_EQ(found, rock);
    EXPECT_LT(point.z, -5.0f);
    environment.covers = {cover(Pos3(0, 0, 10), 1.0f)};
    EXPECT_FALSE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, false, found, point, dot, multiplier, false));
    EXPECT_TRUE(behaviour.getCoverObject(&b, Pos3(0, 0, 30), nullptr, true, found, point, dot, multiplier, false));
}

TEST_F(Infantry, WithNoDangerAHostileAreaSendsTheBotToCoverAtAFifth) {
    Soldier& b = bot();
    main.enabled = true;
    auto area = std::make_unique<ai::AIStrategicArea>(7, Pos3(50, 0, 50), 100.0f);
    area->setStatus(kSide, ai::StatusMap::Hostile);
    areas.addStrategicArea(std::move(area));
    main.commander->setBotPositions(int(b.getBotId()), 7, 7);
    cover(Pos3(-5, 0, -5), 1.0f);
    EXPECT_FLOAT_EQ(rate(b, 0.3f), 0.2f);
    EXPECT_TRUE(generator->isInitiated(&b));
    EXPECT_FALSE(generator->targets().isDangerObject(int(b.getBotId())));
    areas.getStrategicArea(7)->setStatus(kSide, ai::StatusMap::Unknown);
    EXPECT_EQ(rate(b, 0.3f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(&b));
    // A bot its commander has not placed is told once.
    main.commander->setBotPositions(int(b.getBotId()), 7, 3);
    rate(b);
    rate(b);
    const std::string out = capture.output();
    EXPECT_EQ(out.find("Bot not assigned to any strategicobject 3"), out.rfind("Bot not assigned"));
    EXPECT_NE(out.find("Bot not assigned to any strategicobject 3"), std::string::npos);
}

TEST(Quadrants, DirectionsAndLookDirections) {
    namespace compass = ai::compass;
    korrin_test::AssertCapture capture;
    struct Case {
        Vec3 v;
        bool normalise;
        int quadrant;
    } cases[] = {{Vec3(0.25881904f, 0, 0.9659258f), false, 0},
                 {Vec3(0.5f, 0, 0.8660254f), false, 4},
                 {Vec3(0, 0, -1), false, 1},
                 {Vec3(-0.5f, 0, -0.8660254f), false, 5},
                 {Vec3(3, 7, 0), true, 2},
                 {Vec3(0, 0, 0), true, 0}};
    for (const Case& c : cases) EXPECT_EQ(compass::closestQuadFromDirection(c.v, c.normalise), c.quadrant);
    EXPECT_EQ(compass::closestQuadFromDirection(Vec3(0, 1, 0), false), -1);
    EXPECT_NE(capture.output().find("Found no matching quad for direction 0/0/0"), std::string::npos);
    int a = 0, b = 0;
    compass::computeQuadrants(a, b, Vec3(1, 0, 1), Vec3(11, 0, 1));
    EXPECT_EQ(a * 10 + b, 24);
    compass::computeQuadrants(a, b, Vec3(0, 0, 0), Vec3(-3, 0, -10));
    EXPECT_EQ(a * 10 + b, 15);
    const Vec3 east = compass::getQuadRecommendedLookDirection(nullptr, 2);
    EXPECT_NEAR(east.x, 1.0f, 1e-6f);
    EXPECT_NEAR(east.z, 0.0f, 1e-6f);
    const Vec3 turned = compass::rotateVec3in2d(Vec3(1, 0, 0), 1.5707964f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 1.0f, 1e-6f);
    const unsigned int sensing[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    for (int q = 0; q < 8; ++q) EXPECT_EQ(compass::sensingQuadrant(q), sensing[q]);
}

// ---- looking around -----------------------------------------------------------------------------

struct Scouting : TakeCover {
    ai::BBPScoutInfantery* generator = new ai::BBPScoutInfantery(6);
    std::unique_ptr<ai::BBScout> behaviour =
        std::make_unique<ai::BBScout>(6, 0, generator, std::list<unsigned char>{}, nullptr, nullptr);
    // The bot faces north (its camera's third axis): it looks east at what it rates.
    float rate(Soldier& b, float weight = 1.0f) { return behaviour->calculateUrgency(&b, true, weight); }
};

// One source due east (quadrants 2 and 4, so twice in the total), the need cleared by the first
// rating: the urgency is the curve of 0.1 of the total times 0.75.
TEST_F(Scouting, EachSourceCountsAsItsKindSays) {
    struct Case {
        const char* name;
        int kind;  // 0 shot, 1 heard, 2 out of sight, 3 attacker
        float since;
        float value;
    } cases[] = {
        {"decayed shot", 0, 0, 0.1f},
        {"heard now", 1, -1, 2.0f},
        {"quiet for 15 s", 1, 15, 1.0f},
        {"quiet for 60 s", 1, 60, 4.0f},
        {"out of sight 10 s at 100", 2, 10, 2.0f / 2 * 10},
        {"attacker", 3, 0, 0.05f * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier& b = bot();
        const Pos3 at(c.kind == 2 ? 100.0f : 10.0f, 0, 0);
        if (c.kind == 0) b.shoot(at, 0.05f, clock.now - 10, true, 1.0f);
        if (c.kind == 1)
            b.heard.push_back(new ai::Bot::SoundEmittingObject(enemy(at, 2.0f), at, c.since < 0, clock.now - c.since));
        if (c.kind == 2) {
            ai::Bot::SpottedObject* seen = b.see(enemy(at, 2.0f));
            seen->lost = true;
            seen->lostTime = clock.now - c.since;
        }
        if (c.kind == 3) {
            const float strengths[6] = {0.05f};
            b.attackers[enemy(at, 1.0f)] = new ai::FireObject(at, Pos3(0, 0, 0), strengths, true, clock.now, 0.0f);
        }
        const float weight = c.kind == 3 ? 1.0f : 0.75f;
        EXPECT_FLOAT_EQ(rate(b, 5.0f), dc(2 * c.value * 0.1f * weight));
        EXPECT_EQ(behaviour->getScoutNeed(int(b.getBotId())), 0.0f);
        EXPECT_EQ(b.getInvAttention(), 1.0f);
        const Vec3 looked = generator->getDirection(&b);
        EXPECT_NEAR(looked.x, 1.0f, 1e-6f);
        EXPECT_TRUE(generator->isInitiated(&b));
        // The marker stands at the source.
        EXPECT_FLOAT_EQ(behaviour->getMarker(int(b.getBotId()))->getPosition().x, at.x);
    }
}

TEST_F(Scouting, TheQuadrantKeepsTheLastOnATieAndLookingThereAlreadyGivesNothing) {
    Soldier& b = bot();
    b.shoot(Pos3(-10, 0, -1), 0.5f, clock.now);  // quadrants 3 and 5
    b.shoot(Pos3(-10, 0, 1), 0.5f, clock.now);   // quadrants 3 and 7
    EXPECT_GT(rate(b), 0.0f);
    EXPECT_EQ(behaviour->getLastQuadrant(int(b.getBotId())), 3);

    // The cheap path: not initiated, a rating falls to 0 with the target changed, then stays.
    generator->unInit(&b);
    EXPECT_EQ(behaviour->calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_TRUE(behaviour->hasChangedTarget(&b));
    EXPECT_EQ(behaviour->calculateUrgency(&b, false, 1.0f), 0.0f);
    EXPECT_FALSE(behaviour->hasChangedTarget(&b));

    // Every sum 0: the last quadrant stays, looked at within 22.5 degrees of its centre.
    for (auto& [shot, shooter] : b.fire) delete shot;
    b.fire.clear();
    rate(b);
    EXPECT_EQ(behaviour->getLastQuadrant(int(b.getBotId())), 3);
    EXPECT_FALSE(behaviour->hasChangedTarget(&b));
    EXPECT_TRUE(generator->isInitiated(&b));
    EXPECT_LT(generator->getDirection(&b).x, -0.92f);

    for (const float z : {30.0f, -30.0f}) {
        Soldier& ahead = bot();
        ahead.shoot(Pos3(0, 0, z), 0.5f, clock.now);
        EXPECT_EQ(rate(ahead), 0.0f);
        EXPECT_EQ(behaviour->getLastQuadrant(int(ahead.getBotId())), -1);
        EXPECT_TRUE(behaviour->hasChangedTarget(&ahead));
        EXPECT_FALSE(generator->isInitiated(&ahead));
    }
}

TEST_F(Scouting, MarkersAreRegisteredPerBotAndOnlyTheirOwnSlotsAreFreed) {
    const unsigned int first = behaviour->getObject(0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(table.getInformation(first), behaviour->getMarker(0));
    Soldier& b = bot();
    behaviour->reset(&b);
    EXPECT_EQ(behaviour->getObject(0), first);
    // A table made anew hands the marker's handle to another record: that one stays.
    ai::InformationManager fresh;
    ai::informationManager = &fresh;
    ai::InformationDummy other(Pos3(0.0f, 0.0f, 0.0f), 0, 0);
    const unsigned int reissued = fresh.registerInformation(&other);
    ASSERT_EQ(reissued, first);
    behaviour.reset();
    EXPECT_EQ(fresh.getInformation(reissued), &other);
    fresh.unregisterInformation(reissued);
    ai::informationManager = &table;
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace take_cover_test
