// The soldier's firing records, the places he fires from, his retreat point, his fire sub-plan and
// the books of his shots with the precision test (the fixture: FireInfanteryFixture.h).
#include <gtest/gtest.h>

#include "FireInfanteryFixture.h"

namespace fire_infantery_test {

// ---- the records ---------------------------------------------------------------------------------

TEST(FireInfanteryRecords, StartValuesAndTheHistoryKeepsEightNewestFirstInAFixedRing) {
    // A default record must hold values that mean nothing chosen yet: -1 for the weapon index and
    // the shot count, all bits set for the target. The generator test below expects the same
    // target value again after an init.
    const Firing f;
    EXPECT_EQ(f.target, 0xFFFFFFFFu);
    EXPECT_EQ(f.weaponIndex, -1);
    EXPECT_EQ(f.shotCount, -1);
    EXPECT_FALSE(f.setPose || f.approach || f.movingAway || f.aimCheck || f.goToFiringPosition || f.lineOfFireCheck ||
                 f.aimAtPoint);
    EXPECT_EQ(f.pose, ai::SPNone);
    EXPECT_EQ(f.firingPositionSize, 0.0f);
    const Data d;
    EXPECT_EQ(d.decision, 0);
    EXPECT_EQ(d.step, 0);
    EXPECT_EQ(d.lastThrowTime, 0.0f);
    EXPECT_EQ(d.throwDelay, 10.0f);
    EXPECT_EQ(d.targetSector, 0xFFFFFFFFu);
    EXPECT_EQ(d.attackPortal, -1);
    EXPECT_TRUE(d.history.empty());

    // A push and a trim per finished decision: never more than nine, eight after each trim.
    Data::History history;
    // The size is checked twice a round, since the push and the trim have different bounds. At n =
    // 9 the push makes nine and the trim leaves eight; from then on every round goes from eight to
    // nine and back, so after n = 12 the decisions 12 down to 5 remain.
    for (int n = 1; n <= 12; ++n) {
        history.pushFront({n});
        EXPECT_EQ(history.size(), std::min(n, 9));
        history.trim();
        EXPECT_EQ(history.size(), std::min(n, 8));
    }
    std::string kept;
    for (int i = 0; i < history.size(); ++i) kept += std::to_string(history[i].decision) + " ";
    EXPECT_EQ(kept, "12 11 10 9 8 7 6 5 ");
    // A push onto nine drops the oldest.
    history.pushFront({13});
    // Decision 13 brought the trimmed eight up to nine, so this push finds the ring full and
    // decision 5 falls out. Index 0 is then 14 and index 8 is 6, with the size still nine.
    history.pushFront({14});
    EXPECT_EQ(history.size(), 9);
    EXPECT_EQ(history[0].decision, 14);
    EXPECT_EQ(history[8].decision, 6);
    history.clear();
    EXPECT_TRUE(history.empty());
}

// Works with two bots under one generator: what is written to one bot's firing state or history
// must not show in the other's. The second half runs init twice on the same bot, because its
// effect depends on whether the bot is already initiated.
TEST_F(FireInfantery, TheGeneratorKeepsBothRecordsPerBot) {
    ai::BBPFireInfantery generator(3);
    Soldier& a = bot(soldierAt(Pos3(0, 0, 0)));
    Soldier& b = bot(soldierAt(Pos3(5, 0, 0)));
    ASSERT_NE(generator.getFiringState(&a), nullptr);
    ASSERT_NE(generator.getData(&b), nullptr);
    generator.getFiringState(&a)->shotCount = 3;
    generator.getData(&a)->history.pushFront({2});
    EXPECT_EQ(generator.getFiringState(&b)->shotCount, -1);
    EXPECT_TRUE(generator.getData(&b)->history.empty());
    EXPECT_EQ(generator.getData(&a)->history[0].decision, 2);

    // init starts the books of a bot that is not initiated afresh and keeps those of one that is.
    Data& books = *generator.getData(&a);
    // The values all differ from the defaults, so a field that init forgot would show. The books
    // are read through the reference taken before the call, so init has to reset the record in
    // place and not put another in its stead.
    books.decision = 3, books.step = 1, books.lastThrowTime = 50.0f, books.throwDelay = 7.0f;
    generator.getFiringState(&a)->target = 77;
    // First init of this bot: decision, step, throw time and throw delay return to their defaults
    // and the firing state loses its target 77, while the one history entry stays. The target 88
    // is kept by the generator, apart from the target in the firing state.
    generator.init(&a, 88, 1, false, false);
    EXPECT_EQ(books.decision, 0);
    EXPECT_EQ(books.step, 0);
    EXPECT_EQ(books.lastThrowTime, 0.0f);
    EXPECT_EQ(books.throwDelay, 10.0f);
    EXPECT_EQ(books.history.size(), 1) << "the history is not the init's";
    EXPECT_EQ(generator.getFiringState(&a)->target, 0xFFFFFFFFu);
    EXPECT_TRUE(generator.isInitiated(&a));
    EXPECT_EQ(generator.getTarget(&a), 88u);
    books.decision = 3, books.throwDelay = 7.0f;
    generator.getFiringState(&a)->target = 77;
    // The bot is initiated by now, so this call changes the generator's target to 99 and nothing
    // else checked here: the decision, the delay and the firing state's own target 77 survive.
    // Code that switches targets in the middle of a decision can rely on that.
    generator.init(&a, 99, 1, false, false);
    EXPECT_EQ(books.decision, 3) << "an initiated bot keeps the decision under way";
    EXPECT_EQ(books.throwDelay, 7.0f);
    EXPECT_EQ(generator.getFiringState(&a)->target, 77u);
    EXPECT_EQ(generator.getTarget(&a), 99u);
}

// ---- where he fires from -------------------------------------------------------------------------

TEST_F(FireInfantery, TheFiringPoseIsTheHighestWhoseEyeSeesTheAimPoint) {
    ai::Information* shooter = soldierAt(Pos3(2, 0, 3));
    ai::Information* target = info(targetOf(Vec3(1, 2, 1)));
    Traits tank;
    ai::Information* vehicle = info(handle(make(kSide, Pos3(0, 0, 0), tank)));
    const Vec3 aim(30, 1, 0);
    const struct {
        const char* what;
        ai::Information* shooter;
        bool skip;
        // What the sight lines answer, taken from the front, where true means blocked. The poses
        // are tried lying, then crouching, then standing, so {true, false} blocks the lying line,
        // clears the crouching one and ends the search after two lines.
        std::deque<bool> answers;
        bool found;
        ai::SoldierPose pose;
        int lines;
    } cases[] = {
        {"skipping the check: lying, no line", shooter, true, {true, true, true}, true, ai::SPLying, 0},
        {"lying clear", shooter, false, {false}, true, ai::SPLying, 1},
        {"lying blocked, crouching clear", shooter, false, {true, false}, true, ai::SPCrouching, 2},
        {"only standing clear", shooter, false, {true, true, false}, true, ai::SPStanding, 3},
        {"every line blocked: the pose stays", shooter, false, {true, true, true}, false, ai::SPCrouching, 3},
        {"no soldier: no pose", vehicle, false, {}, false, ai::SPCrouching, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sight.answers = c.answers;
        sight.calls.clear();
        // Starts as the opposite of the expected result, so the function must write it in every
        // case, the early exits included.
        bool found = !c.found;
        // A successful search starts from no pose and has to set one. A failed search starts from
        // crouching and must leave it alone, which is why crouching is the expected pose of the
        // failing cases.
        ai::SoldierPose pose = c.found ? ai::SPNone : ai::SPCrouching;  // the pose held before
        ai::fire_infantery::getFiringPose(found, pose, c.shooter, target, aim, c.skip);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(pose, c.pose);
        // Each traced line is logged with a closing semicolon, so counting them shows that the
        // search stops at the first clear pose and that skipping the check traces nothing.
        EXPECT_EQ(std::count(sight.calls.begin(), sight.calls.end(), ';'), c.lines);
    }
    // The eye is a point of the soldier's frame (the stand-in soldier's pose cameras are at its
    // origin); shooter and target are ignored; no spheres, 0.75, transparent cover seen through.
    sight.answers = {true};
    sight.calls.clear();
    bool found = false;
    ai::SoldierPose pose = ai::SPNone;
    ai::fire_infantery::getFiringPose(found, pose, shooter, target, aim, false);
    // Only the first logged line is compared, the lying one. It starts at the soldier's position
    // (2,0,3), which shows that the eye was carried into world space, and ends at the aim point
    // unchanged.
    EXPECT_EQ(sight.calls.substr(0, sight.calls.find(';') + 1), "(2,0,3)->(30,1,0) ignoring 2 0 0.75 1;");
    EXPECT_FALSE(ai::fire_infantery::detectAimingFailure(nullptr));
    EXPECT_FALSE(ai::fire_infantery::detectAimingFailure(&bot(shooter)));
}

// Covers the choice of a doorway and then the two places derived from it: where to stand in front
// of the door and where to look behind it. The ground blocks add up through the test, so the order
// of the steps matters.
TEST_F(FireInfantery, TheAttackPortalScoresTheWayInAndThePortalPlacesStayInsideTheCover) {
    // The second and third numbers are the weapon's minimum and maximum range, 10 and 30; the
    // firing position below is drawn between them.
    const Arm launcher{10, 10, 30};
    ai::Weapon* weapon = armoury.weapon(launcher);
    ai::Information* shooter = soldierAt(Pos3(0, 0, 40));
    ai::Information* target = info(targetOf(Vec3(1, 2, 1), false, Pos3(0, 0, 0)));
    Traits withDoor;
    withDoor.door = true;
    // The corners span x from -0.5 to 0.5 and y from 0 to 1.5 in the plane z = -1, so the centre
    // is at height 0.75. That is the height expected of the firing position later.
    withDoor.portals = {{Vec3(0.5f, 0, -1), Vec3(0.5f, 1.5f, -1), Vec3(-0.5f, 1.5f, -1), Vec3(-0.5f, 0, -1)}};
    // A building at the origin with two doorways, in the walls z = 1 (out along +z) and z = -1.
    ai::Information* building = info(cover(Pos3(0, 0, 0), 1.0f, withDoor));
    auto* doors = static_cast<ai::IPICover*>(building->getPlugIn(ai::IPTCover));
    ASSERT_EQ(doors->getPortalCount(), 2u);
    ai::Information* shed = info(cover(Pos3(50, 0, 50), 1.0f));
    auto* none = static_cast<ai::IPICover*>(shed->getPlugIn(ai::IPTCover));

    using ai::fire_infantery::getAttackPortal;
    // The third and fourth arguments are the shooter's own sector and its cover, the last two the
    // target's. With only the shooter inside, a portal of his building is chosen; with both in the
    // same building, or neither in one, the answer is -1.
    EXPECT_EQ(getAttackPortal(shooter, weapon, building, doors, target, nullptr, nullptr), 0) << "an own sector";
    EXPECT_EQ(getAttackPortal(shooter, weapon, building, doors, target, building, doors), -1);
    EXPECT_EQ(getAttackPortal(shooter, weapon, nullptr, nullptr, target, nullptr, nullptr), -1);
    EXPECT_EQ(getAttackPortal(shooter, weapon, nullptr, nullptr, target, building, doors), 0) << "the door facing him";
    // The same building seen from the far side: a shooter at z = -40 gets portal 1 in the wall z =
    // -1, where one at z = 40 got portal 0.
    EXPECT_EQ(getAttackPortal(soldierAt(Pos3(0, 0, -40)), weapon, nullptr, nullptr, target, building, doors), 1);
    // From x = 40 both doors lie equally far to the side, so a later portal must score strictly
    // better to replace an earlier one.
    EXPECT_EQ(getAttackPortal(soldierAt(Pos3(40, 0, 0)), weapon, nullptr, nullptr, target, building, doors), 0)
        << "equal scores: the lower index";
    EXPECT_EQ(getAttackPortal(shooter, weapon, nullptr, nullptr, target, shed, none), -1) << "no portals";

    // The firing position lies on the ground in front of the door between the weapon's ranges, at
    // the door's height, facing it; the look-at point behind the door, on the ground.
    zarn::Rand.setSeed(zarn::Random::StartSeed);
    // A second generator with the same seed foretells the draw: t is the very number the function
    // will take, so the random distance can be checked exactly. Comparing the two states
    // afterwards shows that one number was drawn and no more.
    zarn::Random copy(zarn::Random::StartSeed);
    const float t = copy.getUniform();
    // The sevens mark outputs that were not written; the cases with a missing portal use the same
    // mark.
    Vec3 position(7, 7, 7), direction(7, 7, 7), point(7, 7, 7);
    ai::IPIMobile* mobile = static_cast<ai::IPIMobile*>(shooter->getPlugIn(ai::IPTMobile));
    ASSERT_TRUE(ai::fire_infantery::getPortalFiringPosition(position, direction, shooter, mobile, weapon, target,
                                                            building, doors, 0));
    EXPECT_NEAR(position.x, 0.0f, 1e-5f);
    // The door is at z = 1 and the ranges are 10 and 30, so the place is 1 + 10 + 20t, between z =
    // 11 and z = 31. The direction is -z, back towards the door.
    EXPECT_NEAR(position.z, 1.0f + 10.0f + 20.0f * t, 1e-3f);
    EXPECT_NEAR(position.y, 0.75f, 1e-5f);
    EXPECT_NEAR(direction.z, -1.0f, 1e-6f);
    EXPECT_EQ(zarn::Rand.getState(), copy.getState()) << "one draw";
    // Takes away z from -2 to 0 only. The search starts at the door itself, z = 1, which is still
    // valid, so nothing behind the door is tried.
    ground.block(-1, 1, -2, 0);  // the other door's inside
    ASSERT_TRUE(
        ai::fire_infantery::getPortalLookAtPosition(point, shooter, mobile, building, doors, weapon, target, 0));
    EXPECT_EQ(point, Vec3(0, 0, 1)) << "the door's own point is valid";
    // Together with the earlier block, z from -2 to 2 is now invalid. The door's own point fails
    // and the search goes inwards until it leaves the block near z = -2; the tolerance of 0.15
    // allows for the length of its steps.
    ground.block(-1, 1, 0, 2);
    ASSERT_TRUE(
        ai::fire_infantery::getPortalLookAtPosition(point, shooter, mobile, building, doors, weapon, target, 0));
    EXPECT_NEAR(point.z, -2.0f, 0.15f) << "the first valid point behind it";
    EXPECT_EQ(point.y, 0.0f);
    // With everything blocked down to z = -110 the search finds no valid point. It still returns
    // true and gives the door's centre on the ground, so a true result does not mean that the
    // point itself is valid.
    ground.block(-1, 1, -110, 2);
    ASSERT_TRUE(
        ai::fire_infantery::getPortalLookAtPosition(point, shooter, mobile, building, doors, weapon, target, 0));
    EXPECT_EQ(point, Vec3(0, 0, 1)) << "none: the door's centre on the ground";
    // Covers every distance the draw could give, z = 11 to 31. Unlike the look-at point, the
    // firing position has no fallback, so the call returns false.
    ground.block(-1, 1, 2, 40);
    EXPECT_FALSE(ai::fire_infantery::getPortalFiringPosition(position, direction, shooter, mobile, weapon, target,
                                                             building, doors, 0))
        << "nothing valid in front";

    // A portal the cover does not have touches nothing.
    for (int portal : {-1, 2, 3}) {
        Vec3 p(7, 7, 7), d(7, 7, 7), q(7, 7, 7);
        EXPECT_FALSE(ai::fire_infantery::getPortalFiringPosition(p, d, shooter, mobile, weapon, target, building, doors,
                                                                 portal));
        EXPECT_FALSE(
            ai::fire_infantery::getPortalLookAtPosition(q, shooter, mobile, building, doors, weapon, target, portal));
        EXPECT_EQ(p, Vec3(7, 7, 7));
        EXPECT_EQ(d, Vec3(7, 7, 7));
        EXPECT_EQ(q, Vec3(7, 7, 7));
    }
}

TEST_F(FireInfantery, AThrownWeaponsFiringPositionLiesThreeBeyondItsRangeFromTheAimPoint) {
    // Minimum range 10 and maximum range 40. The aim point is taken 10 short of the given point on
    // the line from the shooter, and the shooter moves only if its distance falls outside these
    // ranges.
    const Arm grenade{10, 10, 40};
    ai::Weapon* weapon = armoury.weapon(grenade);
    ai::Information* shooter = soldierAt(Pos3(0, 0, 0));
    ai::Information* target = info(targetOf(Vec3(1, 2, 1), false, Pos3(100, 0, 0)));
    auto* mobile = static_cast<ai::IPIMobile*>(shooter->getPlugIn(ai::IPTMobile));
    const struct {
        // The given point alone decides the results: the target stands at (100, 0, 0) in all cases
        // and no expected value depends on it. For the point at 19 the aim is 9 away, less than
        // 10, so the place is 9 - 13 = -4, behind the shooter.
        Vec3 point;
        // When false, the position must keep its sevens, while the aim point is written all the
        // same: a caller gets a usable aim even when there is no need to move.
        bool moves;
        Vec3 position;
        Vec3 aim;
    } cases[] = {
        {Vec3(20, 0, 0), false, Vec3(7, 7, 7), Vec3(10, 0, 0)},  // exactly 10 beyond the minimum range
        {Vec3(19, 0, 0), true, Vec3(-4, 0, 0), Vec3(9, 0, 0)},   // one closer: back to 13 from the aim
        {Vec3(60, 0, 0), true, Vec3(43, 0, 0), Vec3(50, 0, 0)},  // too far: on by 50 + 3 - 10
        {Vec3(0, 5, 0), true, Vec3(0, 0, 0), Vec3(0, -5, 0)},    // above him: the aim point below
        {Vec3(0, 0, 0), false, Vec3(7, 7, 7), Vec3(0, 0, 0)},    // at his own position: no direction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x);
        Vec3 position(7, 7, 7), aim(7, 7, 7);
        EXPECT_EQ(ai::fire_infantery::getIndirectWeaponCloseToFiringPositions(position, aim, shooter, mobile, weapon,
                                                                              target, c.point),
                  c.moves);
        EXPECT_NEAR((position - c.position).getMagnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((aim - c.aim).getMagnitude(), 0.0f, 1e-4f);
    }
    // A candidate on blocked ground moves to the first valid point towards the shooter.
    ground.block(-5, -3, -1, 1);
    Vec3 position, aim;
    ASSERT_TRUE(ai::fire_infantery::getIndirectWeaponCloseToFiringPositions(position, aim, shooter, mobile, weapon,
                                                                            target, Vec3(19, 0, 0)));
    EXPECT_NEAR(position.x, -3.0f, 0.01f);
}

// ---- the retreat point ---------------------------------------------------------------------------

TEST_F(FireInfantery, TheRetreatPointIsProbedStraightAwayThenUpToARightAngleEitherSide) {
    // The target stands at the origin in every case and the distance is measured from it, not from
    // the soldier. A soldier at (10, 0, 0) with distance 20 therefore retreats to (20, 0, 0), only
    // 10 from where he is.
    const struct {
        const char* what;
        Pos3 soldier;
        float distance;
        std::vector<std::pair<int, int>> blockedFrom;  // x, z corners of 2-by-2 squares
        bool blockSoldier;
        Vec3 expected;
        // One probe per angle tried, the successful one included: 1 when straight away works, 2
        // when the +15 degree probe does, 13 when all have failed.
        size_t probes;
    } cases[] = {
        {"straight away", Pos3(10, 0, 0), 20, {}, false, Vec3(20, 0, 0), 1},
        {"a square at (18, 0): the +15 degree probe",
         Pos3(10, 0, 0),
         20,
         {{17, -1}},
         false,
         Vec3(19.318516f, 0, 5.176381f),
         2},
        {"every trace failing: his own place", Pos3(10, 0, 0), 20, {}, true, Vec3(10, 0, 0), 13},
        {"on the target: along x", Pos3(0, 0, 0), 20, {}, false, Vec3(20, 0, 0), 1},
        {"a height is dropped", Pos3(10, 4, 0), 1, {}, false, Vec3(1, 0, 0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ground.blocked.clear();
        ground.probes.clear();
        // The square covers x from 17 to 19, so the end point (20, 0, 0) is itself free and the
        // way to it is what fails. The line to the +15 degree point is already at z = 3.9 where x
        // is 17, clear of the square. That point is 20 cos 15 = 19.32 and 20 sin 15 = 5.18.
        for (auto [x, z] : c.blockedFrom) ground.block(x, x + 2, z, z + 2);
        // Blocks the soldier's own cell, so that every trace fails at its start, whatever its
        // angle.
        if (c.blockSoldier) ground.block(int(c.soldier.x), int(c.soldier.x) + 1, 0, 1);
        Vec3 position(7, 7, 7);
        ai::BBPFireInfantery::calculateAwayPosition(c.soldier, Pos3(0, 0, 0), 0, position, c.distance);
        EXPECT_NEAR((position - c.expected).getMagnitude(), 0.0f, 1e-4f)
            << position.x << " " << position.y << " " << position.z;
        EXPECT_EQ(ground.probes.size(), c.probes);
    }
    // The probes of a search that finds nothing: 0, +15, -15 ... +90, -90 degrees around the target.
    const float degrees[] = {0, 15, -15, 30, -30, 45, -45, 60, -60, 75, -75, 90, -90};
    // The last case of the loop left one probe; the record has to be emptied before the full
    // search or the indices below would be shifted by one.
    ASSERT_EQ(ground.probes.size(), 1u);
    ground.blocked.clear();
    ground.probes.clear();
    // Again the soldier's own cell, which makes the search run through all thirteen angles and so
    // shows their order.
    ground.block(10, 11, 0, 1);
    Vec3 position;
    ai::BBPFireInfantery::calculateAwayPosition(Pos3(10, 0, 0), Pos3(0, 0, 0), 0, position, 20);
    ASSERT_EQ(ground.probes.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        const float a = degrees[i] * 3.14159265f / 180.0f;
        EXPECT_NEAR(ground.probes[i].x, 20 * std::cos(a), 1e-3f) << i;
        // A probe is recorded as a pair on the ground, so its y holds the world's z.
        EXPECT_NEAR(ground.probes[i].y, 20 * std::sin(a), 1e-3f) << i;
    }
}

// Adds to the soldier's fixture the building of a fire plan and its reading as text. It owns one
// plan at a time: listing stores the new plan without destroying the one before, so a test that
// lists several must call drop in between.
struct FirePlan : FireInfantery {
    // The fire sub-plan of a soldier at the origin against the target, with the weapon and state.
    std::string listing(const Arm& arm, Firing state, unsigned int target, bool turnable = false) {
        ai::Information* equipment = soldierAt(Pos3(0, 0, 0), turnable);
        Soldier& b = bot(equipment);
        ai::Weapon* weapon = armoury.weapon(arm);
        ai::BAPVariable<ai::Weapon*>* weaponVariable = nullptr;
        ai::BAPVariable<unsigned int>* targetVariable = nullptr;
        ai::BAPStatement* plan = build(b, weapon, state, target, weaponVariable, targetVariable);
        ai::BAPContext* context = b.getScriptContext();
        lastBot = &b;
        lastWeapon = weapon;
        if (plan == nullptr) return "none";
        const std::string text = describe(plan);
        // The number given to the generator's constructor below must come back from the plan as
        // its creator.
        EXPECT_EQ(plan->getCreatorId(), 6);
        // The plan's variables after the caller's two, in the order they are made.
        variables.clear();
        // The caller's two variables are recognised by their address. Of the rest only the whole
        // numbers and the vectors are written down, a vector with its parts cut to whole numbers,
        // so a variable of another type would not appear in the text.
        for (ai::BotScriptVariable* v : context->getVariables()) {
            if (v == weaponVariable || v == targetVariable) continue;
            if (auto* i = dynamic_cast<ai::BAPVariable<int>*>(v)) variables += std::to_string(i->value) + " ";
            if (auto* p = dynamic_cast<ai::BAPVariable<Vec3>*>(v))
                variables += "(" + std::to_string(int(p->value.x)) + "," + std::to_string(int(p->value.y)) + "," +
                             std::to_string(int(p->value.z)) + ") ";
        }
        lastPlan = plan;
        return text;
    }
    // The fire plan of the soldier's weapon against the target, over a fresh context holding the
    // weapon's and the target's variables first.
    ai::BAPStatement* build(Soldier& b, ai::Weapon* weapon, Firing& state, unsigned int target,
                            ai::BAPVariable<ai::Weapon*>*& weaponVariable,
                            ai::BAPVariable<unsigned int>*& targetVariable) {
        ai::Information* equipment = info(b.getCurrentEquipment());
        state.target = target;
        ai::BAPContext* context = b.getScriptContext();
        // The context must be empty before the two variables go in, since tests compare the order
        // in which the plan adds its own after them. A caller that rebuilds drops the old plan
        // first.
        context->clear();
        weaponVariable = new ai::BAPVariable<ai::Weapon*>(context, weapon);
        context->addVariable(weaponVariable);
        targetVariable = new ai::BAPVariable<unsigned int>(context, target);
        context->addVariable(targetVariable);
        ai::Information* targetInfo = info(target);
        return generator.createFirePlan(&b, &state, weaponVariable, targetVariable, nullptr, nullptr, weapon, equipment,
                                        static_cast<ai::IPIControlInfo*>(equipment->getPlugIn(ai::IPTControlInfo)),
                                        targetInfo,
                                        static_cast<ai::IPIPhysical*>(targetInfo->getPlugIn(ai::IPTPhysical)));
    }
    ~FirePlan() override {
        // Each node once: the tree goes with its root.
        if (lastPlan != nullptr) lastPlan->destroyByOwner(nullptr);
    }
    void drop() {
        // Clearing the pointer after the destruction keeps the destructor, or a second drop, from
        // destroying the same tree again.
        if (lastPlan != nullptr) lastPlan->destroyByOwner(nullptr);
        lastPlan = nullptr;
    }

    ai::BBPFireInfantery generator{6};
    ai::BAPStatement* lastPlan = nullptr;
    Soldier* lastBot = nullptr;  // the soldier and the weapon of the last plan
    ai::Weapon* lastWeapon = nullptr;
    std::string variables;
};

// The aim entry of a stand-in soldier, whose shot is solved onto the target at once, and its look,
// which goes on.
class SolvedAim final : public ai::BAPEntry {
public:
    // Succeeds without finishing, as an aim that keeps tracking does. The plan's step can then end
    // only through the trigger beside it, not because the aim is done.
    bool execute(ai::BotScript* statement, ai::Bot*, bool& success, bool& finished) override {
        const Vec3 at(30, 0, 0);
        // The place aimed at and the place of impact are the same point, where the test's target
        // stands, so the miss is zero and the precision test has nothing to reject.
        static_cast<ai::BAPAAimAt*>(statement)->setSolution(true, Vec3(1, 0, 0), at, 101.0f, at,
                                                            zarn::Mat4::getIdentity());
        success = true;
        finished = false;
        return true;
    }
    ai::BAPStatementType getTargetId() const override { return ai::BAPSTAimAt; }
};
// Serves a statement type by doing nothing and never finishing; the type is given at construction.
// The runs below use it for the look statement.
class GoingOn final : public ai::BAPEntry {
public:
    explicit GoingOn(ai::BAPStatementType type) : mType(type) {}
    bool execute(ai::BotScript*, ai::Bot*, bool& success, bool& finished) override {
        success = true;
        finished = false;
        return true;
    }
    ai::BAPStatementType getTargetId() const override { return mType; }

private:
    ai::BAPStatementType mType;
};

// The fire plans run by the soldier's interpreter, a step at a time, for a stand-in soldier against a
// living target 30 ahead; each plan is one trigger action, and the next is built as the generator
// does once it has ended. `press` is what a press of fire does to the firearm, `step` what a step
// of a thirtieth of a second does; "F" is a press of fire, "R" of reload (which reloads at once).
struct InterpretedFirePlan : FirePlan {
    using Hook = std::function<void(vosk::zarn::world::FireArms&)>;
    // (the armours' pool is the cover world's)
    std::string run(const Arm& arm, size_t presses, const Hook& press, const Hook& step = nullptr) {
        std::string pressed;
        {
            // Declared ahead of the armour built over it, and alive until the block ends, after
            // the unit has been released.
            vosk::zarn::world::DamageEffectsMap levels;
            auto* unit = new korrin_test::ArmouredUnit();
            unit->setPosition(30, 0, 0);
            unit->armour = new vosk::zarn::world::Armor(levels);
            unit->armour->setMaxHitPoints(100.0f);
            unit->armour->setHitPoints(100.0f);
            auto targetTemplate = std::make_shared<ai::AITemplate>("Target");
            targetTemplate->types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
            targetTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
            auto* targetObject = static_cast<ai::AIObject*>(targetTemplate->createObject(kEnemy, unit));
            // The AI object was created for the unit; this is the link back, so that each can be
            // reached from the other.
            unit->mAIObjectComp = targetObject;
            const unsigned int target = targetObject->getInformation(kSide);
            Firing state;
            pressed = interpret(arm, state, target, presses, press, step);
            // The plan goes while its target still exists; only then are the AI object and the
            // unit released.
            drop();
            targetObject->release();
            unit->release();
        }
        return pressed;
    }
    std::string interpret(const Arm& arm, Firing& state, unsigned int target, size_t presses, const Hook& press,
                          const Hook& step) {
        if (listing(arm, state, target) == "none") return "none";
        Soldier& b = *lastBot;
        b.living = true;
        ai::Weapon* weapon = lastWeapon;
        // The hooks need the real firearm behind the weapon. If it is of another kind the run
        // returns a text no test expects, so the failure is readable.
        auto* firearm = dynamic_cast<vosk::zarn::world::FireArms*>(weapon->getObject());
        if (firearm == nullptr) return "no firearm";
        ai::BAPInterpreter interpreter(ai::kBAPStatementTypeCount);
        ai::EntryTrigger trigger;
        ai::EntryInfanteryResetControls reset;
        SolvedAim aim;
        GoingOn look(ai::BAPSTLookAt);
        // The four kinds of statement that act need an entry each, added and then activated. The
        // kinds below, which only combine, branch or report, are activated without one.
        for (ai::BAPEntry* entry : std::initializer_list<ai::BAPEntry*>{&trigger, &reset, &aim, &look}) {
            interpreter.addEntry(entry);
            interpreter.activateEntry(entry->getTargetId(), ai::BLLFull);
        }
        for (ai::BAPStatementType kind :
             {ai::BAPSTParallel, ai::BAPSTSerial, ai::BAPSTIf, ai::BAPSTPlanEnd, ai::BAPSTWeaponWrapper,
              ai::BAPSTFinishedWrapper, ai::BAPSTNotifyBot, ai::BAPSTEvaluate})
            interpreter.activateEntry(kind, ai::BLLFull);
        b.setPlanInterpreter(&interpreter);
        zarn::io::PlayerInput& input = *b.getPlayerInput();
        std::string pressed;
        bool fireHeld = false, reloadHeld = false;
        // At most 900 steps of a thirtieth of a second, 30 seconds of game time, so a plan that
        // never presses ends the loop with a short text. The limit counts recorded letters,
        // reloads included: eight letters may be six shots and two reloads.
        for (int s = 0; s < 900 && pressed.size() < presses; ++s) {
            bool success = false, finished = false;
            if (!interpreter.execute(lastPlan, &b, success, finished)) {
                // A refused step leaves a mark that no expected text contains, so it cannot pass
                // for a run that was merely short.
                pressed += "!";
                break;
            }
            const bool fire = input.mValues[zarn::io::PIFire] == 1.0f;
            const bool reload = input.mValues[zarn::io::PIReload] == 1.0f;
            // Only the change from released to held counts. A trigger kept down over many steps is
            // one F, and it must be released before the next press can be seen; the two held flags
            // are therefore updated after both tests.
            if (fire && !fireHeld) {
                pressed += "F";
                press(*firearm);
            }
            if (reload && !reloadHeld) {
                pressed += "R";
                firearm->ReloadFinished();
            }
            fireHeld = fire;
            reloadHeld = reload;
            if (finished) {
                ++plans;
                // The ended plan is destroyed before the next is built, because building clears
                // the context its variables were in. The firing state is handed on to the next
                // plan.
                drop();
                ai::BAPVariable<ai::Weapon*>* weaponVariable = nullptr;
                ai::BAPVariable<unsigned int>* targetVariable = nullptr;
                lastPlan = build(b, weapon, state, target, weaponVariable, targetVariable);
            }
            // Runs after the press and after any rebuilding, so a shot's effect is in place before
            // the firearm's own time moves on. The clock advances last, and the next step sees
            // both changes.
            if (step) step(*firearm);
            clock.now += 1.0f / 30.0f;
        }
        // The interpreter and its entries are locals of this function, while the soldier lives on,
        // so he must not keep the pointer.
        b.setPlanInterpreter(nullptr);
        return pressed;
    }
    // Starts at one for the plan that listing builds; each plan that ends adds one.
    int plans = 1;
};

// A rifle that fires a round at each press while it is ready.
TEST_F(InterpretedFirePlan, TheInterpreterPressesFireOnceAShotAndReloadAtAnEmptyMagazine) {
    Arm rifle{10, 0, 100, 2};
    rifle.magazines = 3;
    // Takes a round from the front magazine and does not fire the weapon. A press while the
    // firearm is not ready takes nothing but is still recorded as an F, so a press too many would
    // show in the text.
    const std::string presses = run(rifle, 8, [](vosk::zarn::world::FireArms& firearm) {
        if (firearm.isReadyToUse()) --firearm.mags().front();
    });
    // Two rounds a magazine: each is one press, and the empty magazine is reloaded before the
    // next press; the third magazine's two rounds are the last.
    EXPECT_EQ(presses, "FFRFFRFF") << capture.output();
    // Six shots need six plans: the first, plus at least five built after an earlier one had
    // ended.
    EXPECT_GE(plans, 6);
}

// A hot rifle, fired for real: each shot heats it by 0.3 and it cools by 0.01 a step. The plan stops
// pressing once the heat reaches 0.8 and presses again only once it has fallen to 0.5.
TEST_F(InterpretedFirePlan, TheInterpreterPausesAHotWeaponFromItsHeatLimitUntilItHasCooled) {
    korrin_test::ProjectileTemplates projectiles;
    ASSERT_NE(projectiles.make("bullet"), nullptr);
    Arm rifle{10, 0, 100, 30};
    rifle.heatPerShot = 0.3f;
    rifle.projectile = "bullet";
    std::vector<float> heatAtPress;
    float hottest = 0.0f;
    const std::string presses = run(
        rifle, 6,
        [&](vosk::zarn::world::FireArms& firearm) {
            // Noted before the shot adds its 0.3: this is the heat at which the plan decided to
            // press, and the checks at the end are about that decision.
            heatAtPress.push_back(firearm.getHeat());
            // 0.3 a second over steps of a thirtieth gives the 0.01 a step. It is set on the
            // template the firearm reads, before the first shot, so the cooling after it already
            // uses this rate.
            const_cast<vosk::zarn::world::FireArmsTemplate*>(firearm.getFireArmsTemplate())->setCoolDownPerSec(0.3f);
            firearm.setFakeFire(true);
            firearm.Fire(nullptr);
        },
        [&](vosk::zarn::world::FireArms& firearm) {
            // The peak is taken before the update cools the weapon, or the highest value after a
            // shot would be missed by one step.
            hottest = std::max(hottest, firearm.getHeat());
            firearm.handleUpdate(1.0f / 30.0f, 0);
        });
    EXPECT_EQ(presses, "FFFFFF") << capture.output();
    ASSERT_EQ(heatAtPress.size(), 6u);
    // Without this the run could pass with the limit never reached and no pause put to the test.
    EXPECT_GE(hottest, 0.8f);
    // Each press comes below the limit; one that follows a heat of 0.8 or more comes at 0.5 or less.
    bool paused = false;
    for (float heat : heatAtPress) {
        EXPECT_LT(heat, 0.8f);
        if (paused) {
            EXPECT_LE(heat, 0.5f + 1e-4f);
        }
        // A press at 0.5 or more takes the weapon to the limit: 0.55 + 0.3 = 0.85, so the next
        // press must wait for 0.5. A press at 0.4 gives 0.7, and the next may come at any heat
        // below 0.8. The small tolerance above absorbs the rounding of many cooling steps.
        paused = heat + 0.3f >= 0.8f;
    }
}

// Compares the fullest form of the plan, with every optional part asked for. The pose, the
// turning, the reload, the heat test and the shot count each add a piece to the text, and the next
// test shows the plan without them.
TEST_F(FirePlan, AReloadableHotWeaponWithAShotLimitPausesReloadsAndCountsItsShotsWhileTurning) {
    Arm rifle{10, 0, 100, 30};
    rifle.magazines = 3;
    rifle.heatPerShot = 0.1f;
    Firing state;
    state.shotCount = 3;
    state.setPose = true;
    state.pose = ai::SPCrouching;
    // The second number of a press is the bit of its input: fire input 8 gives 0x100 and reload
    // input 24 gives 0x1000000. Less(3) comes from the shot limit, Cool(0.8,0.5) from the heat per
    // shot, and the reload branch from having several magazines without automatic reload.
    EXPECT_EQ(
        listing(rifle, state, targetOf(Vec3(4, 2, 6)), true),
        "Any[Pose2<T|F>,"
        "If(And(Less(3),Not(Dead))){All[Turn(0x3,0.08726646006)<F>,"
        "If(Or(Shared(Empty),Not(Cool(0.8,0.5)))){All[If(Copy){Press(24,0x1000000)<T|F>}{},Release(8),Look(0x30,0)<F>]}"
        "{Serial[Snapshot,Any[Held(Release(24)),Aim(0x3)<F>,Press(8,0x100)<Precise(3,wait)|Or(Changed,Empty)>],"
        "Any[If(Not(Empty)){All[Notify,Count]}{},Reset(-lt)]]}]}{End0}]");
    // There is one empty mark for each place that asks whether the magazine is empty: the pause,
    // the start of the shot and the check after it. The limit and the increment exist only because
    // a shot count was set.
    EXPECT_EQ(variables, "0 3 0 0 0 0 1 1 ") << "counter, limit, snapshot, three empty marks, amount, increment";

    // The pause branch reads the very condition the pause tests, and the precision test watches the
    // plan's own aim statement.
    auto* root = static_cast<ai::BAPCombinerParallel*>(lastPlan);
    // The casts from here on follow the nesting of the text compared above and check nothing
    // themselves, so a change to the plan's shape has to be carried through both.
    auto* goOn = static_cast<ai::BAPFlowCIf*>(root->getStatements().back());
    auto* turning = static_cast<ai::BAPCombinerParallel*>(goOn->getTrueStatement());
    auto* body = static_cast<ai::BAPFlowCIf*>(turning->getStatements().back());
    auto* pause = static_cast<ai::BAPConOr*>(body->getCondition());
    auto* holder = static_cast<ai::BAPConSharedCondition*>(pause->getConditions().front());
    auto* reload = static_cast<ai::BAPFlowCIf*>(
        static_cast<ai::BAPCombinerParallel*>(body->getTrueStatement())->getStatements().front());
    // Both holders must refer to one condition. If each had its own, the plan could pause for an
    // empty magazine while the branch inside decided differently and never pressed reload.
    EXPECT_TRUE(holder->sharesWith(*static_cast<ai::BAPConSharedCondition*>(reload->getCondition())));
    auto* fire = static_cast<ai::BAPCombinerSerial*>(body->getFalseStatement());
    auto* aimAndFire = static_cast<ai::BAPCombinerParallel*>(*std::next(fire->getStatements().begin()));
    auto* aim = *std::next(aimAndFire->getStatements().begin());
    auto* trigger = static_cast<ai::BAPATrigger*>(aimAndFire->getStatements().back());
    EXPECT_EQ(static_cast<ai::BAPCConPrecision*>(trigger->getStartCondition())->getAim(), aim);
    // The aim statement belongs to the parallel step that runs it. The precision test holds only a
    // pointer, so the aim is destroyed once, with the tree.
    EXPECT_EQ(aim->getOwner(), aimAndFire) << "watched, not owned, by the precision test";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(FirePlan, WithoutReloadOrHeatTheWeaponNeverPausesAndABurstHoldsTheTriggerAtThePoint) {
    Arm rifle{10, 0, 100, 30};
    rifle.autoReload = true;
    rifle.burst = true;
    rifle.fireInput = 31;  // the mask keeps the input's bit widened with its sign
    Firing state;
    state.aimAtPoint = true;
    state.aimPoint = Vec3(5, 1, 2);
    // With automatic reload and no heat the pause has no conditions left, and the empty Or never
    // holds. The burst turns Press into Hold and the waiting precision test into an immediate one,
    // and a state without a shot limit drops Less and Count.
    EXPECT_EQ(
        listing(rifle, state, targetOf(Vec3(0.5f, 0.5f, 0.5f), true)),
        "Any[If(Not(Dead)){If(Or()){All[Release(31),Look(0x30,0)<F>]}"
        "{Serial[Snapshot,Any[AimAt(5,1,2;0x3)<F>,Hold(31,0xffffffff80000000)<Precise(1,now)|null|Or(Changed,Empty)>],"
        "Any[If(Not(Empty)){All[Notify]}{},Reset(-lt)]]}}{End0}]");
    // Two empty marks where the previous plan had three, since the pause no longer asks. Limit and
    // increment are gone too, and the fixed aim point comes last.
    EXPECT_EQ(variables, "0 0 0 0 1 (5,1,2) ") << "counter, snapshot, two empty marks, amount, the aim point";
}

// Pairs target boxes with the radius expected in the precision test. A box of 0.5 in the air gets
// a radius of 1, while one of 0.4 on the ground keeps 0.4, so the flag for air changes the result
// and not the size alone.
TEST_F(FirePlan, OneMagazineReloadsNothingAndTheRadiusFollowsTheTargetsBox) {
    const struct {
        Vec3 box;
        bool air;
        const char* precise;
    } radii[] = {
        {Vec3(0.5f, 0.5f, 0.5f), true, "Precise(1,wait)"},
        {Vec3(4, 2, 6), false, "Precise(3,wait)"},
        {Vec3(0.4f, 0.4f, 0.4f), false, "Precise(0.4,wait)"},
        {Vec3(1, 2, 1), false, "Precise(1,wait)"},
        {Vec3(3, 1, 2), true, "Precise(3,wait)"},
    };
    const Arm single{10, 0, 100, 5};  // one magazine, no automatic reload
    for (const auto& c : radii) {
        const std::string text = listing(single, Firing(), targetOf(c.box, c.air));
        // Searches for single pieces, as only the radius and the missing reload matter here. The
        // pause branch must be there with an empty condition, and no release of input 24, the
        // reload, may appear.
        EXPECT_NE(text.find(c.precise), std::string::npos) << text;
        EXPECT_NE(text.find("If(Or()){All[Release(8),Look(0x30,0)<F>]}"), std::string::npos) << text;
        EXPECT_EQ(text.find("Release(24)"), std::string::npos) << text;
        drop();
    }
}

TEST_F(FirePlan, AFireInputThatIsNoPlayerInputGivesNoPlanAndNamesTheWeapon) {
    // One value below the range and one above it; input 31 is accepted in the burst test. The
    // weapon's name is left empty for the second, so the warning has to put something in its
    // place.
    for (int input : {-1, 53}) {
        Arm odd{10, 0, 100, 30};
        odd.fireInput = input;
        odd.name = input < 0 ? "Rifle" : "";
        // The refusal comes back as no plan at all, so listing stores nothing and there is no plan
        // to drop between the two rounds.
        EXPECT_EQ(listing(odd, Firing(), targetOf(Vec3(1, 1, 1))), "none");
    }
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Fire input -1 of weapon Rifle is no player input: no fire plan"
              "\nSTREAM_WARNING: Fire input 53 of weapon (unnamed) is no player input: no fire plan");
}

// ---- the books and the precision test -------------------------------------------------------------

TEST_F(FireInfantery, ANotificationCountsShotsOnTheBotsRecordOfTheTarget) {
    Soldier& b = bot(soldierAt(Pos3(0, 0, 0)));
    const unsigned int seenTarget = targetOf(Vec3(1, 1, 1)), unseen = targetOf(Vec3(1, 1, 1));
    // Only the first target gets a record among the things the bot has seen. The second exists as
    // an object but has none, which is the case tested after it.
    b.seen.push_back(new ai::Bot::SpottedObject(seenTarget));
    ai::BAPVariable<int> amount(nullptr, 3);
    ai::BAPVariable<unsigned int> object(nullptr, seenTarget);
    ai::BAPANotifyBot notify(ai::BAPANotifyBot::ShotCount, &amount, &object);
    bool success = false, finished = false;
    EXPECT_TRUE(notify.execute(&b, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(b.seen[0]->shotCount, 3);
    // The statement holds the variables by pointer, so changing the value sends the same statement
    // to another target.
    object.value = unseen;
    EXPECT_TRUE(notify.execute(&b, success, finished)) << "no record: nothing to count";
    EXPECT_EQ(b.seen[0]->shotCount, 3);
    ai::BAPANotifyBot other(ai::BAPANotifyBot::Type(1), &amount, &object);
    // Both flags are cleared first, so that the check shows this call setting them. A type the
    // statement does not know logs an error but still counts as done, so a plan is not held up by
    // it.
    success = finished = false;
    EXPECT_TRUE(other.execute(&b, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: Unkown type");
}

TEST_F(FireInfantery, ThePrecisionTestComparesTheSolvedImpactWithTheTargetsPlace) {
    ai::Information* equipment = soldierAt(Pos3(0, 0, 0));
    Soldier& b = bot(equipment);
    const unsigned int target = targetOf(Vec3(1, 1, 1));
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, false, nullptr, nullptr);
    const Vec3 at(30, 1, 0);
    // The solution the aim entry would store: the shot would land `miss` beside the target.
    auto solve = [&](float miss) {
        // The miss is put along z alone, so the distance between the place aimed at and the impact
        // is exactly the number given.
        aim.setSolution(true, Vec3(1, 0, 0), at, 101.0f, at + Vec3(0, 0, miss), zarn::Mat4::getIdentity());
    };
    const struct {
        const char* what;
        // When true, the answer waits until the miss no longer shrinks, and each true answer
        // starts the search afresh. With 2.0, 1.0, 0.5, 0.8, 0.9 the 0.8 is the first not to
        // improve on 0.5, so it is answered true, and 0.9 then opens a new round with false.
        bool wait;
        float radius;
        std::vector<float> misses;
        std::string answers;
    } cases[] = {
        {"at once, strictly within", false, 1.0f, {0.5f, 1.0f, 1.5f, 0.99f}, "+--+"},
        {"a radius below 0.1 counts as 0.1", false, 0.01f, {0.09f, 0.11f}, "+-"},
        {"once past the closest, within", true, 1.0f, {2.0f, 1.0f, 0.5f, 0.8f, 0.9f}, "---+-"},
        {"once past the closest, beyond", true, 1.0f, {3.0f, 2.0f, 2.5f, 2.0f}, "----"},
        // A still target under a settled aim: the miss no longer shrinks, so each best is taken.
        {"once the miss stays the same, within", true, 1.0f, {2.0f, 0.5f, 0.5f, 0.5f, 0.5f}, "--+-+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because a waiting test remembers the closest miss so far and
        // would carry it into the next.
        ai::BAPCConPrecision precise(target, &aim, c.radius, c.wait);
        b.stamps.clear();
        std::string answers;
        int stamped = 0;
        for (float miss : c.misses) {
            solve(miss);
            const bool yes = precise.evaluate(&b);
            answers += yes ? "+" : "-";
            stamped += yes;
        }
        EXPECT_EQ(answers, c.answers);
        // In the waiting form the stamps need not match the true answers, as the block after the
        // loop shows, so they are counted for the immediate form only.
        if (c.wait) continue;
        EXPECT_EQ(int(b.stamps.size()), stamped) << "each true answer stamps the game time";
        for (float stamp : b.stamps) EXPECT_EQ(stamp, 100.0f);
    }
    // While waiting, a miss within the radius stamps though the answer is still false.
    {
        // A first miss of 0.5 cannot yet be known as the closest, so the answer is false, but it
        // lies within the radius of 1 and the time is stamped.
        ai::BAPCConPrecision precise(target, &aim, 1.0f, true);
        b.stamps.clear();
        solve(0.5f);
        EXPECT_FALSE(precise.evaluate(&b));
        EXPECT_EQ(b.stamps.size(), 1u);
    }
    // The aircraft's form takes a miss exactly at the radius (0.05 counting as 0.1).
    {
        ai::BAPAAimAtObject3d aim3d(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        const struct {
            float radius, miss;
            // At a radius of 1 a miss of 1.0 is taken here, where the soldier's form above refuses
            // it. The lower bound of 0.1 is common to both: with 0.05 asked for, 0.09 passes and
            // 0.11 does not.
            bool precise;
        } edges[] = {{1.0f, 1.0f, true}, {1.0f, 1.01f, false}, {0.05f, 0.09f, true}, {0.05f, 0.11f, false}};
        for (const auto& e : edges) {
            aim3d.setSolution(true, Vec3(1, 0, 0), at, at + Vec3(0, 0, e.miss), zarn::Mat4::getIdentity());
            EXPECT_EQ(ai::BAPCConPrecision3d(target, &aim3d, e.radius, false).evaluate(&b), e.precise) << e.miss;
        }
        EXPECT_EQ(ai::BAPCConPrecision3d(target, &aim3d, 1.0f, false).getConditionType(), 2);
        // The impact equals the place aimed at, so the flag for validity is the only thing that
        // can make the answer false.
        aim3d.setSolution(false, Vec3(1, 0, 0), at, at, zarn::Mat4::getIdentity());
        EXPECT_FALSE(ai::BAPCConPrecision3d(target, &aim3d, 1.0f, false).evaluate(&b)) << "no valid solution";
    }
    // No valid solution, or a target gone: false.
    ai::BAPCConPrecision precise(target, &aim, 1.0f, false);
    aim.setSolution(false, Vec3(1, 0, 0), at, 101.0f, at, zarn::Mat4::getIdentity());
    EXPECT_FALSE(precise.evaluate(&b));
    ai::BAPCConPrecision gone(0x00050009u, &aim, 1.0f, false);
    // A valid solution with no miss, so that only the missing target is left as the reason for
    // false.
    solve(0.0f);
    EXPECT_FALSE(gone.evaluate(&b));
    EXPECT_EQ(precise.getConditionType(), 1);
    std::string reports;
    // The five cases hold 4 + 2 + 5 + 4 + 5 = 20 misses and the waiting block adds one. The
    // evaluations of the aircraft's form, of the invalid solution and of the missing target add no
    // report, so the number must change whenever a miss is added to the table.
    for (int evaluation = 0; evaluation < 21; ++evaluation) reports += "arms != __null|;";
    EXPECT_EQ(capture.expressions(), reports) << "a soldier without armament is reported at each evaluation";
}

// A weapon that uses its aimer only is precise as soon as it points along the aim vector.
TEST_F(FireInfantery, AnAimerOnlyWeaponIsPreciseWhenItPointsAlongTheAim) {
    Traits traits;
    traits.types = 1 << ai::ITSoldier;
    traits.weaponRange = 100.0f;
    ai::AIObject* soldier = make(kSide, Pos3(0, 0, 0), traits);
    Soldier& b = bot(info(handle(soldier)));
    const Arm scope{10, 0, 100, 30};
    ai::Weapon* weapon = armoury.weapon(scope);
    // Set on the weapon's template, where the precision test has to look for it; it is switched
    // off again further down to show that it alone makes the difference.
    weapon->getTemplate()->useAimerOnly = true;
    auto* armament = static_cast<ai::AIObjectArmament*>(soldier->getPlugIn(ai::AOKArmament));
    // The weapon has to be in its slot before that slot is made the active one. The soldier needs
    // an armament here, since the precision test asks it for the weapon in use.
    armament->setWeapon(0, weapon);
    armament->setActiveWeapon(0, kSide);
    const unsigned int target = targetOf(Vec3(1, 1, 1));
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, false, nullptr, nullptr);
    ai::BAPCConPrecision precise(target, &aim, 1.0f, false);
    zarn::Mat4 facing = zarn::Mat4::getIdentity();  // its forward row is (0, 0, 1)
    // The impact is 50 beside the place aimed at, far beyond the radius of 1, so a true answer can
    // only come from the direction.
    const Vec3 at(30, 1, 0), farOff(30, 1, 50);
    aim.setSolution(true, Vec3(0, 0, 1), at, 101.0f, farOff, facing);
    EXPECT_TRUE(precise.evaluate(&b)) << "far off, but pointing along the aim";
    // Still a unit vector, but turned away from the forward row: the product of the two is 0.8
    // instead of 1, which is not close enough.
    aim.setSolution(true, Vec3(0.6f, 0, 0.8f), at, 101.0f, farOff, facing);
    EXPECT_FALSE(precise.evaluate(&b));
    weapon->getTemplate()->useAimerOnly = false;
    // The solution that passed at first. With the flag off the miss of 50 counts again and the
    // answer is false.
    aim.setSolution(true, Vec3(0, 0, 1), at, 101.0f, farOff, facing);
    EXPECT_FALSE(precise.evaluate(&b));
    // An armed soldier causes no report, in contrast to the unarmed one of the test before.
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace fire_infantery_test
