// The soldier's aim entries: the mouse aim, the key turret, the learned correction, the aircraft's
// aim, and the fire simulated below full detail (the fixture: FireInfanteryFixture.h).
#include <gtest/gtest.h>

#include "FireInfanteryFixture.h"

namespace fire_infantery_test {

// ---- the aim entries ----------------------------------------------------------------------------

// A soldier at the origin aiming at an enemy 30 ahead to his right: the mouse aim turns his view
// towards the straight shot (no gravity here) and stores the solution; the key turret steers the
// aim inputs by the angles off the weapon's axes, the short way round for a target behind it.
struct AimEntries : FireInfantery {
    AimEntries() {
        Traits traits;
        traits.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
        traits.control = true;
        traits.weaponRange = 100.0f;
        ai::AIObject* object = make(kSide, Pos3(0, 0, 0), traits);
        auto* control = static_cast<ai::AITemplateControlInfo*>(object->getPlugIn(ai::AOKControlInfo)->getTemplate());
        control->aimVerticalControl = 1;
        control->aimHorizontalControl = 0;
        control->lookVerticalControl = 4;
        control->lookHorizontalControl = 5;
        control->pitchSensitivity = control->rollSensitivity = 1.0f;
        control->pitchScale = control->rollScale = 1.0f;
        soldier = info(handle(object));
        const Arm rifle{10, 0, 100, 30};
        weapon = armoury.weapon(rifle);
        weapon->getTemplate()->exitVelocity = 400.0f;
        auto* armament = static_cast<ai::AIObjectArmament*>(soldier->getAIObject()->getPlugIn(ai::AOKArmament));
        armament->setWeapon(0, weapon);
        armament->setActiveWeapon(0, kSide);
    }
    ai::Information* soldier = nullptr;
    ai::Weapon* weapon = nullptr;
};

TEST_F(AimEntries, TheMouseAimTurnsTheViewAlongTheSolvedShotUntilItsBreakConditionHolds) {
    Soldier& b = bot(soldier);
    const unsigned int target = targetOf(Vec3(1, 1, 1), false, Pos3(30, 0, 30));
    bool broken = false;
    struct Switch final : ai::BAPCondition {
        explicit Switch(const bool& on) : on(on) {}
        bool evaluate(ai::Bot*) override { return on; }
        int getConditionType() const override { return 35; }
        const bool& on;
    };
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new Switch(broken), 0x3, 6, true, nullptr, nullptr);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    ai::EntryMouseTurretAimAt entry;
    bool success = false, finished = true;
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    Vec3 solved(0, 0, 0), predicted(0, 0, 0);
    ASSERT_TRUE(aim.getLastAimVec(solved));
    const Vec3 muzzle = zarn::rigidTranslation(weapon->getAbsoluteTransformation());
    const Vec3 line = zarn::normalisedByEngineRule(Vec3(30, 0, 30) - muzzle);
    EXPECT_NEAR(solved.x, line.x, 1e-3f);
    EXPECT_NEAR(solved.y, line.y, 2e-2f);
    EXPECT_NEAR(solved.z, line.z, 1e-3f);
    ASSERT_TRUE(aim.getPredictedPosition(predicted));
    EXPECT_NEAR(predicted.x, 30.0f, 1e-2f);
    EXPECT_NEAR(predicted.z, 30.0f, 1e-2f);
    float impact = 0.0f;
    ASSERT_TRUE(aim.getImpactTime(impact));
    EXPECT_GT(impact, clock.now) << "the shot lands after it is fired";
    // The view turns as the mouse look towards the solved direction does.
    zarn::io::PlayerInput alone = input;
    float vertical = 0.0f, horizontal = 0.0f;
    ai::mouseControlLookAtDirection(solved, b.getCameraTransformation(), vertical, horizontal, 0.0f,
                                    static_cast<ai::IPIControlInfo*>(soldier->getPlugIn(ai::IPTControlInfo)), &alone,
                                    nullptr);
    EXPECT_EQ(input.mValues[5], alone.mValues[5]);
    EXPECT_NE(input.mValues[5], 0.0f) << "the target is off to the right";
    EXPECT_EQ(aim.getLastRollAngle(), horizontal);
    EXPECT_EQ(aim.getLastPitchAngle(), vertical);
    // The break ends it before any input; a target gone, or no equipment, fails it and ends it.
    broken = true;
    input.mValues[5] = 0.25f;
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(input.mValues[5], 0.25f);
    EXPECT_EQ(aim.getLastRollAngle(), 3.1415927f);
    broken = false;
    ai::BAPAAimAtObject gone(&b, 0x00050009u, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr, nullptr);
    ASSERT_TRUE(entry.execute(&gone, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(gone.getLastRollAngle(), 3.1415927f);
    b.setCurrentEquipment(ai::kNoInformation);
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AimEntries, TheKeyTurretSteersEachAimInputByItsAngleOffTheWeaponsAxis) {
    Soldier& b = bot(soldier);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    ai::EntryKeyTurretAimAt entry;
    const float pi = 3.1415927f;
    // The weapon's axes are the world's: right +x, up +y, forward +z.
    const struct {
        const char* where;
        Pos3 at;
        float roll;
    } cases[] = {
        {"ahead", Pos3(0, 0, 40), 0.0f},
        {"ahead to the right", Pos3(40, 0, 40), -pi / 4},
        {"straight behind", Pos3(0, 0, -40), pi},
        {"behind to the right", Pos3(40, 0, -40), -3 * pi / 4},
        {"behind to the left", Pos3(-40, 0, -40), 3 * pi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const unsigned int target = targetOf(Vec3(1, 1, 1), false, c.at);
        ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr, nullptr);
        input.mValues[0] = input.mValues[1] = 0.0f;
        bool success = false, finished = true;
        ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
        EXPECT_TRUE(success);
        EXPECT_FALSE(finished);
        const float muzzleHeight = zarn::rigidTranslation(weapon->getAbsoluteTransformation()).y;
        EXPECT_NEAR(aim.getLastRollAngle(), c.roll, 2e-2f);
        EXPECT_NEAR(std::sin(aim.getLastPitchAngle()), (muzzleHeight - 0.0f) / std::hypot(c.at.x, c.at.z, muzzleHeight),
                    2e-2f)
            << "the pitch error is the elevation the shot needs, opposite in sign";
        if (c.roll != 0.0f) {
            EXPECT_NE(input.mValues[0], 0.0f) << "the horizontal aim input moves";
        }
    }
    // After a failure the last roll is pi, so the next step sees that change.
    b.setCurrentEquipment(ai::kNoInformation);
    ai::BAPAAimAtObject aim(&b, targetOf(Vec3(1, 1, 1)), Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr,
                            nullptr);
    bool success = true, finished = false;
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(aim.getLastRollAngle(), pi);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Aim at object."), std::string::npos);
    EXPECT_EQ(capture.expressions(), "");
}

// The bot learns from where its last tracked shot went: a shot that fell short raises the aim by a
// tenth of the shortfall, one that passed moves it 80 % of the way back onto the target at its
// range; without news the correction stays while the bot fired in the last 10 s and fades after.
// The aim entry leads with the correction, while the target's predicted place stays its own.
TEST_F(AimEntries, TheLearnedCorrectionMovesTheAimAfterAMissAndFadesOnceTheBotHoldsItsFire) {
    Soldier& b = bot(soldier);
    ai::FireCorrectionData& shot = *b.getFireCorrectionData();
    const float cosine = 40.0f / std::sqrt(1700.0f);
    const struct Case {
        const char* what;
        bool news, passed;
        Vec3 before, after, start, expected;
        float now;
    } cases[] = {
        {"short by 10 on the ground", true, false, {20, 5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 5},
        {"past, 14 degrees to the right",
         true,
         true,
         {0, 0, 0},
         {40, 0, 10},
         {0, 0, 0},
         {0, 0, -0.8f * 30.0f / cosine * (10.0f / std::sqrt(1700.0f))},
         5},
        {"past and short add up",
         true,
         true,
         {0, 0, 0},
         {40, 0, 10},
         {0, 1, 0},
         {0, 1, -0.8f * 30.0f / cosine * (10.0f / std::sqrt(1700.0f))},
         5},
        {"across the line of sight: nothing to learn", true, true, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, {0, 1, 0}, 5},
        {"no news, fired 5 s ago", false, false, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {2, 1, 0}, 5},
        {"no news, fired 10 s ago", false, false, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {2, 1, 0}, 10},
        {"no news, fired 11 s ago", false, false, {0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {1.98f, 0.99f, 0}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.now = c.now;  // the bot fired last at 0
        shot.firingPosition = Vec3(0, 0, 0);
        shot.targetPoint = Vec3(30, 0, 0);
        shot.pointBefore = c.before;
        shot.pointAfter = c.after;
        shot.passedPoint = c.passed;
        shot.missPending = c.news;
        shot.aimCorrection = c.start;
        const Vec3 k = ai::correctAim(&b);
        EXPECT_NEAR(k.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(k.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(k.z, c.expected.z, 1e-4f);
        EXPECT_EQ(shot.aimCorrection, k);
        EXPECT_FALSE(shot.missPending) << "the result is used once";
    }
    EXPECT_EQ(ai::correctAim(nullptr), Vec3(0, 0, 0));

    // The aim leads by the correction; the predicted place is the target's.
    clock.now = 5.0f;
    const unsigned int target = targetOf(Vec3(1, 1, 1), false, Pos3(30, 0, 0));
    ai::BAPAAimAtObject aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, true, nullptr, nullptr);
    ai::EntryMouseTurretAimAt entry;
    bool success = false, finished = true;
    Vec3 plain(0, 0, 0), corrected(0, 0, 0), predicted(0, 0, 0);
    shot.aimCorrection = Vec3(0, 0, 0);
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    ASSERT_TRUE(aim.getLastAimVec(plain));
    shot.aimCorrection = Vec3(0, 0, 6);
    ASSERT_TRUE(entry.execute(&aim, &b, success, finished));
    ASSERT_TRUE(aim.getLastAimVec(corrected));
    ASSERT_TRUE(aim.getPredictedPosition(predicted));
    EXPECT_NEAR(plain.z, 0.0f, 1e-3f);
    EXPECT_GT(corrected.z, 0.15f) << "aimed 6 to the side at 30";
    EXPECT_NEAR(predicted.x, 30.0f, 1e-2f);
    EXPECT_NEAR(predicted.z, 0.0f, 1e-2f);
    EXPECT_EQ(capture.expressions(), "");
}

// An aircraft's aim keeps the target's sample, so where a shot fired along the weapon's axis passes
// closest to the target (and when) answers for the last solution; a bomb's precision takes that
// nearest pass when the landing point alone is too far off.
TEST_F(AimEntries, AnAircraftsAimAnswersWhereTheShotAlongTheWeaponPassesClosest) {
    Soldier& b = bot(soldier);
    const zarn::Mat4 gun = weapon->getAbsoluteTransformation();
    const Vec3 muzzle = zarn::rigidTranslation(gun);
    Vec3 ahead = zarn::rigidAxis(gun, 2), aside = zarn::rigidAxis(gun, 0);
    ahead *= 40.0f;
    aside *= 10.0f;
    ai::AimBallistics ballistics;
    ballistics.exitVelocity = 400.0f;
    const struct Case {
        const char* what;
        Vec3 place;
        float precision;
        bool precise;
    } cases[] = {
        {"on the axis", muzzle + ahead, 1.0f, true},
        {"10 aside: too far for both", muzzle + ahead + aside, 9.9f, false},
        // Where the shot along the axis would be at the solved impact time lies 10.07 off, its
        // closest pass 10.
        {"10 aside: the closest pass is near enough", muzzle + ahead + aside, 10.04f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned int target = targetOf(Vec3(1, 1, 1), true, Pos3(c.place.x, c.place.y, c.place.z));
        ai::BAPAAimAtObject3d aim(&b, target, Vec3(0, 0, 0), new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        Vec3 direction(0, 0, 0);
        ASSERT_TRUE(ai::getAimVec(aim, &b, gun, Vec3(0, 0, 0), Vec3(0, 0, 0), direction, ballistics));
        const Vec3 line = zarn::normalisedByEngineRule(c.place - muzzle);
        EXPECT_NEAR(direction.dot(line), 1.0f, 1e-4f);
        Vec3 nearest(0, 0, 0), then(0, 0, 0);
        float when = 0.0f;
        ASSERT_TRUE(aim.getNearestImpactPosition(nearest, when));
        EXPECT_NEAR(when, 0.1f, 1e-4f) << "40 along the axis at 400";
        EXPECT_NEAR((nearest - (muzzle + ahead)).getMagnitude(), 0.0f, 1e-2f);
        aim.getPredictedPosition(when, then);
        EXPECT_NEAR((then - c.place).getMagnitude(), 0.0f, 1e-3f) << "the target stands";
        ai::BAPCConBombPrecision3d bomb(&aim, c.precision, false);
        EXPECT_EQ(bomb.evaluate(&b), c.precise);
    }
    EXPECT_EQ(capture.expressions(), "");
}

// An aircraft's aim at a fixed point fires along the same line as its aim at an object standing
// there: the same muzzle (the origin turned with the weapon), the same lead for the shooter's own
// motion and drop, the same solution for the precision tests.
TEST_F(AimEntries, AnAircraftsAimAtAPointFiresAsItsAimAtAnObjectStandingThere) {
    Soldier& b = bot(soldier);
    zarn::world::BasicPhysicsSystem physics;  // gravity -14.73
    zarn::world::basicPhysicsSystem = &physics;
    const zarn::Mat4 gun = weapon->getAbsoluteTransformation();
    ai::AimBallistics ballistics;
    ballistics.exitVelocity = 150.0f;
    ballistics.gravityModifier = 1.0f;
    const struct Case {
        const char* what;
        Pos3 place, offset;
        Vec3 origin, shooterVelocity;
    } cases[] = {
        {"ahead, from the weapon's place", Pos3(0, 0, 200), Pos3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0)},
        {"below and aside, flying across, from a muzzle ahead and above", Pos3(60, -80, 150), Pos3(0, 2, 0),
         Vec3(0, 0.5f, 1.5f), Vec3(40, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned int target = targetOf(Vec3(1, 1, 1), false, c.place);
        ai::BAPAAimAtObject3d atObject(&b, target, Vec3(c.offset), new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        ai::BAPAAimAtPoint3d atPoint(c.place, c.offset, new ai::BAPConFalse, 0x3, 6, 50.0f, 150.0f);
        EXPECT_EQ(atPoint.getAimAtType(), 0);
        EXPECT_EQ(atPoint.getId(), ai::BAPSTAimAt);
        Vec3 fromObject(0, 0, 0), fromPoint(0, 0, 0);
        ASSERT_TRUE(ai::getAimVec(atObject, &b, gun, c.origin, c.shooterVelocity, fromObject, ballistics));
        ASSERT_TRUE(ai::getAimVec(atPoint, nullptr, gun, c.origin, c.shooterVelocity, fromPoint, ballistics));
        EXPECT_NEAR(fromPoint.dot(fromObject), 1.0f, 1e-6f);
        EXPECT_GT(fromPoint.y, zarn::normalisedByEngineRule(Vec3(c.place) - zarn::rigidTranslation(gun)).y)
            << "it allows for the drop";
        Vec3 objectThen(0, 0, 0), pointThen(0, 0, 0);
        ASSERT_TRUE(atPoint.getPredictedPosition(pointThen));
        ASSERT_TRUE(atObject.getPredictedPosition(objectThen));
        EXPECT_NEAR((pointThen - objectThen).getMagnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((atPoint.getImpactPosition() - atObject.getImpactPosition()).getMagnitude(), 0.0f, 1e-3f);
        for (int i = 0; i < 16; ++i) EXPECT_EQ((*atPoint.getAimerTransform())[i], (*atObject.getAimerTransform())[i]);
    }
    zarn::world::basicPhysicsSystem = nullptr;
    EXPECT_EQ(capture.expressions(), "");
}

// Runs every statement it is given by pressing the fire button, as a trigger would; keeps a count.
class PressingInterpreter final : public ai::PlanInterpreter {
public:
    bool execute(ai::BotScript*, ai::Bot* bot, bool& success, bool& finished) override {
        ++runs;
        bot->getPlayerInput()->setInput(zarn::io::PIFire, press);
        success = true;
        finished = false;
        return true;
    }
    int runs = 0;
    float press = 1.0f;
};

// The bot manager's view of the target bot and the damages registered; the collision handler's
// calls of simulated shots.
class Bots final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 0; }
    ai::Bot* getBot(ai::IAIObject* object) const override { return object == targetObject ? targetBot : nullptr; }
    void registerDamageOnBot(float damage, int botId, int attacker) override {
        damages.push_back({damage, botId, attacker});
    }
    using ai::IBotManager::getBot;
    ai::IAIObject* targetObject = nullptr;
    ai::Bot* targetBot = nullptr;
    struct Damage {
        float amount;
        int bot, attacker;
    };
    std::vector<Damage> damages;
};

class Shots final : public ai::IAICollisionHandler {
public:
    void handleProjectileFire(const Pos3& at, zarn::world::Projectile* projectile, zarn::world::IPlayer*) override {
        fired.push_back(at);
        EXPECT_EQ(projectile, nullptr);
    }
    void handleIndirectProjectileHit(zarn::world::IPlayer*, ai::IAIObject*, const Pos3& at, int) override {
        struck.push_back(at);
    }
    using ai::IAICollisionHandler::handleProjectileFire;
    std::vector<Pos3> fired, struck;
};

// A soldier bot whose interpreter presses fire, and a target bot 30 m away whose manager and
// collision handler keep what the fire wrapper entry tells them.
struct SimulatedFire : AimEntries {
    SimulatedFire() {
        b.setPlanInterpreter(&interpreter);
        manager.targetObject = info(target)->getAIObject();
        manager.targetBot = &victim;
    }
    Soldier& b = bot(soldier);
    PressingInterpreter interpreter;
    const unsigned int target = targetOf(Vec3(1, 2, 1), false, Pos3(30, 0, 0));
    Soldier& victim = bot(info(target));
    Bots manager;
    Shots shots;
    ai::EntryInfoWrapper entry;
};

// A fire wrapper runs its statement; at a target bot below full detail the weapon fires without
// projectiles and each pressed step on a ready weapon is a simulated shot: counted on the bot's
// record of the target, a hit when the roll allows (this rifle always hits: damage 10 against an
// unarmed strength of 0.5), damaging the target bot and telling it and the collision handler.
TEST_F(SimulatedFire, AFireWrapperSimulatesTheShotsAtATargetBotBelowFullDetail) {
    auto wrapper = [&](unsigned int at) {
        return new ai::BAPIWFire(
            at, false, false, 0, -1,
            new ai::BAPATrigger(zarn::io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 6), 6);
    };
    ai::BAPIWFire* fire = wrapper(target);
    bool success = false, finished = true;
    // At full detail only the statement runs, and the weapon fires for real.
    victim.setLodLevel(ai::BLLFull);
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    EXPECT_EQ(interpreter.runs, 1);
    EXPECT_FALSE(weapon->getFakeFire());
    EXPECT_TRUE(shots.fired.empty());
    // Below full detail without a record of the target: fake fire, and every shot misses.
    victim.setLodLevel(ai::BLLMedium);
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_TRUE(weapon->getFakeFire());
    ASSERT_EQ(shots.fired.size(), 1u) << "the collision handler hears of the shot";
    EXPECT_EQ(shots.struck.size(), 1u);
    EXPECT_TRUE(manager.damages.empty());
    // With a record: the shot is counted and hits.
    b.seen.push_back(new ai::Bot::SpottedObject(target));
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    ai::Bot::SpottedObject& record = *b.seen.back();
    EXPECT_TRUE(record.firedAt);
    EXPECT_EQ(record.shotCount, 1);
    EXPECT_EQ(record.hitCount, 1);
    EXPECT_EQ(record.firedDamage[0], 10.0f);
    EXPECT_EQ(record.dealtDamage[0], 10.0f);
    ASSERT_EQ(manager.damages.size(), 1u);
    EXPECT_EQ(manager.damages[0].bot, int(victim.getBotId()));
    EXPECT_EQ(manager.damages[0].attacker, int(b.getBotId()));
    EXPECT_NEAR(shots.fired.back().x, 30.0f, 1e-3f);
    ASSERT_EQ(victim.getIncommingFire().size(), 1u) << "the target bot is told of the fire";
    EXPECT_EQ(victim.getIncommingFire().front().second, b.getCurrentEquipment());
    EXPECT_NEAR(victim.getIncommingFire().front().first->getTarget().x, 30.0f, 1e-3f);
    // The fire button released: nothing is simulated.
    interpreter.press = 0.0f;
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_EQ(record.shotCount, 1);
    EXPECT_EQ(shots.fired.size(), 2u);
    // A human's object (no target bot): fake fire off, the statement runs.
    manager.targetBot = nullptr;
    interpreter.press = 1.0f;
    ASSERT_TRUE(entry.execute(fire, &b, success, finished));
    EXPECT_FALSE(weapon->getFakeFire());
    EXPECT_EQ(record.shotCount, 1);
    fire->destroyByOwner(nullptr);
    // A target that no longer resolves fails the wrapper at once, without running its statement.
    ai::BAPIWFire* lost = wrapper(0x00050009u);
    const int runs = interpreter.runs;
    ASSERT_TRUE(entry.execute(lost, &b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(interpreter.runs, runs);
    lost->destroyByOwner(nullptr);
    // Other labels only run their statement.
    ai::BAPIWScout scout(Vec3(0, 0, 1),
                         new ai::BAPATrigger(zarn::io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 6), 6);
    ASSERT_TRUE(entry.execute(&scout, &b, success, finished));
    EXPECT_EQ(interpreter.runs, runs + 1);
    EXPECT_EQ(capture.expressions(), "");
}

// A simulated shot draws the shared sequence once for its roll when the bot has a record of the
// target (a hit only when the roll leaves more than 0: a draw above 0.9 is a miss like any other)
// and twice more for a miss, which lands up to 4 from the target on the side turned to the shooter.
// A hit shows the shot's effect on the target's surface facing the shooter, a miss on the ground
// when it lands within 3 of it; the collision handler hears of every shot. A step whose fire input
// is released simulates nothing and draws nothing.
TEST_F(SimulatedFire, ASimulatedShotDrawsItsRollAndMissAndShowsWhereItLanded) {
    victim.setLodLevel(ai::BLLMedium);
    // One point of damage against the unit's strength of 0.5 at skill 0.75: a roll below 0.175 hits.
    for (int type = 0; type < weapon->getTemplate()->getNStrengths(); ++type)
        weapon->getTemplate()->setStrength(type, 1);
    weapon->getTemplate()->projectileMaterial = 3;
    auto* targetPhysical = static_cast<ai::IPIPhysical*>(info(target)->getPlugIn(ai::IPTPhysical));
    ASSERT_NE(targetPhysical, nullptr);
    // The first seed whose first draw passes the test.
    auto seedWhere = [](auto wanted) {
        unsigned seed = 1;
        while (!wanted(zarn::Random(seed).getUniform())) ++seed;
        return seed;
    };
    const struct Case {
        const char* what;
        bool record;
        float press, ground;
        unsigned seed;
        bool hit;
        int draws;
        bool effect;
    } cases[] = {
        {"fire released", true, 0.0f, 0.0f, 1, false, 0, false},
        {"a low roll hits", true, 1.0f, 0.0f, seedWhere([](float u) { return u < 0.1f; }), true, 1, true},
        {"a roll above 0.9 misses", true, 1.0f, 0.0f, seedWhere([](float u) { return u > 0.9f; }), false, 3, true},
        {"a miss 5 above the ground shows nothing", true, 1.0f, -5.0f, seedWhere([](float u) { return u > 0.5f; }),
         false, 3, false},
        {"without a record every shot misses", false, 1.0f, 0.0f, 7, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ai::Bot::SpottedObject* seen : b.seen) delete seen;
        b.seen.clear();
        if (c.record) b.seen.push_back(new ai::Bot::SpottedObject(target));
        manager.damages.clear();
        shots.fired.clear();
        sight.effects.clear();
        sight.ground = c.ground;
        interpreter.press = c.press;
        zarn::Rand.setSeed(c.seed);
        zarn::Random expected(c.seed);
        ai::BAPIWFire fire(target, false, false, 0, -1,
                           new ai::BAPATrigger(zarn::io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0x100u, 6),
                           6);
        bool success = false, finished = true;
        ASSERT_TRUE(entry.execute(&fire, &b, success, finished));
        EXPECT_TRUE(weapon->getFakeFire());
        if (c.draws % 2 == 1) (void)expected.getUniform();  // the roll
        float angle = 0.0f, reach = 0.0f;
        if (c.draws >= 2) {
            angle = expected.getUniform() * 3.1415927f - 1.5707964f;
            reach = 4.0f * expected.getUniform();
        }
        EXPECT_EQ(zarn::Rand.getState(), expected.getState()) << c.draws << " draws";
        EXPECT_EQ(manager.damages.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(shots.fired.size(), c.press > 0.0f ? 1u : 0u);
        ASSERT_EQ(sight.effects.size(), c.effect ? 1u : 0u);
        if (!c.effect) continue;
        const ai::IAIEnvironment* environment = &sight;
        const Sight::Effect& shown = sight.effects[0];
        EXPECT_EQ(shown.effect, 3) << "the shot's projectile material";
        // The shooter stands at the origin, so the side turned to him faces -x.
        const Pos3 at = c.hit ? Pos3(30.0f - targetPhysical->getRadius(), 0.0f, 0.0f)
                              : Pos3(30.0f - reach * std::cos(angle), c.ground, -reach * std::sin(angle));
        EXPECT_NEAR(shown.at.x, at.x, 1e-4f);
        EXPECT_NEAR(shown.at.y, at.y, 1e-4f);
        EXPECT_NEAR(shown.at.z, at.z, 1e-4f);
        EXPECT_EQ(shown.material, c.hit ? targetPhysical->getMaterial() : environment->getMaterial(at.x, at.z));
    }
    for (ai::Bot::SpottedObject* seen : b.seen) delete seen;
    b.seen.clear();
    EXPECT_EQ(capture.expressions(), "");
}

}  // namespace fire_infantery_test
