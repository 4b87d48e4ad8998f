// The soldier's attack plan (firing in place, the walk and the pursuit to the firing position, the
// weapon change, the aim limits) and the plan entry with its fire decisions (the fixture:
// FireInfanteryFixture.h).
#include <gtest/gtest.h>

#include "FireInfanteryFixture.h"

namespace fire_infantery_test {

// ---- the attack plan -------------------------------------------------------------------------------

struct AttackPlan : FireInfantery {
    // Turns on a process-wide flag for the whole fixture. The destructor must clear it again, or
    // suites that run later in the same binary would see it set.
    AttackPlan() { gFireAbbreviated = true; }
    // The plan is dropped in the destructor body, while the member generator still exists:
    // destroyByOwner is handed its address, and members are destroyed only after this body ends.
    ~AttackPlan() override {
        gFireAbbreviated = false;
        drop();
    }
    // A soldier at the origin (mobile or not, turnable or not) holding the weapon in slot 0, who
    // drives with inputs 2 and 3 and aims with 1 and 0; an enemy at (30, 0, 0).
    Soldier& soldier(const Arm& arm, bool mobile = true, bool turnable = false) {
        Traits traits;
        traits.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
        traits.control = true;
        traits.mobile = mobile;
        traits.weaponRange = 0.0f;
        ai::AIObject* object = make(kSide, Pos3(0, 0, 0), traits);
        auto* control = static_cast<ai::AITemplateControlInfo*>(object->getPlugIn(ai::AOKControlInfo)->getTemplate());
        // These four input numbers come back as bit masks in the expected plans: aiming with 0 and
        // 1 gives Look(0x3), driving with 2 and 3 gives a Walk mask of 0xc. Changing an input here
        // changes those strings.
        control->aimVerticalControl = 1;
        control->aimHorizontalControl = 0;
        control->driveThrottleControl = 2;
        control->driveTurnControl = 3;
        if (mobile)
            static_cast<ai::AITemplateMobile*>(object->getPlugIn(ai::AOKMobile)->getTemplate())->turnable = turnable;
        weapon = armoury.weapon(arm);
        static_cast<ai::AIObjectArmament*>(object->getPlugIn(ai::AOKArmament))->setWeapon(0, weapon);
        Soldier& b = bot(info(handle(object)));
        enemy = targetOf(Vec3(1, 2, 1));
        // The generator keeps the firing state per bot and hands out a reference, so writing
        // through it sets what createPlanInternal will read. It is reset first, so that the tests
        // start from known flags and name just the ones they turn on.
        Firing& state = *generator.getFiringState(&b);
        state = Firing();
        state.target = enemy;
        state.weaponIndex = 0;
        state.shotCount = 3;
        state.firingPosition = Vec3(-20, 0, 0);
        // The walk's arrival distance is half of this: 3.0 gives the At(1.5) in the walk test.
        state.firingPositionSize = 3.0f;
        return b;
    }
    Firing& state(Soldier& b) { return *generator.getFiringState(&b); }
    // Destroys the plan of the previous call, builds a new one and returns it as text. The plan
    // itself stays in made until the next plan() or drop(), so a test may first compare the text
    // and then inspect the nodes, but must not keep node pointers across a second call.
    std::string plan(Soldier& b, bool lineOfFire = false) {
        drop();
        made = generator.createPlanInternal(&b, lineOfFire);
        return made != nullptr ? describe(made) : "none";
    }
    // May be called repeatedly: clearing the pointer keeps plan() and the destructor from
    // destroying the same plan twice.
    void drop() {
        if (made != nullptr) made->destroyByOwner(&generator);
        made = nullptr;
    }

    // The number given here is the creator id that the finished plan reports, which the first test
    // and the plan entry tests read back as 6.
    ai::BBPFireInfantery generator{6};
    ai::BAPStatement* made = nullptr;
    ai::Weapon* weapon = nullptr;
    unsigned int enemy = 0;
};

// All the movement flags are set, yet the expected text holds no walk, chase or aiming branch:
// with the mobile plug-in absent they have no effect. The one flag that shows is movingAway, as
// "away" in the label.
TEST_F(AttackPlan, WithoutAMobilePlugInTheSoldierFiresWhereHeStandsWhateverHisFlags) {
    Arm rifle{10, 10, 40, 30};
    rifle.magazines = 3;
    // The activation input becomes a single bit in the plan's text: 1 << 40 is the 0x10000000000
    // in Take. The reload input 24 appears in the same way as 0x1000000.
    rifle.activate = 40;
    Soldier& b = soldier(rifle, false);
    state(b).approach = state(b).aimCheck = state(b).goToFiringPosition = true;
    state(b).movingAway = true;
    EXPECT_EQ(
        plan(b),
        "Fire(0,-1,away)[Serial[Reset(m-t),Take(0,0x10000000000),If(Empty){Press(24,0x1000000)<T|F>}{}once,FIRE]]");
    auto* label = static_cast<ai::BAPIWFire*>(made);
    EXPECT_EQ(label->getOwner(), &generator);
    EXPECT_EQ(label->getTarget(), enemy);
    EXPECT_EQ(label->getCreatorId(), 6);
    EXPECT_EQ(label->getFireState(), -1);
    EXPECT_FALSE(label->targetUnoccupiedAtCreation());
    // The weapon is the active one.
    EXPECT_EQ(
        static_cast<ai::IPIArmament*>(info(b.getCurrentEquipment())->getPlugIn(ai::IPTArmament))->getActiveWeapon(), 0);

    // No selection input, automatic reload or one magazine: each drops its statement.
    const struct {
        int activation, magazines;
        bool autoReload;
        const char* root;
    } drops[] = {
        {52, 3, false, "Fire(0,-1)[Serial[Reset(m-t),If(Empty){Press(24,0x1000000)<T|F>}{}once,FIRE]]"},
        {40, 3, true, "Fire(0,-1)[Serial[Reset(m-t),Take(0,0x10000000000),FIRE]]"},
        {40, 1, false, "Fire(0,-1)[Serial[Reset(m-t),Take(0,0x10000000000),FIRE]]"},
    };
    for (const auto& c : drops) {
        Arm arm = rifle;
        arm.activate = c.activation;
        arm.magazines = c.magazines;
        arm.autoReload = c.autoReload;
        Soldier& other = soldier(arm, false);
        EXPECT_EQ(plan(other), c.root);
    }
    // Leaving a statement out is a normal result and must not raise a report.
    EXPECT_EQ(capture.expressions(), "");
}

// With no shots to fire and no way to move, the serial root would have nothing useful to do. The
// call must then return null and also clean up after itself: the bot's old plan is removed and the
// half-built root is given back, while the variables made on the way stay in the script context.
TEST_F(AttackPlan, NothingToFireInPlaceGivesNoPlanAndKeepsOnlyThisCallsVariables) {
    Arm rifle{10, 10, 40, 30};
    rifle.magazines = 3;
    Soldier& b = soldier(rifle, false);
    state(b).shotCount = 0;
    auto* old = new ai::BAPAResetControls(true, true, true, 6);
    // The owner must be the generator, as for any plan it made itself, because the plan being
    // replaced has to be one it may destroy.
    old->setOwner(&generator);
    b.setPlan(old);
    // The count is taken after the old plan is in place and before the build, so an equal count
    // afterwards shows that a root taken from the pool was also returned. A leaked root would
    // leave it one lower.
    const unsigned before = ai::BAPCombinerSerial::s_pool.countFree();
    EXPECT_EQ(plan(b), "none");
    EXPECT_EQ(b.getPlan(), nullptr) << "the old plan is gone";
    EXPECT_EQ(ai::BAPCombinerSerial::s_pool.countFree(), before) << "the root went back to its pool";
    // Four of these belong to every attack plan here. The fifth comes with the rifle's three
    // magazines; the aimed approach test uses automatic reload and counts four before the fire
    // sub-plan's own.
    EXPECT_EQ(b.getScriptContext()->getVariables().size(), 5u) << "weapon, target, aim valid, aim direction, magazine";
    EXPECT_FALSE(b.stamps.empty()) << "the precision time is stamped";
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(AttackPlan, MissingPartsGiveNoPlan) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, false);
    // A handle that names no record. This is the one missing part checked for a report; the later
    // cases look at the result alone.
    b.setCurrentEquipment(0x00050009u);
    EXPECT_EQ(plan(b), "none");
    EXPECT_EQ(capture.expressions(), "botEquipment|No equipment available;");
    // A fresh soldier is needed, since the first one has lost his equipment handle and would fail
    // for that reason whatever else is set.
    Soldier& c = soldier(rifle, false);
    state(c).target = 0x00050009u;
    EXPECT_EQ(plan(c), "none");
    state(c).target = enemy;
    state(c).weaponIndex = 5;
    EXPECT_EQ(plan(c), "none") << "an index naming no weapon";
    state(c).weaponIndex = -1;
    EXPECT_EQ(plan(c), "none");
    // Puts back the last broken value. Getting a plan now shows that the refusals above came from
    // the one field changed each time and not from the soldier's set-up.
    state(c).weaponIndex = 0;
    EXPECT_NE(plan(c), "none");
}

TEST_F(AttackPlan, TheWalkToTheFiringPositionArrivesAtHalfItsSizeAndItsPositionIsRenewedWhenNearlyReached) {
    Arm rifle{10, 10, 40, 30};
    rifle.autoReload = true;
    Soldier& b = soldier(rifle);
    state(b).goToFiringPosition = true;
    EXPECT_EQ(plan(b), "Fire(0,-1)[Serial[Reset(m-t),Walk(6,3;0xc)<At(1.5)>,FIRE]]");
    // Without shots the walk alone is still a plan, unlike the soldier who cannot move, who gets
    // none in that case.
    state(b).shotCount = 0;
    EXPECT_EQ(plan(b), "Fire(0,-1)[Serial[Reset(m-t),Walk(6,3;0xc)<At(1.5)>]]");

    // The preferred distance from the target: the middle of the range band, at most 50 beyond its
    // minimum. A firing position closer than 5 is moved there, straight away from the target.
    const struct {
        float maxRange;
        Vec3 firingPosition;
        Vec3 after;
    } renewals[] = {
        {40, Vec3(2.94f, 3.92f, 0), Vec3(5, 0, 0)},     // 4.9 away: 30 - 25
        {200, Vec3(2.94f, 3.92f, 0), Vec3(-30, 0, 0)},  // 30 - 60
        {40, Vec3(3, 4, 0), Vec3(3, 4, 0)},             // exactly 5 away: kept
    };
    for (const auto& c : renewals) {
        Arm arm = rifle;
        arm.maxRange = c.maxRange;
        Soldier& s = soldier(arm);
        state(s).goToFiringPosition = true;
        state(s).firingPosition = c.firingPosition;
        // Building the plan is what renews the position: the new value is written back into the
        // bot's firing state, where the next check reads it.
        ASSERT_NE(plan(s), "none");
        EXPECT_NEAR((state(s).firingPosition - c.after).getMagnitude(), 0.0f, 1e-4f) << c.maxRange;
    }
}

// The Any holds two branches that run side by side: the first closes in or resets the controls,
// the second looks, turns and fires. Both hang on one condition, which the first branch holds as
// Shared and the second refers to as Copy. The three expected texts differ just in how aiming
// enters that condition and what stands in place of FIRE.
TEST_F(AttackPlan, TheAimedApproachSharesItsFireConditionAndTurnsOnlyASoldierWhoTurnsOnTheSpot) {
    Arm rifle{10, 10, 40, 30};
    rifle.autoReload = true;
    // A soldier who turns on the spot can correct the yaw himself, so the shared condition asks
    // for pitch alone. Yaw is tested later, right before FIRE, with Turn as the other branch;
    // asking for it in the shared condition would send him walking where a turn is enough.
    const char* turnable =
        "All[Aiming,Any["
        "If(Shared(And(Within(10,36),Shared(Pitch),LOF+))){Reset(m--)}"
        "{If(Within(-,25)){If(Near(16)){End0}{Walk(6,6;0xc)<F>}}{Chase(36,6,3,11)<F|Not(Copy)>}},"
        "If(Not(Copy)){Look(0x3,0.08726646751)<F>}{If(Yaw){FIRE}{Turn(0x3,0.08726646006)<F>}}]]";
    // This soldier gets no Turn, so both aim limits go into the shared condition as Aimable and
    // FIRE follows without a further test.
    const char* fixed =
        "All[Aiming,Any["
        "If(Shared(And(Within(10,36),Aimable,LOF+))){Reset(m--)}"
        "{If(Within(-,25)){If(Near(16)){End0}{Walk(6,6;0xc)<F>}}{Chase(36,6,3,11)<F|Not(Copy)>}},"
        "If(Not(Copy)){Look(0x3,0.08726646751)<F>}{FIRE}]]";
    // With no shots the aim limits are not asked for at all, and the place of FIRE is an empty
    // branch. The look and the approach remain.
    const char* noFire =
        "All[Aiming,Any["
        "If(Shared(And(Within(10,36),LOF+))){Reset(m--)}"
        "{If(Within(-,25)){If(Near(16)){End0}{Walk(6,6;0xc)<F>}}{Chase(36,6,3,11)<F|Not(Copy)>}},"
        "If(Not(Copy)){Look(0x3,0.08726646751)<F>}{}]]";
    const struct {
        bool turnable;
        int shots;
        const char* approach;
    } cases[] = {{true, 3, turnable}, {false, 3, fixed}, {false, 0, noFire}};
    for (const auto& c : cases) {
        Soldier& b = soldier(rifle, true, c.turnable);
        state(b).approach = state(b).aimCheck = true;
        state(b).shotCount = c.shots;
        // The second argument is true here, and the condition reads LOF+. The pursuit test leaves
        // it false and sets lineOfFireCheck in the state, which gives a plain LOF.
        EXPECT_EQ(plan(b, true), std::string("Fire(0,-1)[Serial[Reset(m-t),") + c.approach + "]]");
    }
    // The wrapper and every aiming term read the plan's aim variables, made before any statement.
    Soldier& b = soldier(rifle, true, true);
    state(b).approach = state(b).aimCheck = true;
    ASSERT_NE(plan(b), "none");
    const auto& variables = b.getScriptContext()->getVariables();
    ASSERT_EQ(variables.size(), 4u + 7u) << "the attack plan's four, then the fire sub-plan's";
    // The context lists its variables in the order they were made: weapon, target, aim valid, aim
    // direction. Positions 2 and 3 rest on that order, and the dynamic casts catch a change of it
    // by type before anything is read.
    auto* aimValid = dynamic_cast<ai::BAPVariable<bool>*>(*std::next(variables.begin(), 2));
    auto* aimDirection = dynamic_cast<ai::BAPVariable<Vec3>*>(*std::next(variables.begin(), 3));
    ASSERT_TRUE(aimValid && aimDirection);
    // Until the wrapper has run, the aim counts as invalid, so a condition that reads these
    // variables early cannot act on the placeholder direction (0, 1, 0).
    EXPECT_FALSE(aimValid->value);
    EXPECT_EQ(aimDirection->value, Vec3(0, 1, 0));
    // The casts down the tree are unchecked. They rely on the shape compared as text above: a
    // serial root whose last statement is the All, with the aiming wrapper first in it.
    auto* root = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPIWFire*>(made)->getStatement());
    auto* aiming = static_cast<ai::BAPCombinerParallel*>(root->getStatements().back());
    auto* wrapper = static_cast<ai::BAPWrapperAiming*>(aiming->getStatements().front());
    // The text form cannot show which variables a node points to, so identity is compared here. A
    // wrapper writing to other variables would leave the conditions reading an aim that is never
    // updated.
    EXPECT_EQ(wrapper->getAimValid(), aimValid);
    EXPECT_EQ(wrapper->getAimDirection(), aimDirection);
    EXPECT_EQ(wrapper->getShooter(), b.getCurrentEquipment());
    EXPECT_TRUE(wrapper->getRepeat());
}

TEST_F(AttackPlan, ThePursuitRunsAfterTheTargetUntilItIsInReachAndThenStandsAndFires) {
    Arm rifle{10, 10, 40, 30};
    rifle.magazines = 3;
    // Differs from the reload at the head of the plan, which is marked "once" and has an empty
    // second branch. This one stands beside the chase and lets input 24 go when the magazine is
    // not empty.
    const char* reload = "If(Empty){Press(24,0x1000000)<T|F>}{Release(24)}";
    // The chase comes first in the series and the look-around after it, so he turns to the target
    // once the chase has ended. The look is skipped when he already looks within the given angle.
    const char* sequence =
        "Serial[Chase(36,6,3,11)<And(Every(3),Not(InView))|Not(Copy)>,If(Not(LookWithin(0.5236))){Look(0x3,0)<F>}{}]";
    // Each row names the parts that depend on its flags. No shots removes both the aim limits from
    // the reach condition and FIRE from the stand; automatic reload removes the reload from the
    // chase here and from the head below.
    const struct {
        bool lineOfFireCheck, autoReload;
        int shots;
        std::string reach, chase, stand;
    } cases[] = {
        {true, false, 3, "And(Within(-,36),Aimable?,LOF)", std::string(reload) + "," + sequence, "Reset(m--),FIRE"},
        {false, false, 3, "And(Within(-,36),Aimable?)", std::string(reload) + "," + sequence, "Reset(m--),FIRE"},
        {true, false, 0, "And(Within(-,36),LOF)", std::string(reload) + "," + sequence, "Reset(m--)"},
        {false, true, 3, "And(Within(-,36),Aimable?)", sequence, "Reset(m--),FIRE"},
    };
    for (const auto& c : cases) {
        Arm arm = rifle;
        arm.autoReload = c.autoReload;
        Soldier& b = soldier(arm);
        state(b).approach = true;
        state(b).lineOfFireCheck = c.lineOfFireCheck;
        state(b).shotCount = c.shots;
        const std::string head = c.autoReload
                                     ? "Fire(0,-1)[Serial[Reset(m-t),"
                                     : "Fire(0,-1)[Serial[Reset(m-t),If(Empty){Press(24,0x1000000)<T|F>}{}once,";
        // The reach condition is negated, so the first branch is the pursuit and the second the
        // stand.
        EXPECT_EQ(plan(b), head + "If(Not(Shared(" + c.reach + "))){All[" + c.chase + "]}{All[" + c.stand + "]}]]");
    }
    // The look-around's look is the one its deviation test watches.
    Soldier& b = soldier(rifle);
    state(b).approach = true;
    ASSERT_NE(plan(b), "none");
    // Same unchecked descent as in the aimed approach: the last statement of the root is the If,
    // its true branch the All, and the last statement of that the series of chase and look-around.
    auto* root = static_cast<ai::BAPCombinerSerial*>(static_cast<ai::BAPIWFire*>(made)->getStatement());
    auto* pursue = static_cast<ai::BAPFlowCIf*>(root->getStatements().back());
    auto* chase = static_cast<ai::BAPCombinerParallel*>(pursue->getTrueStatement());
    auto* run = static_cast<ai::BAPCombinerSerial*>(chase->getStatements().back());
    auto* around = static_cast<ai::BAPFlowCIf*>(run->getStatements().back());
    auto* test = static_cast<ai::BAPCConLookDeviation*>(
        static_cast<ai::BAPConNot*>(around->getCondition())->getConditions().front());
    // Compared as pointers, since two separate looks would print the same text while the deviation
    // test measured against a look nobody carries out.
    EXPECT_EQ(static_cast<const ai::BAPStatement*>(test->getLook()), around->getTrueStatement());
}

// The weapon change holds the activation input until the weapon is the active one, then waits for
// it to be ready, pressing reload for an empty magazine.
TEST_F(AttackPlan, TheWeaponChangeWorksTheActivationInputUntilTheWeaponIsActiveAndReady) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, false);
    // The last value leaves this weapon with an empty magazine, which is what keeps the change
    // from finishing once the weapon is active.
    Arm pistol{5, 0, 20, 0};
    pistol.activate = 20;
    ai::Weapon* second = armoury.weapon(pistol);
    ai::Information* equipment = info(b.getCurrentEquipment());
    auto* slots = static_cast<ai::AIObjectArmament*>(equipment->getAIObject()->getPlugIn(ai::AOKArmament));
    slots->setWeapon(1, second);
    // The rifle in slot 0 has to be the active one at the start, otherwise the first step would
    // find the change already done.
    slots->setActiveWeapon(0, kSide);
    ai::BAPAChangeWeapon change(&b, 1, 6);
    // Activation input 20 is claimed as the bit 1 << 20.
    EXPECT_EQ(change.getControls(), 1ull << 20);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    // Fire is held down beforehand, so that the 0 read after the first step shows it was released
    // and not merely never pressed.
    input.setInput(zarn::io::PIFire, 1.0f);
    // Both flags start opposite to the answer expected of the first step, so a step that failed to
    // write them would be noticed.
    bool success = false, finished = true;
    EXPECT_TRUE(change.execute(&b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished);
    EXPECT_EQ(input.value(20), 1.0f);
    EXPECT_EQ(input.value(zarn::io::PIFire), 0.0f);
    // The test makes the switch itself. The next step must see it, let input 20 go and move on to
    // reload, still unfinished.
    slots->setActiveWeapon(1, kSide);
    EXPECT_TRUE(change.execute(&b, success, finished));
    EXPECT_FALSE(finished) << "an empty magazine is not ready";
    EXPECT_EQ(input.value(20), 0.0f);
    EXPECT_EQ(input.value(zarn::io::PIReload), 1.0f);
    EXPECT_EQ(capture.expressions(), "");
    // The rifle in slot 0 has no activation input. That is reported when the change is
    // constructed, before any step runs.
    ai::BAPAChangeWeapon unselectable(&b, 0, 6);
    EXPECT_EQ(capture.expressions(),
              "m_weapon->getWeaponActivate() != zarn::io::PINone|Weapon has no activation button;");
}

// A change of weapon that cannot be carried out fails at its first step instead of waiting for
// ever: no weapon in the slot when it was made, or no record of the equipment at the step.
TEST_F(AttackPlan, AWeaponChangeWithNothingToSelectFailsAtItsFirstStep) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, false);
    zarn::io::PlayerInput& input = *b.getPlayerInput();
    const struct Case {
        const char* what;
        int slot;
        bool equipmentGone;
    } cases[] = {
        {"an empty slot", 5, false},
        {"the equipment's record gone", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Constructed while the equipment is still there, so in the second case the slot is found
        // at first and the record goes missing between construction and step.
        ai::BAPAChangeWeapon change(&b, c.slot, 6);
        const unsigned int equipment = b.getCurrentEquipment();
        if (c.equipmentGone) b.setCurrentEquipment(0xFFFFFFFFu);
        input.setInput(zarn::io::PIFire, 1.0f);
        bool success = true, finished = false;
        // The step reports that it ran, with success false and finished true: this ends the
        // statement, where an unfinished one would be tried again and again.
        EXPECT_TRUE(change.execute(&b, success, finished));
        EXPECT_FALSE(success);
        EXPECT_TRUE(finished);
        EXPECT_EQ(input.value(zarn::io::PIFire), 1.0f) << "nothing is pressed or released";
        // Both cases share one soldier, so the handle must be put back before the next change is
        // constructed.
        b.setCurrentEquipment(equipment);
    }
    // Neither weapon has an activation input: each construction says so.
    EXPECT_EQ(capture.expressions(),
              "m_weapon->getWeaponActivate() != zarn::io::PINone|Weapon has no activation button;"
              "m_weapon->getWeaponActivate() != zarn::io::PINone|Weapon has no activation button;");
}

// The aim-limit conditions read the aiming wrapper's variables, or aim along the straight line
// from the weapon to the target themselves; the wrapper publishes that line.
TEST_F(AttackPlan, TheAimLimitsAndTheAimingWrapperUseTheFiringDirection) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, true);
    ai::Information* equipment = info(b.getCurrentEquipment());
    auto* slots = static_cast<ai::AIObjectArmament*>(equipment->getAIObject()->getPlugIn(ai::AOKArmament));
    auto* control =
        static_cast<ai::AITemplateControlInfo*>(equipment->getAIObject()->getPlugIn(ai::AOKControlInfo)->getTemplate());
    // Up to 0.5 rad either way in pitch and yaw. The tests below use a direction at rest, one
    // about 1.57 rad to the side, and (0, 1, 0.2), which rises by atan(5), about 1.37 rad. The
    // last two therefore break exactly one limit each.
    control->cameraRelativeMinRotation = Vec3(-0.5f, -0.5f, -3.1415927f);
    control->cameraRelativeMaxRotation = Vec3(0.5f, 0.5f, 3.1415927f);
    ai::BAPVariable<bool> valid(nullptr, true);
    ai::BAPVariable<Vec3> direction(nullptr, Vec3(0, 0, 1));
    const unsigned int shooter = b.getCurrentEquipment();
    // The three conditions hold pointers to the two variables, so the loop can change the
    // direction without building them again.
    ai::BAPConObjectValidAiming both(enemy, shooter, &valid, &direction);
    ai::BAPConObjectValidPitchAiming pitch(enemy, shooter, &valid, &direction);
    ai::BAPConObjectValidYawAiming yaw(enemy, shooter, &valid, &direction);
    const struct {
        Vec3 direction;
        const char* answers;  // both, pitch, yaw
    } cases[] = {
        {Vec3(0, 0, 1), "+++"},
        {Vec3(1, 0, 0), "-+-"},
        {zarn::normalisedByEngineRule(Vec3(0, 1, 0.2f)), "--+"},
    };
    for (const auto& c : cases) {
        direction.value = c.direction;
        std::string answers;
        for (ai::BAPCondition* condition :
             {static_cast<ai::BAPCondition*>(&both), static_cast<ai::BAPCondition*>(&pitch),
              static_cast<ai::BAPCondition*>(&yaw)})
            answers += condition->evaluate(&b) ? "+" : "-";
        // The combined condition holds just where pitch and yaw both hold, which is why its sign
        // is plus in the first row alone.
        EXPECT_EQ(answers, c.answers) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    }
    // The last direction of the loop passed the yaw test, so the refusal now comes from the
    // invalid flag alone.
    valid.value = false;
    EXPECT_FALSE(yaw.evaluate(&b)) << "no valid direction";

    // Its own line: from the weapon at the origin to the target at (30, 0, 0), beside it.
    ai::BAPConObjectValidAiming own(enemy, nullptr, nullptr);
    ai::BAPWrapperAiming wrapper(&direction, &valid, shooter, enemy, true);
    bool success = false, finished = true;
    // With the slot empty the wrapper itself fails and ends. The case without a solution further
    // down is different: there it succeeds and merely marks the aim as invalid.
    slots->setWeapon(0, nullptr);
    EXPECT_FALSE(own.evaluate(&b)) << "no weapon: no direction";
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    slots->setWeapon(0, weapon);
    slots->setActiveWeapon(0, kSide);
    // A round without speed reaches nothing: published as invalid, the plan goes on. Once only
    // without repeat.
    weapon->getTemplate()->exitVelocity = 0.0f;
    ai::BAPWrapperAiming once(&direction, &valid, shooter, enemy, false);
    EXPECT_TRUE(once.execute(&b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(valid.value);
    EXPECT_FALSE(own.evaluate(&b)) << "no solution";
    weapon->getTemplate()->exitVelocity = 400.0f;
    EXPECT_FALSE(own.evaluate(&b)) << "90 degrees off the camera's rest";
    // The wrapper does not apply the camera limits: it publishes a valid direction for the same
    // shot that the condition has just refused.
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_TRUE(success);
    EXPECT_FALSE(finished) << "it keeps publishing";
    EXPECT_TRUE(valid.value);
    EXPECT_GT(direction.value.x, 0.999f) << "along the line, within the aim computer's precision";
    // The repeating wrapper solves again on each step.
    clock.now += 1.0f;
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_EQ(wrapper.getAimer().getSampleCount(), 2u) << "a fresh sample each step";
    // The bot still has his equipment, but the wrapper does not fall back on it when its own
    // shooter handle names nothing.
    ai::BAPWrapperAiming noShooter(&direction, &valid, 0xFFFFFFFFu, enemy, true);
    EXPECT_TRUE(noShooter.execute(&b, success, finished));
    EXPECT_FALSE(success) << "the wrapper's shooter must be named";
    // A bot of no side knows neither motion: each is reported, and the aim goes on without it.
    const size_t before = capture.get().size();
    b.setSide(-1);
    ai::BAPConObjectValidAiming blind(enemy, shooter, nullptr, nullptr);
    // The answer is not looked at; the call is made for the two reports it leaves.
    blind.evaluate(&b);
    EXPECT_TRUE(wrapper.execute(&b, success, finished));
    EXPECT_TRUE(success && valid.value);
    b.setSide(kSide);
    std::string reports;  // the plan's own (the camera limits of this soldier report theirs)
    for (size_t i = before; i < capture.get().size(); ++i) {
        const korrin_test::Report& r = capture.get()[i];
        // Finding the prefix at position 0 keeps the reports whose path starts with the plan's
        // folder. The position in the source is part of the compared text, so moving those checks
        // in their files changes the expected string.
        if (r.path.rfind("AIBotActionPlan/", 0) == 0)
            reports += r.path + ":" + std::to_string(r.line) + " " + r.expression + ";";
    }
    EXPECT_EQ(reports,
              "AIBotActionPlan/BAPConObjectValidAiming:109 botPrimInfo;AIBotActionPlan/BAPConObjectValidAiming:129 "
              "primaryTarget;"
              "AIBotActionPlan/BAPWrapperAiming:76 primaryInfo;AIBotActionPlan/BAPWrapperAiming:96 primaryTarget;");
    // With the limits opened to a full turn the shot refused before is accepted, which shows that
    // the angle alone had been in the way.
    control->cameraRelativeMinRotation = Vec3(-3.1415927f, -3.1415927f, -3.1415927f);
    control->cameraRelativeMaxRotation = Vec3(3.1415927f, 3.1415927f, 3.1415927f);
    EXPECT_TRUE(own.evaluate(&b));
    // Without a player there is no view to be inside.
    ai::BAPConObjectInsideFrustum inView(enemy, ai::BAPConObjectInsideFrustum::TTCamera);
    EXPECT_FALSE(inView.evaluate(&b));
}

// ---- the plan entry and the fire decisions -------------------------------------------------------

// Whether the weapon can reach the target: the pieces it needs, each missing one named, and for a
// thrown weapon a lobbed flight; on holding the point the bot saw the target at goes to the plan.
TEST_F(AttackPlan, TheReachableConditionNeedsTheSightingAndForAThrowAFlight) {
    Arm rifle{10, 10, 40, 30};
    Soldier& b = soldier(rifle, true);
    // The condition holds pointers to these three variables, so the test supplies one missing
    // piece at a time by changing values. The aim point starts at -1 in each coordinate to make
    // any write visible.
    ai::BAPVariable<ai::Weapon*> held(nullptr, nullptr);
    ai::BAPVariable<unsigned int> target(nullptr, 0x00070001u);
    ai::BAPVariable<Vec3> aimPoint(nullptr, Vec3(-1, -1, -1));
    ai::BAPConWeaponTargetReachable reachable(&aimPoint, &held, &target);
    EXPECT_EQ(reachable.getConditionType(), 38);
    // Returns the text after the last debug prefix, or an empty string if there is none. Pending
    // output is flushed first, or the message of the latest call might not be there yet. The
    // prefix with its line break is 15 characters long, hence the offset.
    const auto said = [&]() {
        zarn::Debug::flushPending();
        std::string out = capture.output();
        const size_t from = out.rfind("\nSTREAM_DEBUG: ");
        return from == std::string::npos ? std::string() : out.substr(from + 15);
    };
    // The messages come in the order of the checks: weapon, record of the target, sighting, then
    // the bot's own equipment. Each step below repairs one piece and expects the complaint about
    // the next.
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No weapon");
    held.value = weapon;
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No info");
    target.value = enemy;
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No spotted object");
    auto* seen = new ai::Bot::SpottedObject(enemy);
    // One unit higher than the enemy really stands, so a y of 1 in the aim point can have come
    // only from the sighting.
    seen->worldPosition = Vec3(30, 1, 0);
    b.seen.push_back(seen);
    EXPECT_TRUE(reachable.evaluate(&b));
    EXPECT_EQ(aimPoint.value.y, 1.0f) << "the seen point";
    EXPECT_EQ(reachable.getAimer().getSampleCount(), 0u) << "a rifle needs no flight";
    const unsigned int mine = b.getCurrentEquipment();
    b.setCurrentEquipment(ai::kNoInformation);
    EXPECT_FALSE(reachable.evaluate(&b));
    EXPECT_EQ(said(), "No info 2");
    b.setCurrentEquipment(mine);

    // A throw at no speed finds no flight: both samples taken, the offset and the aim told.
    weapon->getTemplate()->isThrown = true;
    weapon->getTemplate()->exitVelocity = 0.0f;
    // Set back to the marker value, because the successful call above has overwritten it.
    aimPoint.value = Vec3(-1, -1, -1);
    EXPECT_FALSE(reachable.evaluate(&b));
    // Only the start of the message is compared, as the aim vector after it is computed. The
    // offset has a y of 0 although the seen point has 1.
    EXPECT_EQ(said().rfind("Aimer failed: posDiff: 30/0/0, aimVector: ", 0), 0u) << said();
    // A failed throw leaves the plan's aim point as it was; it is written on success, as the call
    // at speed 40 then shows.
    EXPECT_EQ(aimPoint.value.y, -1.0f);
    EXPECT_EQ(reachable.getAimer().getSampleCount(), 2u);
    weapon->getTemplate()->exitVelocity = 40.0f;
    EXPECT_TRUE(reachable.evaluate(&b)) << said();
    EXPECT_EQ(aimPoint.value.y, 1.0f);

    ai::BAPConWeaponReadyToFire ready(&held);
    EXPECT_EQ(ready.evaluate(&b), weapon->isReadyToFire());
    held.value = nullptr;
    EXPECT_FALSE(ready.evaluate(&b));
    EXPECT_EQ(ready.getConditionType(), 37);
}

// Runs the public entry createPlan instead of createPlanInternal. The bots keep their plans
// between calls here, while made stays unused, so this fixture needs its own clean-up.
struct PlanEntry : AttackPlan {
    PlanEntry() {
        players = true;
        zarn::Rand.setSeed(zarn::Random::StartSeed);
    }
    // Runs before the destructor of AttackPlan and before the generator goes, so the generator can
    // still act as owner. Each bot's pointer is cleared afterwards, so that none is left pointing
    // to a destroyed plan.
    ~PlanEntry() override {
        for (auto& b : bots)
            if (ai::BotScript* p = b->getPlan()) {
                p->destroyByOwner(&generator);
                b->setPlan(nullptr);
            }
    }
    // A soldier at the origin with the arms in his first slots, who sees the enemy at (30, 0, 0)
    // clearly and is set on it.
    Soldier& armed(const std::vector<Arm>& arms, bool mobile = true) {
        Soldier& b = soldier(arms.front(), mobile);
        auto* armament = static_cast<ai::AIObjectArmament*>(
            info(b.getCurrentEquipment())->getAIObject()->getPlugIn(ai::AOKArmament));
        for (size_t i = 1; i < arms.size(); ++i) armament->setWeapon(int(i), armoury.weapon(arms[i]));
        // Clears the target, weapon and shot count that soldier() has filled in, so whatever the
        // tests find in the state afterwards was decided by the generator.
        state(b) = Firing();
        auto* seen = new ai::Bot::SpottedObject(enemy);
        seen->worldPosition = Vec3(30, 0, 0);
        // The aim point lies one above the seen position; the first lobbed shot in the start seed
        // test is checked for a y of 1.
        seen->localOffset = Vec3(0, 1, 0);
        b.seen.push_back(seen);
        // Without this the entry treats the bot as never initiated, clears his records and answers
        // null, as the entry test shows.
        generator.init(&b, enemy, -1, false, false);
        return b;
    }
    Data& data(Soldier& b) { return *generator.getData(&b); }
    // Relies on armed() having put the enemy's sighting first. It must not be called once a test
    // has emptied the list.
    ai::Bot::SpottedObject& seen(Soldier& b) { return *b.seen.front(); }
    ai::WeaponTemplate& weaponTemplate(Soldier& b, int slot) {
        return *static_cast<ai::IPIArmament*>(info(b.getCurrentEquipment())->getPlugIn(ai::IPTArmament))
                    ->getWeapon(slot)
                    ->getTemplate();
    }
    // One plan call as the fire behaviour makes it: the plan it answers becomes the bot's.
    ai::BotScript* call(Soldier& b) {
        ai::BotScript* answer = generator.createPlan(&b);
        // The entry may answer with the very plan the bot already has, when it decides to keep it.
        // Then there is nothing to hand over.
        if (answer != b.getPlan()) b.setPlan(answer);
        return answer;
    }
};

// A rifleman gets decision 1 and a thrower decision 2, both at step 3. The shots depend on the
// weapon: 3 for single fire, 6 for a burst weapon, but 2 when its magazine holds 4. A magazine
// size of 0 does not cut the burst and gives 6 again.
TEST_F(PlanEntry, WithTheStartSeedAnIdleSoldierFiresAtOnceAndAThrowerThrowsInTheSameCall) {
    Arm single{10, 0, 100, 30};
    Arm burst = single;
    burst.burst = true;
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    const struct {
        Arm arm;
        int magazine;  // the burst weapon's rounds per magazine
        bool lobbable;
        int decision, shots;
        float throwDelay;
    } cases[] = {
        {single, 30, false, 1, 3, 0.0f}, {burst, 30, false, 1, 6, 0.0f},       {burst, 4, false, 1, 2, 0.0f},
        {burst, 0, false, 1, 6, 0.0f},   {grenade, 0, true, 2, 1, 8.0679274f}, {grenade, 0, false, 2, 1, 8.0679274f},
    };
    for (const auto& c : cases) {
        Soldier& b = armed({c.arm});
        weaponTemplate(b, 0).ammunition = c.magazine;
        sight.lobbable = c.lobbable;
        sight.lobbed.clear();
        // Building a soldier and the cases before it may have drawn random numbers. Seeding right
        // before the call makes every case start from the same draws, on which the throw delay of
        // 8.0679274 depends.
        zarn::Rand.setSeed(zarn::Random::StartSeed);
        ai::BotScript* plan = call(b);
        ASSERT_NE(plan, nullptr);
        const Firing& n = state(b);
        EXPECT_EQ(data(b).decision, c.decision);
        EXPECT_EQ(data(b).step, 3) << "firing or throwing at once";
        EXPECT_EQ(n.shotCount, c.shots);
        EXPECT_EQ(n.target, enemy);
        EXPECT_EQ(n.weaponIndex, 0);
        EXPECT_TRUE(n.approach);
        EXPECT_EQ(n.lineOfFireCheck, c.decision == 1);
        EXPECT_FALSE(n.goToFiringPosition);
        if (c.decision == 2) {
            // The delay is the same whether or not a lobbed shot is possible, and the throw time
            // is noted when the plan is made, not when the grenade leaves the hand.
            EXPECT_FLOAT_EQ(data(b).throwDelay, c.throwDelay);
            EXPECT_FLOAT_EQ(data(b).lastThrowTime, clock.now);
            // The first lobbed shot asked for is the throw at the aim point.
            ASSERT_FALSE(sight.lobbed.empty());
            EXPECT_FLOAT_EQ(sight.lobbed[0].y, 1.0f);
        }
        EXPECT_TRUE(seen(b).engagementBlocked);
        EXPECT_EQ(static_cast<ai::BAPIWFire*>(plan)->getCreatorId(), 6);
    }
    // The stand-in shooter is no soldier: each question for its eyes in a pose is reported.
    for (const korrin_test::Report& report : capture.get())
        EXPECT_EQ(report.message, "This function only works for soldiers");
}

TEST_F(PlanEntry, RecentThrowsHoldBackTheThrowingCandidatesAndTheHistoryKeepsEight) {
    Arm rifle{10, 0, 100, 30};
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    sight.lobbable = true;
    // Advancing (a moving decision): the fire candidate is weighed down to 0.2 and the first draw
    // rejects it; the throwing candidates are then examined, asking for a lobbed shot, unless the
    // history forbids them.
    const struct {
        // The last row has nine entries, one more than may be kept. Its throw is the oldest and is
        // pushed first, so it is the one the limit concerns.
        std::vector<int> history;  // newest first
        bool throwsAllowed;
    } cases[] = {
        {{}, true},
        {{5, 4}, true},
        {{5, 2, 5}, true},
        {{2, 2}, false},
        {{3}, false},
        {{4, 5, 5}, false},
        {{5, 5, 5, 5, 5, 5, 5, 5, 2}, true},
    };
    for (const auto& c : cases) {
        Soldier& b = armed({rifle, grenade});
        // The first call lets the generator make its own records and reach the fire decision. The
        // lines after it then overwrite them with the situation under test.
        call(b);
        ASSERT_EQ(data(b).decision, 1);
        Data& d = data(b);
        d.decision = 5;
        d.step = 1;
        d.history.clear();
        // Goes through the row backwards, because each push goes to the front: the oldest entry
        // must be pushed first for the newest to end up in front.
        for (auto i = c.history.rbegin(); i != c.history.rend(); ++i) d.history.pushFront({*i});
        // Puts the last throw at time 0 in every row, so that the history is what differs between
        // them.
        d.lastThrowTime = 0.0f;
        state(b).goToFiringPosition = false;
        zarn::Rand.setSeed(zarn::Random::StartSeed);
        // Cleared after the first call, so a recorded shot can only come from the second one.
        // Whether one was asked for is the sign that the throwing candidates were examined.
        sight.lobbed.clear();
        call(b);
        EXPECT_EQ(!sight.lobbed.empty(), c.throwsAllowed) << c.history.size();
        EXPECT_LE(d.history.size(), 8);
    }
}

TEST_F(PlanEntry, ATargetTooCloseSendsTheSoldierAwayAndAStandingThrowerThrowsWhereHeIs) {
    Arm rifle{10, 10, 100, 30};
    Soldier& b = armed({rifle});
    // The object and the sighting are moved together to 6, inside the rifle's minimum range of 10.
    thingOf(enemy)->setPosition(6, 0, 0);
    seen(b).worldPosition = Vec3(6, 0, 0);
    ai::informationOf(enemy)->setTime(clock.now + 1.0f);  // the side sees it come near
    ASSERT_NE(call(b), nullptr);
    EXPECT_EQ(data(b).decision, 1);
    EXPECT_EQ(data(b).step, 2);
    EXPECT_TRUE(state(b).movingAway);
    EXPECT_TRUE(state(b).aimAtPoint);
    const Vec3 away = state(b).firingPosition - Vec3(6, 0, 0);
    // Measured in the x-z plane from the target, not from the soldier: twice the minimum range
    // plus 5 gives 25. Height is left out of the distance.
    EXPECT_NEAR(std::sqrt(away.x * away.x + away.z * away.z), 2 * 10 + 5, 1e-3);
    EXPECT_LT(state(b).firingPosition.x, 0.0f) << "away from the target";

    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    sight.lobbable = true;
    // This soldier has no mobile plug-in and gets a new enemy at 30, so nothing from the first
    // half carries over but the fixture itself.
    Soldier& t = armed({grenade}, false);
    ASSERT_NE(call(t), nullptr);
    EXPECT_EQ(data(t).decision, 2);
    EXPECT_EQ(data(t).step, 3);
    EXPECT_EQ(state(t).shotCount, 1);
    EXPECT_FALSE(state(t).approach);
    EXPECT_FALSE(state(t).goToFiringPosition);
}

TEST_F(PlanEntry, EnteringOwnCoverNeedsAPortalOfIt) {
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    for (bool door : {false, true}) {
        Traits traits;
        traits.door = door;
        const unsigned int building = cover(Pos3(0, 0, 0), 1.0f, traits);
        Soldier& b = armed({grenade});
        // Places him inside the building by its sector; without this there would be no cover of
        // his own to enter.
        thingOf(b.getCurrentEquipment())->passing.sector = thingOf(building);
        // Too soon to throw: entering his own cover is the only thing he may do.
        call(b);
        // The first call has made the records. The decision is taken back and the last throw set
        // to now with a delay of 10, so the second call has to choose again while the throw is
        // still barred.
        data(b).decision = 0;
        data(b).lastThrowTime = clock.now;
        data(b).throwDelay = 10.0f;
        ai::BotScript* plan = call(b);
        EXPECT_EQ(data(b).decision, 7);
        if (door) {
            EXPECT_NE(plan, nullptr);
            EXPECT_EQ(data(b).step, 1);
            EXPECT_EQ(data(b).attackPortal, 0);
            EXPECT_TRUE(state(b).goToFiringPosition);
        } else {
            // Decision 7 stays recorded in both cases, but without a door the answer is null and
            // call() passes that on to the bot, so no earlier plan remains.
            EXPECT_EQ(plan, nullptr) << "a cover without portals gives the decision up";
            EXPECT_EQ(b.getPlan(), nullptr);
        }
    }
}

TEST_F(PlanEntry, TheEntryResolvesTheSoldierAndTheTargetOrKeepsThePlanItHas) {
    Arm rifle{10, 0, 100, 30};
    // Never initiated: the books are cleared, the plan goes.
    Soldier& fresh = soldier(rifle);
    auto* old = new ai::BAPAResetControls(true, true, true, 6);
    old->setOwner(&generator);
    fresh.setPlan(old);
    fresh.getScriptContext()->addVariable(new ai::BAPVariable<int>(fresh.getScriptContext(), 1));
    EXPECT_EQ(generator.createPlan(&fresh), nullptr);
    EXPECT_EQ(fresh.getPlan(), nullptr);
    EXPECT_TRUE(fresh.getScriptContext()->getVariables().empty());

    // No usable weapon: the record is blocked, the bot stays initiated and keeps its plan.
    Arm useless = rifle;
    // Strength 0 makes the weapon unusable while it still sits in its slot, so this is not the
    // case of an empty slot.
    useless.strength = 0;
    Soldier& unarmed = armed({useless});
    auto* kept = new ai::BAPAResetControls(true, true, true, 6);
    kept->setOwner(&generator);
    unarmed.setPlan(kept);
    EXPECT_EQ(generator.createPlan(&unarmed), kept);
    EXPECT_EQ(seen(unarmed).blockCounter, -100);
    EXPECT_TRUE(seen(unarmed).engagementBlocked);
    EXPECT_TRUE(generator.isInitiated(&unarmed));

    // A target never seen: not initiated any more, the plan kept.
    Soldier& blind = armed({rifle});
    // The sighting is deleted before the list is cleared, because clearing a list of raw pointers
    // would not free it.
    delete blind.seen.front();
    blind.seen.clear();
    // He has no plan yet, so keeping the one he has means answering null.
    EXPECT_EQ(generator.createPlan(&blind), nullptr);
    EXPECT_FALSE(generator.isInitiated(&blind));

    // The records stay for the same target up to 5 s after the last decision.
    const struct {
        float later;
        bool otherTarget, kept;
    } memory[] = {{5.0f, false, true}, {5.1f, false, false}, {1.0f, true, false}};
    for (const auto& m : memory) {
        Soldier& b = armed({rifle});
        call(b);
        // The extra history entry and the delay of 7 are markers: if the records are kept they
        // survive the second call, otherwise they read 0.
        data(b).history.pushFront({6});
        data(b).throwDelay = 7.0f;
        // Changes the stored target, so the enemy the bot was set on no longer matches it at the
        // next call.
        if (m.otherTarget) state(b).target = enemy + 1;
        clock.now += m.later;
        call(b);
        EXPECT_EQ(data(b).history.size(), m.kept ? 1 : 0) << m.later;
        EXPECT_FLOAT_EQ(data(b).throwDelay, m.kept ? 7.0f : 0.0f) << m.later;
        EXPECT_FLOAT_EQ(data(b).decisionTime, clock.now);
    }
}

TEST_F(PlanEntry, APlanIsKeptForAnUnchangedStateWithoutAPrimaryAndRebuiltWithOne) {
    Arm grenade{10, 0, 100, 3};
    grenade.thrown = grenade.indirect = true;
    Soldier& thrower = armed({grenade});
    ai::BotScript* first = call(thrower);
    ASSERT_NE(first, nullptr);
    // Each plan built stamps the bot's precision time.
    const size_t built = thrower.stamps.size();
    EXPECT_EQ(call(thrower), first) << "the same firing state keeps the plan";
    EXPECT_EQ(thrower.stamps.size(), built);

    // A soldier who cannot move keeps his own place as the firing position (the attack plan renews
    // a mobile soldier's).
    Arm rifle{10, 0, 100, 30};
    Soldier& rifleman = armed({rifle}, false);
    ASSERT_NE(call(rifleman), nullptr);
    // The rifleman's answer is checked by the stamps and not by pointer, since a new plan may be
    // placed where the old one was.
    const size_t rebuilt = rifleman.stamps.size();
    EXPECT_NE(call(rifleman), nullptr);
    EXPECT_EQ(rifleman.stamps.size(), rebuilt + 1) << "a firing position that stays put is a new plan each time";
    EXPECT_EQ(data(rifleman).decision, 1);
    EXPECT_FLOAT_EQ(state(rifleman).firingPositionSize, rifleman.getMaxPathPosRemovalDistance() + 1.0f);
}

// The switch needs two things: the flag on the vehicle's template and a sighting of the occupant
// by this bot. The first call has the flag but not the sighting and stays with the vehicle; the
// second has both.
TEST_F(PlanEntry, AVehicleThatSaysSoIsAttackedThroughItsOccupantOnceHeIsSeen) {
    Arm rifle{10, 0, 100, 30};
    Soldier& b = armed({rifle});
    ai::AIObject* vehicle = info(enemy)->getAIObject();
    static_cast<ai::AITemplateUnit*>(vehicle->getTemplate()->getPlugIn(ai::AOKUnit))->alwaysTargetSoldier = true;
    Traits crew;
    crew.types = 1 << ai::ITSoldier | 1 << ai::ITUnit;
    // Placed one above the vehicle and made on the enemy's side, then linked through the vehicle's
    // occupant pointer.
    ai::AIObject* driver = make(kEnemy, Pos3(30, 1, 0), crew);
    thingOf(enemy)->mOccupingObject = driver->getObject();
    const unsigned int occupant = handle(driver);
    call(b);
    EXPECT_EQ(state(b).target, enemy) << "the occupant is not seen yet";
    // The sighting is added behind the vehicle's, which stays in the list. The target changes at
    // the next call without a new init().
    b.seen.push_back(new ai::Bot::SpottedObject(occupant));
    call(b);
    EXPECT_EQ(state(b).target, occupant);
}

}  // namespace fire_infantery_test
